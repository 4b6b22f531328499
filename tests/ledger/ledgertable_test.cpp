/*
 * Tests the ledger's cell arithmetic: reading a typed cell as an amount, building the month, bonus
 * and grand totals from stored rows and on-screen cells, copying a month forward, and cycling the
 * pay-day presets. Each total step returns an optional that is empty when a sum leaves 32 bits.
 * The tests build one row and apply the steps in order: month totals first, then bonus totals,
 * then the grand total.
 */
#include "ledger/ledgertable.h"

#include <gtest/gtest.h>

using namespace ledger;

// Halves round to the even neighbour, so 12.5 gives 12, 13.5 gives 14 and -12.5 gives -12, while
// 12.51 gives 13. Commas, surrounding spaces and full-width digits are accepted, and blank text
// reads as 0. Anything else, or a value outside 32 bits, is refused.
TEST(LedgerCells, ParseAsTheLedgerReadsACell)
{
    struct Case {
        const char* text;
        std::optional<Amount> v;
    } cases[] = {
        {"1,234", 1234},
        {" 1234 ", 1234},
        {"1234", 1234},
        {"", 0},
        {"   ", 0},
        {"-5,000", -5000},
        {"12.5", 12},
        {"13.5", 14},
        {"123.5", 124},
        {"122.5", 122},
        {"12.51", 13},
        {"12.49", 12},
        {"-12.5", -12},
        {"-13.5", -14},
        {"0.5", 0},
        {"abc", {}},
        {"3O0,000", {}},
        {"12345678901", {}},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"-2147483648", INT32_MIN},
        {"1.2.3", {}},
        {"５００", 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // parseCellAmount gives no value for refused text, and cellAmount turns that into 0.
        EXPECT_EQ(parseCellAmount(c.text), c.v);
        EXPECT_EQ(cellAmount(c.text), c.v.value_or(0));
    }
}

namespace
{
// Only months 1 to 12 are filled; the total rows 13, 17 and 18 stay 0 until the total steps run.
LedgerRow fixtureRow()
{
    LedgerRow r;
    for (int m = 1; m <= 12; ++m) {
        r.at(m, GrossPay) = 250000;
        r.at(m, SocialInsuranceWithheld) = 28314;
        r.at(m, PayAfterSocialInsurance) = 221686;
        r.at(m, DependantCount) = 2;
        r.at(m, WithholdingTax) = 3610;
    }
    return r;
}
// A month's four cells are social insurance, pay after insurance, dependants and tax. Pay has no
// cell here, so the totals must take it from the table.
std::array<RowCells, 12> cellsOf(const LedgerRow& r)
{
    std::array<RowCells, 12> c;
    for (int m = 1; m <= 12; ++m)
        c[m - 1] = {std::to_string(r.at(m, SocialInsuranceWithheld)),
                    std::to_string(r.at(m, PayAfterSocialInsurance)),
                    std::to_string(r.at(m, DependantCount)),
                    std::to_string(r.at(m, WithholdingTax))};
    return c;
}
} // namespace

// The year's pay is 11 × 250,000 + 100,000 = 2,850,000, because blanking March's cells leaves its
// stored pay. Tax is 10 × 3,610 + 4,000 = 40,100, because March's blank cell counts as 0 and
// February's typed cell counts as 4,000.
TEST(LedgerTotals, MonthTotalsTakeCellsButPayFromTheTable)
{
    LedgerRow r = fixtureRow();
    auto cells = cellsOf(r);
    cells[1].tax = "4,000";      // February's tax typed over
    cells[2] = {"", "", "", ""}; // March blanked on screen
    r.at(5, GrossPay) = 100000;  // a pay stored by a hand-off
    auto t = withMonthTotals(r, cells);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->at(2, WithholdingTax), 4000);
    EXPECT_EQ(t->at(3, SocialInsuranceWithheld), 0);
    EXPECT_EQ(t->at(3, DependantCount), 0);
    EXPECT_EQ(t->at(3, GrossPay), 250000); // blank cells leave the pay
    EXPECT_EQ(t->at(13, GrossPay), 250000 * 11 + 100000);
    EXPECT_EQ(t->at(13, WithholdingTax), 3610 * 10 + 4000);
    EXPECT_EQ(t->at(13, SocialInsuranceWithheld), 28314 * 11);
    EXPECT_EQ(t->at(13, DependantCount), 0); // never totalled
    EXPECT_EQ(t->at(17, GrossPay), 0);       // bonuses untouched
}

