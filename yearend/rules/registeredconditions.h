#pragma once
// What the employee register's own conditions count in the dependants
// declaration, and how the dependants window holds them: in his amounts 2,
// 3 and 5, as their selectors write them, and a disability beside such an
// amount as his own 〇 in its row. The registration window names one
// condition, but a record edited outside the program may name several:
// those the tax rules allow together count together, of two that exclude
// each other one counts, and one the file has no line for beside another is
// not counted, and said so.

#include "yearend/rules/dependants.h"
#include "yearend/rules/employeeconditions.h"

#include <string>
#include <vector>

namespace yearend
{

// What the register's condition makes of the employee's amount 2, had it
// one stored: 勤労学生 before 寡婦 or 寡夫, and else a disability.
EmployeeAmountKind employeeAmountKind(const OwnConditions& own);

struct RegisteredSelection {
    // The register names a condition of his (老年者, which counts nothing,
    // among them): its selection replaces his amounts.
    bool names = false;
    // His amounts 1, 2, 3 and 5 as the selection writes them; all else 0.
    Amounts amounts{};
    // The row (kRowDisabled or kRowSpecialDisabled) of his 〇 that holds
    // the register's disability beside his amount 2 or 5; 0 for none.
    int disabilityRow = 0;
    // The register's statuses (1–7) that count.
    std::array<bool, kOwnConditionCount + 1> counted{};
    // A status the register names that does not count, and the one that
    // counts in its stead. `noLine`: the two may stand together, but the
    // file holds both in one line.
    struct NotCounted {
        int status = 0;
        int instead = 0;
        bool noLine = false;
        bool operator==(const NotCounted&) const = default;
    };
    std::vector<NotCounted> notCounted;
};

// A disability (特別障害者 over 障害者) beside 寡婦, 寡夫, 特別寡婦 or
// 勤労学生, and 特別寡婦 beside 勤労学生, count together; of 特別寡婦, 寡婦 and
// 寡夫 one counts (特別寡婦, else 寡婦); 寡婦 or 寡夫 beside 勤労学生 share
// amount 2, which holds the 勤労学生.
RegisteredSelection registeredSelection(const OwnConditions& own);

// The register's conditions that do not count, and why, with where to
// correct them, each line ended by a line end; empty where every condition
// it names counts.
std::string notCountedWords(const RegisteredSelection& selection);

} // namespace yearend
