#pragma once
// How a stored dependants file is interpreted: what the dependants window
// shows on opening it and what the statement counts and marks from it. One
// interpretation for both, so that a file never opened prints what opening
// it would show.

#include "yearend/rules/dependants.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/employeeconditions.h"
#include "yearend/rules/registeredconditions.h"

#include <vector>

namespace yearend
{

struct DependantsReading {
    // The stored amounts 1–17, each row's counted share beyond its typed
    // dependants moved to the amount of the person who takes it.
    Amounts amounts{};
    // The row (1 or 2) of the employee's own 〇 that a share gives back,
    // 0 for none.
    int employeeMark = 0;
    // What the reading counts for no one, 0 in `amounts` (taken from its
    // line): his amount 2, 3 or 5 that the register does not explain (it
    // was changed after the declaration was stored); an own or spouse
    // amount of 1 to 10 yen, which no selector writes; and a share of the
    // 障害者 row that today's register excludes from him or that the file
    // cannot place.
    struct SetAside {
        enum class Why {
            // An amount of 1 to 10 yen.
            NoCondition,
            // His amount, which today's register does not name.
            Register,
            // His own 〇 beside the register's 特別障害者.
            ExcludedByRegister,
            // A 障害者 share beside his amount 2, which no register
            // condition reads as 寡婦, 寡夫 or 勤労学生, that the spouse
            // could take: his 〇 or hers, the file does not say.
            Unplaceable,
        };
        int index = 0;
        std::int32_t amount = 0;
        Why why = Why::NoCondition;
        bool operator==(const SetAside&) const = default;
    };
    std::vector<SetAside> unexplained;
    // A row's share the reading moved into a person's amount: from the
    // row's line (10–15) to his amount 2 or 3 or her amount 6–9.
    struct Moved {
        int from = 0, to = 0;
        std::int32_t amount = 0;
        bool operator==(const Moved&) const = default;
    };
    std::vector<Moved> moved;

    // What the statement counts besides: the dependants typed on each row
    // (1–6, none below 0), the head count (none below 0), and whether the
    // spouse's name is given.
    std::array<std::int32_t, kConditionRows + 1> typed{};
    std::int32_t headCount = 0;
    bool spouseNamed = false;
    // The employee's own conditions the declaration counts, by their
    // register status (kOwnSpecialDisabled … kOwnWorkingStudent): his
    // amounts, the register naming which condition his amount 2 holds, and
    // his own 〇.
    std::array<bool, kOwnConditionCount + 1> ownConditions{};

    bool operator==(const DependantsReading&) const = default;
};

// The least amount that holds a condition: what a selector writes lies far
// above it, and the window restores no selector for an amount up to it.
inline constexpr std::int32_t kLeastConditionAmount = 10;

// A row's amount (lines 10–15) divided by its rate is how many the row
// counted; what it counted beyond the typed dependants (lines 75–80) goes
// to a person who can hold it and holds no amount of that kind. Who holds a
// share of rows 1 and 2 is decided by his amounts as stored, whatever the
// register says today: amount 3 is 特別障害者 and amount 5 特別寡婦 by the
// file itself, amount 2 is what the register reads it as. He holds a
// 特別障害者 share unless amount 3 is stored, a 障害者 share unless amount 3
// is stored, amount 2 reads as 障害者, or he took a 特別障害者 share (his
// 寡婦, 寡夫, 特別寡婦 or 勤労学生 does not stop him), and no 特別障害者 share
// beside the 障害者 that the register names and his amount 2 holds (the
// window, raising him, stores amount 2 as 0): that one is the spouse's
// where she can take it. His share is his
// amount where the register's selection holds the row's condition by one
// (if that amount is not 0, the share is counted in it), else his own 〇;
// beside the register's 特別障害者 a 障害者 share is his no more and is set
// aside. A share he cannot hold is the spouse's where the file declares
// her (her name, a condition of hers); where his amount 2 may be a
// 障害者 or not (no register condition reads it as 寡婦, 寡夫 or 勤労学生)
// and she could take the 障害者 share, the file does not say whose it is,
// and it is set aside. Rows 3 and 4, which hold no 〇 of his: the spouse.
// His amounts 2, 3 and 5 the register does not explain are set aside; what
// they held as stored decides his shares all the same. A share moves only into an amount that is
// 0, the spouse's as the employee's: one stored below 0 (only a file edited
// by hand holds one) stays as it is, and the share with its row. So lines
// 1–16 change only by a share moving or being set aside, and what no
// amount backs (a mark, a count) or no one can hold is not given back.
DependantsReading interpretDeclaration(const DependantsRecord& stored, const OwnConditions& own);

// What the dependants window computes from right after it opened the
// stored declaration of its year, with the register's condition selected
// as "表示" selects it: the amounts as its selectors restore them (each
// at the amount its selector writes), the marks its 〇s show, the typed
// counts, the head count and the spouse's name.
DependantsInput openingInput(const DependantsRecord& stored, const OwnConditions& own);

// Whether opening the declaration holds it: the window shows the stored
// total and stores nothing until the clerk's own "計算実行", because it
// cannot show an amount of the file (`unexplained`), or its computation
// would refuse the file or store another total. What prints of such a
// file is its reading all the same; where it is printed unopened, it is
// told.
bool openingHolds(const DependantsRecord& stored, const OwnConditions& own);

// The spouse the statement counts (配偶者 有): the declaration gives her
// name, or holds a condition of hers that counts (an amount 6–9 above 0 as
// read, her 老人 among them).
bool declaresSpouse(const DependantsReading& reading);

// The statement's 扶養親族の数 (特定, 老人, その他) and 障害者の数 (特別, その他),
// as the screen shows and every statement prints them. The dependants are
// those typed on the dependants window, counted by age and, besides, by
// disability; the spouse the statement counts (`spouseCounted`, 配偶者 有)
// is in none of the 扶養親族 boxes, and under 障害者 once as her amount holds
// her disability; the employee is in none of them. Sums in 64 bits, which
// the printed sheet checks.
struct StatementCounts {
    std::int64_t specific = 0;
    std::int64_t elderly = 0;
    // The head count less the specific and the elderly dependants and the
    // spouse counted, never below 0.
    std::int64_t other = 0;
    std::int64_t specialDisabled = 0;
    std::int64_t otherDisabled = 0;
};
StatementCounts statementCounts(const DependantsReading& reading, bool spouseCounted);

// The statement marks the spouse it counts as 老人 in the sub-column of
// 控除対象配偶者の有無等, beside any disability of hers.
bool spouseElderlyMark(const DependantsReading& reading, bool spouseCounted);

} // namespace yearend
