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

TEST(OtherDependants, TotalLessCountedCategoriesAndSpouseNeverBelowZero)
{
    struct Case {
        std::array<std::int32_t, 9> counts;
        std::int32_t spouse;
        std::int32_t other;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 3, 0}, 1, 2},
        {{0, 0, 0, 0, 0, 0, 0, 3, 0}, 0, 3},
        {{0, 0, 0, 0, 2, 0, 0, 1, 0}, 0, 0},
        {{0, 1, 1, 1, 1, 1, 1, 8, 5}, 1, 1}, // count 8 plays no part
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 0},
    };
    for (const auto& c : cases) {
        DependantsPrintValues d;
        d.categoryCounts = c.counts;
        EXPECT_EQ(otherDependants(d, c.spouse), c.other);
    }
}

TEST(StatementCounts, ASpouseWhoseConditionIsAnAmountCountsOnceBesideTheTypedCounts)
{
    // Category counts 1–8 as the 合計 rows hold them (the employee's and a
    // restored spouse's marks among them), typed counts by the window's rows
    // (障害者, 特別障害者, 同居特別障害者, 老人扶養, 特定, 同居老親等), the
    // spouse's amounts 6–9.
    struct Case {
        const char* what;
        std::array<std::int32_t, 9> categories;
        std::array<std::int32_t, 7> typed;
        std::array<std::int32_t, 4> spouse; // amounts 6, 7, 8, 9
        std::int32_t spouseFlag;
        StatementCounts counts;
        bool elderlyMark;
    } cases[] = {
        {"no spouse amount: the 合計 rows as stored",
         {0, 1, 2, 3, 4, 5, 6, 30, 0},
         {0, 9, 9, 9, 9, 9, 9},
         {0, 0, 0, 0},
         1,
         {4, 11, 5, 1},
         false},
        {"特別障害者 spouse, no one else",
         {0, 0, 0, 0, 0, 0, 0, 1, 0},
         {},
         {0, 400000, 0, 0},
         1,
         {0, 0, 1, 0},
         false},
        {"同居特別障害者 spouse beside typed ones",
         {0, 1, 1, 2, 0, 0, 0, 4, 0},
         {0, 1, 1, 2, 0, 0, 0},
         {0, 0, 750000, 0},
         1,
         {0, 0, 4, 1},
         false},
        {"障害者 spouse marked in a row and by her amount counts once",
         {0, 1, 0, 0, 0, 0, 0, 1, 0},
         {},
         {270000, 0, 0, 0},
         1,
         {0, 0, 0, 1},
         false},
        {"the employee's own mark is no dependant",
         {0, 3, 0, 0, 0, 0, 0, 2, 0},
         {0, 1, 0, 0, 0, 0, 0},
         {270000, 0, 0, 0},
         1,
         {0, 0, 0, 2},
         false},
        {"a spouse the statement does not count (無) is not added",
         {0, 1, 1, 0, 0, 0, 0, 1, 0},
         {0, 0, 1, 0, 0, 0, 0},
         {0, 400000, 0, 0},
         0,
         {0, 0, 1, 0},
         false},
        {"老人 spouse: marked, not counted among the elderly dependants",
         {0, 0, 0, 0, 1, 3, 2, 6, 0},
         {0, 0, 0, 0, 2, 1, 2},
         {0, 0, 0, 100000},
         1,
         {1, 4, 0, 0},
         true},
        {"老人 spouse without 有: no mark", {}, {}, {0, 0, 0, 100000}, 0, {0, 0, 0, 0}, false},
        {"two amounts at once count her once, as the graver",
         {},
         {},
         {270000, 400000, 0, 0},
         1,
         {0, 0, 1, 0},
         false},
        {"a negative typed count counts no one",
         {},
         {0, -3, -1, 0, -2, 0, 0},
         {270000, 0, 0, 0},
         1,
         {0, 0, 0, 1},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DependantsPrintValues d;
        d.categoryCounts = c.categories;
        d.dependantCounts = c.typed;
        for (int i = 0; i < 4; ++i)
            d.deductionAmounts[std::size_t(6 + i)] = c.spouse[std::size_t(i)];
        const StatementCounts n = statementCounts(d, c.spouseFlag);
        EXPECT_EQ(n.specific, c.counts.specific);
        EXPECT_EQ(n.elderly, c.counts.elderly);
        EXPECT_EQ(n.specialDisabled, c.counts.specialDisabled);
        EXPECT_EQ(n.otherDisabled, c.counts.otherDisabled);
        EXPECT_EQ(spouseElderlyMark(d, c.spouseFlag), c.elderlyMark);
    }
}
