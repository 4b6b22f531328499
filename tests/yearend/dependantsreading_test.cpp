#include "yearend/rules/dependantsreading.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace yearend;

namespace
{

// A stored declaration: head count 1 unless given, `amounts` by line (1–17),
// the category counts by line (18–23) and the typed counts by line (75–80).
DependantsRecord stored(std::map<int, std::int32_t> lines)
{
    DependantsRecord r;
    for (auto [line, v] : lines) {
        if (line <= 17)
            r.amounts[std::size_t(line)] = v;
        else if (line <= 25)
            r.categoryCounts[std::size_t(line - 17)] = v;
        else if (line >= 75 && line <= 80)
            r.dependantCounts[std::size_t(line - 74)] = v;
    }
    return r;
}

OwnConditions registered(int status)
{
    OwnConditions own;
    if (status)
        own.status[std::size_t(status)] = kOwnConditionWords[std::size_t(status)];
    return own;
}

} // namespace

// A row's amount over its rate is how many it counted; what it counted
// beyond the typed dependants goes to a person who can hold it, the
// employee first in rows 1 and 2, else the spouse, and only by moving the
// share from the row to that person's amount (or, for the employee's own
// 〇, leaving it in the row).
TEST(DependantsReading, ARowsShareGoesToThePersonWhoCanHoldIt)
{
    struct Case {
        const char* what;
        int status; // the register's, 0 for none
        std::map<int, std::int32_t> lines;
        std::map<int, std::int32_t> amounts; // the amounts that change, by index
        int employeeMark;
    } cases[] = {
        {"nothing beyond the typed ones", 0, {{10, 270000}, {75, 1}}, {}, 0},
        {"障害者 row: the employee's own 〇", 0, {{10, 540000}, {75, 1}}, {}, 1},
        {"特別障害者 row: the employee's own 〇", 0, {{11, 400000}}, {}, 2},
        {"障害者 row for a registered 障害者: his amount 2",
         2,
         {{10, 270000}},
         {{2, 270000}, {10, 0}},
         0},
        {"障害者 row for a registered 勤労学生: his amount 2",
         7,
         {{10, 270000}},
         {{2, 270000}, {10, 0}},
         0},
        {"特別障害者 row for a registered 特別障害者: his amount 3",
         1,
         {{11, 400000}},
         {{3, 400000}, {11, 0}},
         0},
        // His amount holds it already: the share is not given back.
        {"障害者 row beside his amount 2, registered 障害者",
         2,
         {{2, 270000}, {10, 270000}},
         {},
         0},
        {"障害者 row beside his 寡婦", 4, {{2, 270000}, {10, 270000}}, {}, 1},
        {"障害者 row for a registered 特別障害者 goes to the spouse",
         1,
         {{10, 270000}},
         {{6, 270000}, {10, 0}},
         0},
        {"two in the 障害者 row: the employee, then the spouse",
         0,
         {{10, 540000}},
         {{6, 270000}, {10, 270000}},
         1},
        {"同居特別障害者 row: the spouse", 0, {{12, 750000}}, {{8, 750000}, {12, 0}}, 0},
        {"老人扶養 row: the spouse", 0, {{14, 100000}}, {{9, 100000}, {14, 0}}, 0},
        {"老人扶養 row beside her elderly amount stays", 0, {{9, 100000}, {14, 100000}}, {}, 0},
        {"同居特別障害者 row beside her 障害者 amount stays",
         0,
         {{6, 270000}, {12, 750000}},
         {},
         0},
        {"老人扶養 row beside her disability: her age",
         0,
         {{7, 400000}, {14, 100000}},
         {{9, 100000}, {14, 0}},
         0},
        {"特定 row beyond its typed ones: no one holds it", 0, {{13, 250000}}, {}, 0},
        {"an amount that is no multiple of its rate", 0, {{12, 700000}}, {}, 0},
        {"a count no amount backs", 0, {{18, 1}, {20, 1}}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DependantsRecord r = stored(c.lines);
        const DependantsReading reading = readDeclaration(r, registered(c.status));
        Amounts expected = r.amounts;
        for (auto [index, v] : c.amounts)
            expected[std::size_t(index)] = v;
        EXPECT_EQ(reading.amounts, expected);
        EXPECT_EQ(reading.employeeMark, c.employeeMark);
    }
}

TEST(DependantsReading, TheRegistersConditionNamesWhatHisAmountHolds)
{
    EXPECT_EQ(employeeAmountKind(registered(0)), EmployeeAmountKind::Disability);
    EXPECT_EQ(employeeAmountKind(registered(2)), EmployeeAmountKind::Disability);
    EXPECT_EQ(employeeAmountKind(registered(4)), EmployeeAmountKind::Widowhood);
    EXPECT_EQ(employeeAmountKind(registered(6)), EmployeeAmountKind::Widowhood);
    EXPECT_EQ(employeeAmountKind(registered(7)), EmployeeAmountKind::WorkingStudent);
}
