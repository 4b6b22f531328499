/*
 * Tests the yen amount text helpers: formatAmount writes comma-grouped digits and shows zero as
 * empty text, and tryParseAmount reads such text back. tryParseAmount accepts blank text as 0,
 * full-width digits and signs, and separators only between groups of three, and gives nothing for
 * anything else. parseAmount turns that nothing into 0, and tryParseWhole rounds a fraction half
 * to even.
 */
#include "records/amounts.h"

#include <gtest/gtest.h>

using namespace records;

TEST(Amounts, Format)
{
    // The INT32_MIN case checks that the most negative amount is grouped whole, with its sign
    // intact.
    struct Case {
        Yen v;
        const char* shown;
    } cases[] = {
        {0, ""},
        {1, "1"},
        {999, "999"},
        {1000, "1,000"},
        {-1500, "-1,500"},
        {250000, "250,000"},
        {5000000, "5,000,000"},
        {INT32_MIN, "-2,147,483,648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatAmount(c.v), c.shown) << c.v;
}

TEST(Amounts, Parse)
{
    struct Case {
        const char* text;
        std::optional<Yen> v;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"250,000", 250000},
        {"  5,000,000", 5000000},
        {"-1,500", -1500},
        {"３００，０００", 300000},
        {"3O0,000", {}},
        {"abc", {}},
        {"12.5", {}},
        {"-", {}},
        {",", {}},
        // Separators only between groups of three.
        {"25,00,00", {}},
        {"1,0", {}},
        {"1,000,", {}},
        {",100", {}},
        {"1,2345", {}},
        {"12,345", 12345},
        {"＋１２", 12},
        {"−５", -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tryParseAmount(c.text), c.v);
        // Wherever tryParseAmount rejects a text, parseAmount gives 0, so "abc" and "" both read
        // as 0 through it.
        EXPECT_EQ(parseAmount(c.text), c.v.value_or(0));
    }
}

TEST(Amounts, RoundTrip)
{
    // Zero is safe here because it formats as empty text, and empty text parses back to 0.
    for (Yen v : {Yen(0), Yen(7), Yen(-98765), Yen(123456789), Yen(INT32_MAX)})
        EXPECT_EQ(parseAmount(formatAmount(v)), v);
}

TEST(Amounts, WholeNumberRoundsAFractionHalfToEven)
{
    // Worked cases: "2.5" and "-2.5" go to the even 2 and -2, while "3.5" goes to 4. "2.51" is
    // past the half and gives 3. "2." and "1.2.3" are rejected, but ".5" reads as 0.
    struct Case {
        const char* text;
        std::optional<Yen> v;
    } cases[] = {
        {"", 0},      {"2.5", 2},   {"3.5", 4},  {"2.51", 3},   {"1,000", 1000},
        {"-2.5", -2}, {"-3.5", -4}, {"0.5", 0},  {".5", 0},     {"１.５", 2},
        {"2.", {}},   {"2.5x", {}}, {"a.5", {}}, {"1.2.3", {}}, {"2.49999", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tryParseWhole(c.text), c.v) << c.text;
}
