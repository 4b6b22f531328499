#include "yearend/rules/dependantsreading.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace yearend;

namespace
{

// A stored declaration: head count 1 unless given, `amounts` by line (1–17),
// the category counts by line (18–23) and the typed counts by line (75–80);
// line 26, the spouse's name, holds a name where it is not 0.
DependantsRecord stored(std::map<int, std::int32_t> lines)
{
    DependantsRecord r;
    for (auto [line, v] : lines) {
        if (line == 26)
            r.grid[std::size_t(gridCell(1, 1))] = v ? "花子" : "";
        else if (line <= 17)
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

// A register naming each of `statuses`, as a record edited outside the
// program may.
OwnConditions registered(const std::vector<int>& statuses)
{
    OwnConditions own;
    for (int s : statuses)
        own.status[std::size_t(s)] = kOwnConditionWords[std::size_t(s)];
    return own;
}

std::vector<int> markedStatuses(const DependantsReading& reading)
{
    std::vector<int> marked;
    for (int s = 1; s <= kOwnConditionCount; ++s)
        if (reading.ownConditions[std::size_t(s)])
            marked.push_back(s);
    return marked;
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
        {"two in the 障害者 row: the employee, then the named spouse",
         0,
         {{10, 540000}, {26, 1}},
         {{6, 270000}, {10, 270000}},
         1},
        {"同居特別障害者 row: the spouse", 0, {{12, 750000}}, {{8, 750000}, {12, 0}}, 0},
        {"老人扶養 row: the spouse", 0, {{14, 100000}}, {{9, 100000}, {14, 0}}, 0},
        // No spouse declared (no name, no condition of hers): a share of
        // the rows his 〇 may hold that he cannot stays in its row.
        {"two in the 障害者 row, no spouse: the employee's alone", 0, {{10, 540000}}, {}, 1},
        {"障害者 row beside his amount 3, no spouse", 1, {{3, 400000}, {10, 270000}}, {}, 0},
        // His special 〇 beside a 障害者 the register names raises it.
        {"特別障害者 row for a registered 障害者: his own 〇", 2, {{11, 400000}}, {}, 2},
        {"特別障害者 row for a registered 障害者 beside his amount 2",
         2,
         {{2, 270000}, {11, 400000}},
         {},
         2},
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
        // An amount below 0 (a file edited by hand) is kept, the spouse's as
        // the employee's: a share moves only into an amount of 0, and the
        // row keeps it.
        {"two in the 障害者 row beside her amount below 0", 0, {{6, -5000}, {10, 540000}}, {}, 1},
        {"同居特別障害者 row beside her amount below 0", 0, {{8, -1}, {12, 750000}}, {}, 0},
        {"老人扶養 row beside her elderly amount below 0", 0, {{9, -100000}, {14, 100000}}, {}, 0},
        {"障害者 row for a registered 障害者 beside his amount below 0",
         2,
         {{2, -270000}, {10, 270000}},
         {},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DependantsRecord r = stored(c.lines);
        const DependantsReading reading = interpretDeclaration(r, registered(c.status));
        Amounts expected = r.amounts;
        for (auto [index, v] : c.amounts)
            expected[std::size_t(index)] = v;
        EXPECT_EQ(reading.amounts, expected);
        EXPECT_EQ(reading.employeeMark, c.employeeMark);
        EXPECT_TRUE(reading.unexplained.empty());
        // Amounts only move: the total they make is the stored one.
        std::int64_t before = 0, after = 0;
        for (int i = 1; i <= 16; ++i)
            if (i != kUnusedAmount) {
                before += r.amounts[std::size_t(i)];
                after += reading.amounts[std::size_t(i)];
            }
        EXPECT_EQ(after, before);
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

// What the statement marks of the employee's own conditions: his amounts,
// the register naming which condition amount 2 holds, and his own 〇 that
// a row gives back.
TEST(DependantsReading, TheEmployeesOwnConditionsAsTheDeclarationCountsThem)
{
    struct Case {
        const char* what;
        int status;
        std::map<int, std::int32_t> lines;
        std::vector<int> marked; // register statuses
    } cases[] = {
        {"nothing", 0, {}, {}},
        {"his 〇 in the 障害者 row, no register", 0, {{10, 270000}}, {kOwnDisabled}},
        {"his 〇 in the 特別障害者 row", 0, {{11, 400000}}, {kOwnSpecialDisabled}},
        // The file does not say what amounts 2 and 3 hold: with no register
        // condition to say it, nothing of his is marked (the opening holds it).
        {"amount 2 with no register", 0, {{2, 270000}}, {}},
        {"amount 3 with no register", 0, {{3, 400000}}, {}},
        {"amount 2 of a registered 障害者", 2, {{2, 270000}}, {kOwnDisabled}},
        {"amount 3 of a registered 特別障害者", 1, {{3, 400000}}, {kOwnSpecialDisabled}},
        {"his special 〇 beside a registered 障害者", 2, {{11, 400000}}, {kOwnSpecialDisabled}},
        {"his special 〇 beside the amount 2 of a registered 障害者",
         2,
         {{2, 270000}, {11, 400000}},
         {kOwnSpecialDisabled}},
        {"amount 2 of a registered 寡婦", 4, {{2, 270000}}, {kOwnWidow}},
        {"amount 2 of a registered 寡夫", 6, {{2, 270000}}, {kOwnWidower}},
        {"amount 2 of a registered 勤労学生", 7, {{2, 270000}}, {kOwnWorkingStudent}},
        {"amount 5", 5, {{5, 350000}}, {kOwnSpecialWidow}},
        {"寡婦 and his 〇 in the 障害者 row",
         4,
         {{2, 270000}, {10, 270000}},
         {kOwnDisabled, kOwnWidow}},
        {"特別寡婦 and his 〇 in the 障害者 row",
         5,
         {{5, 350000}, {10, 270000}},
         {kOwnDisabled, kOwnSpecialWidow}},
        {"勤労学生 and his 〇 in the 特別障害者 row",
         7,
         {{2, 270000}, {11, 400000}},
         {kOwnSpecialDisabled, kOwnWorkingStudent}},
        {"a registered 障害者 held by the row", 2, {{10, 270000}}, {kOwnDisabled}},
        // The register's 障害者 with nothing stored for it: the declaration
        // counts nothing of his.
        {"a registered 障害者, nothing stored", 2, {}, {}},
        {"a share that is the spouse's", 1, {{10, 270000}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DependantsReading reading =
            interpretDeclaration(stored(c.lines), registered(c.status));
        std::vector<int> marked;
        for (int s = 1; s <= kOwnConditionCount; ++s)
            if (reading.ownConditions[std::size_t(s)])
                marked.push_back(s);
        EXPECT_EQ(marked, c.marked);
    }
}

// The statement's counts: every typed dependant by age and, besides, by
// disability; the spouse the declaration declares (by her name or by a
// condition of hers) by her amount, in none of the 扶養親族 boxes.
TEST(DependantsReading, TheStatementCountsEveryDependantByAgeAndByDisabilityTheSpouseByHerAmount)
{
    // A family as the dependants window stores it: the counts typed by its
    // rows (障害者/勤労学生, 特別障害者, 同居特別障害者, 老人扶養, 特定扶養家族,
    // 同居老親等), the 合計 rows 1–6 (the employee's and the spouse's marks
    // among them), the head count, the spouse's amounts 6–9, and whether
    // her name is given.
    struct Family {
        const char* what;
        std::array<std::int32_t, 7> typed;
        std::array<std::int32_t, 7> rows; // categories 1–6
        std::int32_t headCount;
        std::array<std::int32_t, 4> spouse; // amounts 6, 7, 8, 9
        bool named;
        bool declared; // 配偶者 有
        // 特定, 老人, その他; 障害者 特別, その他.
        std::array<std::int64_t, 5> counts;
        bool elderlyMark;
    } families[] = {
        {"a disabled child", {0, 1}, {0, 1}, 1, {}, false, false, {0, 0, 1, 0, 1}, false},
        {"a disabled child with a plain sibling",
         {0, 1},
         {0, 1},
         2,
         {},
         false,
         false,
         {0, 0, 2, 0, 1},
         false},
        {"a disabled child of 特定 age",
         {0, 1, 0, 0, 0, 1},
         {0, 1, 0, 0, 1},
         1,
         {},
         false,
         false,
         {1, 0, 0, 0, 1},
         false},
        {"a 同居老親 who is specially disabled",
         {0, 0, 1, 0, 0, 0, 1},
         {0, 0, 1, 0, 0, 0, 1},
         1,
         {},
         false,
         false,
         {0, 1, 0, 1, 0},
         false},
        {"the employee's own 〇 with two children",
         {},
         {0, 1},
         2,
         {},
         false,
         false,
         {0, 0, 2, 0, 0},
         false},
        {"the employee's own 〇, a 障害者 spouse, head count 3",
         {},
         {0, 1},
         3,
         {270000, 0, 0, 0},
         false,
         true,
         {0, 0, 2, 0, 1},
         false},
        {"a 特別障害者 spouse, no one else",
         {},
         {},
         1,
         {0, 400000, 0, 0},
         true,
         true,
         {0, 0, 0, 1, 0},
         false},
        {"a 同居特別障害者 spouse beside disabled dependants",
         {0, 1, 1, 2},
         {0, 1, 1, 2},
         5,
         {0, 0, 750000, 0},
         true,
         true,
         {0, 0, 4, 4, 1},
         false},
        {"a 障害者 spouse held by a row and by her amount counts once",
         {},
         {0, 1},
         1,
         {270000, 0, 0, 0},
         true,
         true,
         {0, 0, 0, 0, 1},
         false},
        // Declared by her condition alone: 有, her condition where it
        // belongs, and not again among the others.
        {"a spouse with a condition and no name is declared and counted once",
         {0, 0, 1},
         {0, 0, 1},
         2,
         {0, 400000, 0, 0},
         false,
         true,
         {0, 0, 1, 2, 0},
         false},
        {"a 老人 spouse: marked, in none of the 扶養親族 boxes",
         {0, 0, 0, 0, 2, 1, 2},
         {0, 0, 0, 0, 1, 3, 2},
         6,
         {0, 0, 0, 100000},
         true,
         true,
         {1, 4, 0, 0, 0},
         true},
        {"a 老人 spouse with no name is declared and marked",
         {},
         {},
         1,
         {0, 0, 0, 100000},
         false,
         true,
         {},
         true},
        {"two amounts at once count her once, as the graver",
         {},
         {},
         1,
         {270000, 400000, 0, 0},
         true,
         true,
         {0, 0, 0, 1, 0},
         false},
        // Read as the dependants window opens it: the row's share beyond the
        // typed ones is hers, as her amount.
        {"an old file holding the spouse by the 同居特別障害者 row alone counts her",
         {},
         {0, 0, 0, 1, 0, 0, 0},
         1,
         {},
         false,
         true,
         {0, 0, 0, 1, 0},
         false},
        // The 障害者 row's share is the employee's own 〇, which no box counts.
        {"an old file holding one beyond the typed ones in the 障害者 row",
         {},
         {0, 1, 0, 0, 0, 0, 0},
         1,
         {},
         true,
         true,
         {0, 0, 0, 0, 0},
         false},
        {"a 老人 spouse who is 障害者",
         {},
         {},
         1,
         {270000, 0, 0, 100000},
         true,
         true,
         {0, 0, 0, 0, 1},
         true},
        {"a 老人 spouse held by the 老人扶養 row alone",
         {},
         {0, 0, 0, 0, 0, 1, 0},
         1,
         {},
         true,
         true,
         {0, 0, 0, 0, 0},
         true},
        {"typed counts below 0 count no one",
         {0, -3, -1, 0, -2, -1, -1},
         {},
         2,
         {},
         false,
         false,
         {0, 0, 2, 0, 0},
         false},
        {"その他 never below 0",
         {0, 0, 0, 0, 0, 2},
         {0, 0, 0, 0, 2},
         1,
         {},
         true,
         true,
         {2, 0, 0, 0, 0},
         false},
        {"a head count below 0 counts no one", {}, {}, -4, {}, false, false, {}, false},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.what);
        DependantsRecord d;
        d.dependantCounts = f.typed;
        // Each 合計 row stored with its amount, as the computation writes it.
        for (int row = 1; row <= 6; ++row) {
            const int k = categoryOfRow(row);
            d.categoryCounts[std::size_t(k)] = f.rows[std::size_t(k)];
            d.amounts[std::size_t(kRowAmountFirst + k - 1)] = f.rows[std::size_t(k)] * rowRate(row);
        }
        d.categoryCounts[kHeadCountCategory] = f.headCount;
        for (int i = 0; i < 4; ++i)
            d.amounts[std::size_t(kSpouseDisabled + i)] = f.spouse[std::size_t(i)];
        if (f.named)
            d.grid[1] = "山田 花子";
        const DependantsReading reading = interpretDeclaration(d, {});
        EXPECT_EQ(declaresSpouse(reading), f.declared);
        const StatementCounts n = statementCounts(reading, f.declared);
        EXPECT_EQ((std::array<std::int64_t, 5>{n.specific, n.elderly, n.other, n.specialDisabled,
                                               n.otherDisabled}),
                  f.counts);
        EXPECT_EQ(spouseElderlyMark(reading, f.declared), f.elderlyMark);
        // A spouse the statement does not count is in no box at all.
        const StatementCounts without = statementCounts(reading, false);
        EXPECT_EQ(without.specialDisabled + without.otherDisabled,
                  std::int64_t{reading.typed[1]} + reading.typed[2] + reading.typed[3]);
        EXPECT_FALSE(spouseElderlyMark(reading, false));
    }
}

// An amount of his that today's register does not explain (the register
// changed after the declaration was stored), an own or spouse amount of 1
// to 10 yen, a share of the 障害者 row that today's 特別障害者 excludes from
// him, and one the file cannot place, is given to no condition and no
// person: it is set aside, so that nothing prints for it and the opening
// holds the file.
TEST(DependantsReading, AnAmountNoConditionExplainsIsSetAside)
{
    using Why = DependantsReading::SetAside::Why;
    struct Case {
        const char* what;
        int status;
        std::map<int, std::int32_t> lines;
        std::vector<std::pair<int, Why>> setAside; // amount indexes, and why
        std::vector<int> marked;                   // register statuses
        bool spouse;                               // declaresSpouse
        int employeeMark;
    } cases[] = {
        {"a 寡婦's amount 2, register emptied",
         0,
         {{2, 270000}},
         {{2, Why::Register}},
         {},
         false,
         0},
        {"a 寡婦's amount 2, register 特別障害者",
         1,
         {{2, 270000}},
         {{2, Why::Register}},
         {},
         false,
         0},
        {"a 寡婦's amount 2, register 老年者",
         3,
         {{2, 270000}},
         {{2, Why::Register}},
         {},
         false,
         0},
        {"a 寡婦's amount 2, register 特別寡婦",
         5,
         {{2, 270000}},
         {{2, Why::Register}},
         {},
         false,
         0},
        {"a 障害者's amount 2 under 寡夫 reads as 寡夫",
         6,
         {{2, 270000}},
         {},
         {kOwnWidower},
         false,
         0},
        {"a 特別障害者's amount 3, register 障害者",
         2,
         {{3, 400000}},
         {{3, Why::Register}},
         {},
         false,
         0},
        {"a 特別寡婦's amount 5, register emptied",
         0,
         {{5, 350000}},
         {{5, Why::Register}},
         {},
         false,
         0},
        // His own 〇 is his, not a spouse's nobody declared.
        {"a 寡婦 with his own 障害者 〇, register emptied",
         0,
         {{2, 270000}, {10, 270000}},
         {{2, Why::Register}},
         {kOwnDisabled},
         false,
         1},
        // Amount 2 was a 障害者 (the share hers) or a 寡婦 (the share his
        // 〇): no register condition says which, so it is no one's.
        {"a 寡婦 with his own 障害者 〇 and a named spouse, register emptied",
         0,
         {{2, 270000}, {10, 270000}, {26, 1}},
         {{2, Why::Register}, {10, Why::Unplaceable}},
         {},
         true,
         0},
        // His own 〇 stays his: beside the register's 特別障害者 it counts
        // for no one, and never for the spouse.
        {"障害者 row for a registered 特別障害者, a named spouse",
         1,
         {{10, 270000}, {26, 1}},
         {{10, Why::ExcludedByRegister}},
         {},
         true,
         0},
        {"障害者 row for a registered 特別障害者, no spouse",
         1,
         {{10, 270000}},
         {{10, Why::ExcludedByRegister}},
         {},
         false,
         0},
        {"his amount 2 of 5 yen", 2, {{2, 5}}, {{2, Why::NoCondition}}, {}, false, 0},
        {"her elderly amount of 3 yen", 0, {{9, 3}}, {{9, Why::NoCondition}}, {}, false, 0},
        {"her disability amount of 10 yen", 0, {{6, 10}}, {{6, Why::NoCondition}}, {}, false, 0},
        {"her disability amount of 11 yen stays hers", 0, {{6, 11}}, {}, {}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DependantsRecord r = stored(c.lines);
        const DependantsReading reading = interpretDeclaration(r, registered(c.status));
        std::vector<std::pair<int, Why>> setAside;
        for (const auto& a : reading.unexplained) {
            setAside.emplace_back(a.index, a.why);
            EXPECT_EQ(a.amount, r.amounts[std::size_t(a.index)]);
            EXPECT_EQ(reading.amounts[std::size_t(a.index)], 0);
        }
        EXPECT_EQ(setAside, c.setAside);
        std::vector<int> marked;
        for (int s = 1; s <= kOwnConditionCount; ++s)
            if (reading.ownConditions[std::size_t(s)])
                marked.push_back(s);
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(declaresSpouse(reading), c.spouse);
        EXPECT_EQ(reading.employeeMark, c.employeeMark);
        if (!c.setAside.empty()) {
            EXPECT_TRUE(openingHolds(r, registered(c.status)));
        }
    }
}

// Who holds a share of rows 1 and 2 beyond the typed dependants follows his
// amounts as stored, under whatever register the file is opened: amount 3
// leaves both rows' shares to the spouse, amount 2 the 障害者 share where it
// reads as 障害者, his special share the 障害者 one; his own 〇 stays his
// beside his 寡婦, 寡夫, 特別寡婦 or 勤労学生. The register names his
// amounts, its 特別障害者 excludes his 障害者 share, which then counts for
// no one, and its 障害者 is his one disability: no special share is his
// beside it while the spouse can take it.
TEST(DependantsReading, WhoHoldsARowShareFollowsHisStoredAmountsUnderAnyRegister)
{
    using Why = DependantsReading::SetAside::Why;
    // Each with a named spouse; the rows' amounts are the shares.
    const std::map<std::string, std::map<int, std::int32_t>> families = {
        // Her 〇 in the 特別障害者 row beside a registered 障害者, as the
        // window stores it with his 〇 of the register (1,700,000) and
        // without it (1,430,000).
        {"amount 2, his 〇 and her special 〇",
         {{2, 270000}, {10, 270000}, {11, 400000}, {16, 760000}, {17, 1700000}, {26, 1}}},
        {"amount 2, her special 〇",
         {{2, 270000}, {11, 400000}, {16, 760000}, {17, 1430000}, {26, 1}}},
        // As an earlier build's computation stored a registered 特別障害者 whose
        // spouse's 〇 counted in the row (1,430,000).
        {"amount 3, her 〇 in the 障害者 row", {{3, 400000}, {10, 270000}, {26, 1}}},
        // His own 障害者 〇 under an empty register, a 特定 child (1,660,000).
        {"his 障害者 〇, a 特定 child", {{10, 270000}, {13, 250000}, {79, 1}, {26, 1}}},
        {"amount 2, a 〇 in the 障害者 row", {{2, 270000}, {10, 270000}, {26, 1}}},
        {"a 〇 in each of the two rows", {{10, 270000}, {11, 400000}, {26, 1}}},
        {"amount 3, a 〇 in the 特別障害者 row", {{3, 400000}, {11, 400000}, {26, 1}}},
        {"amount 5, a 〇 in the 障害者 row", {{5, 350000}, {10, 270000}, {26, 1}}},
    };
    struct Case {
        const char* family;
        std::vector<int> statuses;         // the register's
        std::map<int, std::int32_t> moved; // amounts that change, by index
        std::vector<std::pair<int, Why>> setAside;
        int employeeMark;
        std::vector<int> marked;
    } cases[] = {
        // Her 〇 stays hers, whatever the register; his amount 3 counts
        // only while the register names it.
        {"amount 3, her 〇 in the 障害者 row",
         {1},
         {{6, 270000}, {10, 0}},
         {},
         0,
         {kOwnSpecialDisabled}},
        {"amount 3, her 〇 in the 障害者 row",
         {},
         {{6, 270000}, {10, 0}},
         {{3, Why::Register}},
         0,
         {}},
        {"amount 3, her 〇 in the 障害者 row",
         {kOwnDisabled},
         {{6, 270000}, {10, 0}},
         {{3, Why::Register}},
         0,
         {}},
        {"amount 3, her 〇 in the 障害者 row",
         {kOwnWidow},
         {{6, 270000}, {10, 0}},
         {{3, Why::Register}},
         0,
         {}},
        // His 〇 is never hers: his, or (beside the register's 特別障害者) no one's.
        {"his 障害者 〇, a 特定 child", {}, {}, {}, 1, {kOwnDisabled}},
        {"his 障害者 〇, a 特定 child",
         {kOwnSpecialDisabled},
         {},
         {{10, Why::ExcludedByRegister}},
         0,
         {}},
        {"his 障害者 〇, a 特定 child",
         {kOwnSpecialDisabled, kOwnWidow},
         {},
         {{10, Why::ExcludedByRegister}},
         0,
         {}},
        {"his 障害者 〇, a 特定 child",
         {kOwnDisabled},
         {{2, 270000}, {10, 0}},
         {},
         0,
         {kOwnDisabled}},
        {"his 障害者 〇, a 特定 child", {kOwnWidow}, {}, {}, 1, {kOwnDisabled}},
        {"his 障害者 〇, a 特定 child", {kOwnSpecialWidow}, {}, {}, 1, {kOwnDisabled}},
        // Amount 2 places the share only as the register reads it: as his
        // 寡婦, 寡夫 or 勤労学生, beside which the 〇 is his; else no one's.
        {"amount 2, a 〇 in the 障害者 row",
         {},
         {},
         {{2, Why::Register}, {10, Why::Unplaceable}},
         0,
         {}},
        {"amount 2, a 〇 in the 障害者 row",
         {kOwnSpecialDisabled},
         {},
         {{2, Why::Register}, {10, Why::Unplaceable}},
         0,
         {}},
        {"amount 2, a 〇 in the 障害者 row",
         {kOwnDisabled},
         {},
         {{10, Why::Unplaceable}},
         0,
         {kOwnDisabled}},
        {"amount 2, a 〇 in the 障害者 row", {kOwnWidow}, {}, {}, 1, {kOwnDisabled, kOwnWidow}},
        {"amount 2, a 〇 in the 障害者 row", {kOwnWidower}, {}, {}, 1, {kOwnDisabled, kOwnWidower}},
        {"amount 2, a 〇 in the 障害者 row",
         {kOwnDisabled, kOwnWidow},
         {},
         {},
         1,
         {kOwnDisabled, kOwnWidow}},
        // His 勤労学生 holds the row's condition by amount 2: the share is
        // counted in it, as the register's 〇 of a 勤労学生 always was.
        {"amount 2, a 〇 in the 障害者 row", {kOwnWorkingStudent}, {}, {}, 0, {kOwnWorkingStudent}},
        {"amount 2, a 〇 in the 障害者 row",
         {kOwnDisabled, kOwnWorkingStudent},
         {},
         {},
         1,
         {kOwnDisabled, kOwnWorkingStudent}},
        // His special share first: the 障害者 share is then hers.
        {"a 〇 in each of the two rows", {}, {{6, 270000}, {10, 0}}, {}, 2, {kOwnSpecialDisabled}},
        {"a 〇 in each of the two rows",
         {kOwnSpecialDisabled},
         {{3, 400000}, {11, 0}, {6, 270000}, {10, 0}},
         {},
         0,
         {kOwnSpecialDisabled}},
        // His special 〇 raised the register's 障害者 (amount 2 is 0): the
        // 障害者 share is hers.
        {"a 〇 in each of the two rows",
         {kOwnDisabled},
         {{6, 270000}, {10, 0}},
         {},
         2,
         {kOwnSpecialDisabled}},
        // Beside his 障害者 that amount 2 holds he is no 特別障害者: the
        // special share is hers.
        {"amount 2, her special 〇", {kOwnDisabled}, {{7, 400000}, {11, 0}}, {}, 0, {kOwnDisabled}},
        // His 〇 of the register counted beside his amount 2 stays in its
        // row: the opening holds it.
        {"amount 2, his 〇 and her special 〇",
         {kOwnDisabled},
         {{7, 400000}, {11, 0}},
         {},
         0,
         {kOwnDisabled}},
        // Under another register the special share stays as it was read.
        {"amount 2, her special 〇", {kOwnWidow}, {}, {}, 2, {kOwnSpecialDisabled, kOwnWidow}},
        {"amount 2, her special 〇",
         {kOwnDisabled, kOwnWidow},
         {},
         {},
         2,
         {kOwnSpecialDisabled, kOwnWidow}},
        {"a 〇 in each of the two rows",
         {kOwnSpecialDisabled, kOwnWidow},
         {{6, 270000}, {10, 0}},
         {},
         2,
         {kOwnSpecialDisabled}},
        // Amount 3 is his one disability: the special share is hers.
        {"amount 3, a 〇 in the 特別障害者 row",
         {kOwnSpecialDisabled},
         {{7, 400000}, {11, 0}},
         {},
         0,
         {kOwnSpecialDisabled}},
        {"amount 3, a 〇 in the 特別障害者 row",
         {},
         {{7, 400000}, {11, 0}},
         {{3, Why::Register}},
         0,
         {}},
        // Amount 5 does not stop his 〇, whether the register explains it or not.
        {"amount 5, a 〇 in the 障害者 row",
         {kOwnSpecialWidow},
         {},
         {},
         1,
         {kOwnDisabled, kOwnSpecialWidow}},
        {"amount 5, a 〇 in the 障害者 row", {}, {}, {{5, Why::Register}}, 1, {kOwnDisabled}},
        {"amount 5, a 〇 in the 障害者 row",
         {kOwnSpecialDisabled},
         {},
         {{5, Why::Register}, {10, Why::ExcludedByRegister}},
         0,
         {}},
    };
    for (const auto& c : cases) {
        std::string what = std::string(c.family) + ", register";
        for (int s : c.statuses)
            what += std::string(" ") + kOwnConditionWords[std::size_t(s)];
        SCOPED_TRACE(what);
        const DependantsRecord r = stored(families.at(c.family));
        const DependantsReading reading = interpretDeclaration(r, registered(c.statuses));
        Amounts expected = r.amounts;
        for (auto [index, v] : c.moved)
            expected[std::size_t(index)] = v;
        for (auto [index, why] : c.setAside)
            expected[std::size_t(index)] = 0;
        EXPECT_EQ(reading.amounts, expected);
        std::vector<std::pair<int, Why>> setAside;
        for (const auto& a : reading.unexplained)
            setAside.emplace_back(a.index, a.why);
        EXPECT_EQ(setAside, c.setAside);
        EXPECT_EQ(reading.employeeMark, c.employeeMark);
        EXPECT_EQ(markedStatuses(reading), c.marked);
        EXPECT_TRUE(declaresSpouse(reading));
    }
}

// What a register naming several of his conditions counts, and how the
// window holds it: a disability beside 寡婦, 寡夫, 特別寡婦 or 勤労学生 as his
// 〇, 特別寡婦 beside 勤労学生 in two amounts; one of two that exclude each
// other; and of 寡婦 or 寡夫 beside 勤労学生, which share amount 2, the
// 勤労学生, the other said not counted.
TEST(DependantsReading, ARegisterOfSeveralConditionsCountsThoseTheRulesAllowTogether)
{
    using NotCounted = RegisteredSelection::NotCounted;
    struct Case {
        std::vector<int> statuses;
        std::int32_t amount2, amount3, amount5;
        int disabilityRow;
        std::vector<int> counted;
        std::vector<NotCounted> notCounted;
    } cases[] = {
        {{}, 0, 0, 0, 0, {}, {}},
        {{kOwnElderly}, 0, 0, 0, 0, {}, {}},
        {{kOwnSpecialDisabled}, 0, 400000, 0, 0, {kOwnSpecialDisabled}, {}},
        {{kOwnDisabled}, 270000, 0, 0, 0, {kOwnDisabled}, {}},
        {{kOwnWidow}, 270000, 0, 0, 0, {kOwnWidow}, {}},
        {{kOwnSpecialWidow}, 0, 0, 350000, 0, {kOwnSpecialWidow}, {}},
        {{kOwnWidower}, 270000, 0, 0, 0, {kOwnWidower}, {}},
        {{kOwnWorkingStudent}, 270000, 0, 0, 0, {kOwnWorkingStudent}, {}},
        // Of two that exclude each other, the higher, or 寡婦.
        {{kOwnSpecialDisabled, kOwnDisabled},
         0,
         400000,
         0,
         0,
         {kOwnSpecialDisabled},
         {{kOwnDisabled, kOwnSpecialDisabled, false}}},
        {{kOwnWidow, kOwnSpecialWidow},
         0,
         0,
         350000,
         0,
         {kOwnSpecialWidow},
         {{kOwnWidow, kOwnSpecialWidow, false}}},
        {{kOwnSpecialWidow, kOwnWidower},
         0,
         0,
         350000,
         0,
         {kOwnSpecialWidow},
         {{kOwnWidower, kOwnSpecialWidow, false}}},
        {{kOwnWidow, kOwnWidower}, 270000, 0, 0, 0, {kOwnWidow}, {{kOwnWidower, kOwnWidow, false}}},
        // A disability beside another condition: his 〇 holds it.
        {{kOwnSpecialDisabled, kOwnWidow},
         270000,
         0,
         0,
         kRowSpecialDisabled,
         {kOwnSpecialDisabled, kOwnWidow},
         {}},
        {{kOwnSpecialDisabled, kOwnSpecialWidow},
         0,
         0,
         350000,
         kRowSpecialDisabled,
         {kOwnSpecialDisabled, kOwnSpecialWidow},
         {}},
        {{kOwnSpecialDisabled, kOwnWorkingStudent},
         270000,
         0,
         0,
         kRowSpecialDisabled,
         {kOwnSpecialDisabled, kOwnWorkingStudent},
         {}},
        {{kOwnDisabled, kOwnWidow}, 270000, 0, 0, kRowDisabled, {kOwnDisabled, kOwnWidow}, {}},
        {{kOwnDisabled, kOwnSpecialWidow},
         0,
         0,
         350000,
         kRowDisabled,
         {kOwnDisabled, kOwnSpecialWidow},
         {}},
        {{kOwnDisabled, kOwnWidower}, 270000, 0, 0, kRowDisabled, {kOwnDisabled, kOwnWidower}, {}},
        {{kOwnDisabled, kOwnWorkingStudent},
         270000,
         0,
         0,
         kRowDisabled,
         {kOwnDisabled, kOwnWorkingStudent},
         {}},
        {{kOwnDisabled, kOwnElderly}, 270000, 0, 0, 0, {kOwnDisabled}, {}},
        // 特別寡婦 and 勤労学生 in their two amounts.
        {{kOwnSpecialWidow, kOwnWorkingStudent},
         270000,
         0,
         350000,
         0,
         {kOwnSpecialWidow, kOwnWorkingStudent},
         {}},
        // 寡婦 or 寡夫 and 勤労学生 may stand together, but amount 2 holds one.
        {{kOwnWidow, kOwnWorkingStudent},
         270000,
         0,
         0,
         0,
         {kOwnWorkingStudent},
         {{kOwnWidow, kOwnWorkingStudent, true}}},
        {{kOwnWidower, kOwnWorkingStudent},
         270000,
         0,
         0,
         0,
         {kOwnWorkingStudent},
         {{kOwnWidower, kOwnWorkingStudent, true}}},
        {{kOwnDisabled, kOwnWidow, kOwnWorkingStudent},
         270000,
         0,
         0,
         kRowDisabled,
         {kOwnDisabled, kOwnWorkingStudent},
         {{kOwnWidow, kOwnWorkingStudent, true}}},
    };
    for (const auto& c : cases) {
        std::string what;
        for (int s : c.statuses)
            what += std::string(" ") + kOwnConditionWords[std::size_t(s)];
        SCOPED_TRACE(what);
        const RegisteredSelection s = registeredSelection(registered(c.statuses));
        EXPECT_EQ(s.names, !c.statuses.empty());
        EXPECT_EQ(s.amounts[kEmployeeElderly], 0);
        EXPECT_EQ(s.amounts[kEmployeeDisabled], c.amount2);
        EXPECT_EQ(s.amounts[kEmployeeSpecialDisabled], c.amount3);
        EXPECT_EQ(s.amounts[kEmployeeSpecialWidow], c.amount5);
        EXPECT_EQ(s.disabilityRow, c.disabilityRow);
        std::vector<int> counted;
        for (int st = 1; st <= kOwnConditionCount; ++st)
            if (s.counted[std::size_t(st)])
                counted.push_back(st);
        EXPECT_EQ(counted, c.counted);
        EXPECT_EQ(s.notCounted, c.notCounted);
        // Never silently: what is not counted is said, naming it.
        const std::string words = notCountedWords(s);
        EXPECT_EQ(words.empty(), c.notCounted.empty());
        for (const auto& n : c.notCounted)
            EXPECT_NE(words.find(std::string("条件の") + kOwnConditionWords[std::size_t(n.status)] +
                                 "は"),
                      std::string::npos)
                << words;
    }
}

// Whether the window's opening holds a file, told where it is printed
// unopened: the file it stores itself is not held; one whose register
// changed, or whose total another computation wrote, is.
TEST(DependantsReading, TheOpeningHoldsWhatItCannotStoreAsStored)
{
    struct Case {
        const char* what;
        int status;
        std::map<int, std::int32_t> lines;
        bool held;
    } cases[] = {
        {"nothing of his", 0, {{16, 380000}, {17, 380000}, {24, 0}}, false},
        {"a registered 障害者 by his amount",
         2,
         {{2, 270000}, {16, 380000}, {17, 650000}, {24, 0}},
         false},
        {"a registered 障害者 raised by his special 〇",
         2,
         {{11, 400000}, {19, 1}, {16, 380000}, {17, 780000}, {24, 0}},
         false},
        {"a registered 障害者 beside his special 〇, both counted",
         2,
         {{2, 270000}, {11, 400000}, {19, 1}, {16, 380000}, {17, 1050000}, {24, 0}},
         true},
        // Her special 〇 beside his registered 障害者: counted once, he is
        // not held; counted again by his 〇 in the 障害者 row, he is.
        {"a registered 障害者 by his amount, her special 〇",
         2,
         {{2, 270000}, {11, 400000}, {16, 760000}, {17, 1430000}, {24, 1}, {26, 1}},
         false},
        {"a registered 障害者 by his amount and his 〇, her special 〇",
         2,
         {{2, 270000}, {10, 270000}, {11, 400000}, {16, 760000}, {17, 1700000}, {24, 1}, {26, 1}},
         true},
        {"a 寡婦, register emptied", 0, {{2, 270000}, {16, 380000}, {17, 650000}, {24, 0}}, true},
        {"a registered 寡婦 with nothing stored for her",
         4,
         {{16, 380000}, {17, 380000}, {24, 0}},
         true},
        {"a total that the rows do not make", 0, {{16, 380000}, {17, 400000}, {24, 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(openingHolds(stored(c.lines), registered(c.status)), c.held);
    }
}
