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
