#include "printing/employeeprint.h"

#include <gtest/gtest.h>

using namespace printing;

TEST(PrintShift, BlankIsZeroFractionsRoundHalfToEvenRangeIsSixteenBits)
{
    struct Case {
        const char* text;
        std::optional<int> mm;
    } cases[] = {
        {"", 0},        {"  ", 0},           {"0", 0},         {"3", 3},      {"-4", -4},
        {"2.5", 2},     {"3.5", 4},          {"-2.5", -2},     {"2.51", 3},   {"５", 5},
        {"abc", {}},    {"1mm", {}},         {"32767", 32767}, {"32768", {}}, {"-32768", -32768},
        {"-32769", {}}, {"99999999999", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsePrintShift(c.text), c.mm);
    }
}

TEST(StatementCounts, EveryDependantCountsByAgeAndByDisabilityTheSpouseByHerAmount)
{
    // A family as the dependants window stores it: the counts typed by its
    // rows (障害者/勤労学生, 特別障害者, 同居特別障害者, 老人扶養, 特定扶養家族,
    // 同居老親等), the 合計 rows 1–6 (the employee's and the spouse's marks
    // among them), the head count, the spouse's amounts 6–9, and whether
    // the statement counts a spouse (配偶者 有).
    struct Family {
        const char* what;
        std::array<std::int32_t, 7> typed;
        std::array<std::int32_t, 7> rows; // categories 1–6
        std::int32_t headCount;
        std::array<std::int32_t, 4> spouse; // amounts 6, 7, 8, 9
        std::int32_t spouseFlag;
        // 特定, 老人, その他; 障害者 特別, その他.
        std::array<std::int64_t, 5> counts;
        bool elderlyMark;
    } families[] = {
        {"a disabled child", {0, 1}, {0, 1}, 1, {}, 0, {0, 0, 1, 0, 1}, false},
        {"a disabled child with a plain sibling", {0, 1}, {0, 1}, 2, {}, 0, {0, 0, 2, 0, 1}, false},
        {"a disabled child of 特定 age",
         {0, 1, 0, 0, 0, 1},
         {0, 1, 0, 0, 1},
         1,
         {},
         0,
         {1, 0, 0, 0, 1},
         false},
        {"a 同居老親 who is specially disabled",
         {0, 0, 1, 0, 0, 0, 1},
         {0, 0, 1, 0, 0, 0, 1},
         1,
         {},
         0,
         {0, 1, 0, 1, 0},
         false},
        {"the employee's own 〇 with two children", {}, {0, 1}, 2, {}, 0, {0, 0, 2, 0, 0}, false},
        {"the employee's own 〇, a 障害者 spouse, head count 3",
         {},
         {0, 1},
         3,
         {270000, 0, 0, 0},
         1,
         {0, 0, 2, 0, 1},
         false},
        {"a 特別障害者 spouse, no one else",
         {},
         {},
         1,
         {0, 400000, 0, 0},
         1,
         {0, 0, 0, 1, 0},
         false},
        {"a 同居特別障害者 spouse beside disabled dependants",
         {0, 1, 1, 2},
         {0, 1, 1, 2},
         5,
         {0, 0, 750000, 0},
         1,
         {0, 0, 4, 4, 1},
         false},
        {"a 障害者 spouse held by a row and by her amount counts once",
         {},
         {0, 1},
         1,
         {270000, 0, 0, 0},
         1,
         {0, 0, 0, 0, 1},
         false},
        {"a spouse the statement does not count (無) is not added",
         {0, 0, 1},
         {0, 0, 1},
         1,
         {0, 400000, 0, 0},
         0,
         {0, 0, 1, 1, 0},
         false},
        {"a 老人 spouse: marked, in none of the 扶養親族 boxes",
         {0, 0, 0, 0, 2, 1, 2},
         {0, 0, 0, 0, 1, 3, 2},
         6,
         {0, 0, 0, 100000},
         1,
         {1, 4, 0, 0, 0},
         true},
        {"a 老人 spouse without 有: no mark", {}, {}, 0, {0, 0, 0, 100000}, 0, {}, false},
        {"two amounts at once count her once, as the graver",
         {},
         {},
         1,
         {270000, 400000, 0, 0},
         1,
         {0, 0, 0, 1, 0},
         false},
        // Read as the dependants window opens it: the row's share beyond the
        // typed ones is hers, as her amount.
        {"an old file holding the spouse by the 同居特別障害者 row alone counts her",
         {},
         {0, 0, 0, 1, 0, 0, 0},
         1,
         {},
         1,
         {0, 0, 0, 1, 0},
         false},
        // The 障害者 row's share is the employee's own 〇, which no box counts.
        {"an old file holding one beyond the typed ones in the 障害者 row",
         {},
         {0, 1, 0, 0, 0, 0, 0},
         1,
         {},
         1,
         {0, 0, 0, 0, 0},
         false},
        {"a 老人 spouse who is 障害者",
         {},
         {},
         1,
         {270000, 0, 0, 100000},
         1,
         {0, 0, 0, 0, 1},
         true},
        {"a 老人 spouse held by the 老人扶養 row alone",
         {},
         {0, 0, 0, 0, 0, 1, 0},
         1,
         {},
         1,
         {0, 0, 0, 0, 0},
         true},
        {"typed counts below 0 count no one",
         {0, -3, -1, 0, -2, -1, -1},
         {},
         2,
         {},
         0,
         {0, 0, 2, 0, 0},
         false},
        {"その他 never below 0",
         {0, 0, 0, 0, 0, 2},
         {0, 0, 0, 0, 2},
         1,
         {},
         1,
         {2, 0, 0, 0, 0},
         false},
        {"a head count below 0 counts no one", {}, {}, -4, {}, 0, {}, false},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.what);
        DependantsPrintValues d;
        d.dependantCounts = f.typed;
        // Each 合計 row stored with its amount, as the computation writes it.
        for (int row = 1; row <= 6; ++row) {
            const int k = yearend::categoryOfRow(row);
            d.categoryCounts[std::size_t(k)] = f.rows[std::size_t(k)];
            d.deductionAmounts[std::size_t(yearend::kRowAmountFirst + k - 1)] =
                f.rows[std::size_t(k)] * yearend::rowRate(row);
        }
        d.categoryCounts[yearend::kHeadCountCategory] = f.headCount;
        for (int i = 0; i < 4; ++i)
            d.deductionAmounts[std::size_t(yearend::kSpouseDisabled + i)] =
                f.spouse[std::size_t(i)];
        const StatementCounts n = statementCounts(d, f.spouseFlag);
        EXPECT_EQ((std::array<std::int64_t, 5>{n.specific, n.elderly, n.other, n.specialDisabled,
                                               n.otherDisabled}),
                  f.counts);
        EXPECT_EQ(spouseElderlyMark(d, f.spouseFlag), f.elderlyMark);
    }
}