// The first bonus's row, 14, takes its dependants cell, and its pay of 500,000 comes from the
// table. The grand total is row 13 plus row 17. Social insurance is 12 × 28,314 + 3,500 = 343,268,
// and tax is 12 × 3,610 + 39,720 = 83,040.
TEST(LedgerTotals, BonusAndGrandTotals)
{
    LedgerRow r = fixtureRow();
    r = *withMonthTotals(r, cellsOf(r));
    r.at(bonusRow(1), GrossPay) = 500000;
    std::array<RowCells, 3> bonus = {RowCells{"3,500", "496,500", "2", "39,720"}, RowCells{},
                                     RowCells{}};
    auto b = withBonusTotals(r, bonus);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->at(17, GrossPay), 500000);
    EXPECT_EQ(b->at(17, WithholdingTax), 39720);
    EXPECT_EQ(b->at(14, DependantCount), 2);
    EXPECT_EQ(b->at(18, GrossPay), 0); // the grand total is the save's
    auto g = withGrandTotal(*b);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->at(18, GrossPay), 3500000);
    EXPECT_EQ(g->at(18, SocialInsuranceWithheld), 343268);
    EXPECT_EQ(g->at(18, WithholdingTax), 83040);
    EXPECT_EQ(g->at(18, DependantCount), 0);
}

// Each of the three steps refuses in its own way. INT32_MAX + 1 overflows the month total,
// INT32_MIN − 1 overflows the grand total, and two bonus cells of 2,000,000,000 overflow the bonus
// total.
TEST(LedgerTotals, SumsBeyond32BitsAreRefused)
{
    LedgerRow r;
    r.at(1, GrossPay) = INT32_MAX;
    r.at(2, GrossPay) = 1;
    EXPECT_FALSE(withMonthTotals(r, {}));
    LedgerRow g;
    g.at(13, WithholdingTax) = INT32_MIN;
    g.at(17, WithholdingTax) = -1;
    EXPECT_FALSE(withGrandTotal(g));
    LedgerRow b;
    std::array<RowCells, 3> cells = {RowCells{"2,000,000,000", "", "", ""},
                                     RowCells{"2,000,000,000", "", "", ""}, RowCells{}};
    EXPECT_FALSE(withBonusTotals(b, cells));
}

// Months from the source month through December take the source month's values, and earlier months
// and bonus rows keep theirs. With December as the source, the row is returned unchanged.
TEST(LedgerCopyForward, LaterMonthsTakeTheSourceMonth)
{
    LedgerRow r;
    for (int m = 1; m <= 12; ++m)
        r.at(m, GrossPay) = m * 1000;
    r.at(4, DependantCount) = 3;
    r.at(bonusRow(1), GrossPay) = 9;
    LedgerRow c = copiedForward(r, 4);
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(c.at(m, GrossPay), m * 1000);
    for (int m = 4; m <= 12; ++m) {
        EXPECT_EQ(c.at(m, GrossPay), 4000);
        EXPECT_EQ(c.at(m, DependantCount), 3);
    }
    EXPECT_EQ(c.at(bonusRow(1), GrossPay), 9);
    EXPECT_EQ(copiedForward(r, 12), r);
}

// The state text is read as the current preset. A value from 1 to 8 steps up by one, 9 wraps to 1,
// and empty text, non-numbers or 0 start again at 1. Each preset gives twelve day strings, and
// preset 9 leaves June blank.
TEST(LedgerPresets, CycleThroughNineAndWrap)
{
    struct Case {
        const char* state;
        int next;
    } cases[] = {{"", 1}, {"1", 2}, {"8", 9}, {"9", 1}, {"x", 1}, {"0", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(nextPreset(c.state), c.next) << c.state;
    EXPECT_EQ(payDayPreset(1)[1], "28");
    EXPECT_EQ(payDayPreset(1)[3], "30");
    EXPECT_EQ(payDayPreset(2)[0], "30");
    EXPECT_EQ(payDayPreset(2)[1], "28");
    EXPECT_EQ(payDayPreset(7)[11], "5");
    EXPECT_EQ(payDayPreset(9)[5], "");
}
