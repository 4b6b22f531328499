/*
 * Pins the yen tables of the insurance and spouse deductions at their band edges, and checks
 * computeInsuranceDeductions, which fills an InsuranceRecord's totals and deductions from its
 * premium fields. Each table test runs input and expected pairs through one function. The record
 * tests set the premiums, call computeInsuranceDeductions once and read back the derived fields.
 * When a total would not fit 32 bits, they expect false and an unchanged record.
 */
#include "yearend/rules/deductions.h"
#include "yearend/rules/insurancefile.h"

#include <gtest/gtest.h>

#include <climits>

using namespace yearend;

namespace
{
// An input in yen and the value the function under test must return for it.
struct Case {
    Yen in, out;
};
} // namespace

TEST(Deductions, LifePremiumTable)
{
    // Negative premiums give 0. The pairs fit a premium kept up to 25,000, half plus 12,500 up to
    // 50,000, a quarter plus 25,000 up to 100,000, then 50,000, with fractions dropped: 49,999
    // gives 24,999.5 + 12,500, so 37,499.
    const Case cases[] = {
        {-3'000, 0},         {0, 0},           {1, 1},
        {25'000, 25'000},    {25'001, 25'000}, {49'999, 37'499},
        {50'000, 37'500},    {99'999, 49'999}, {100'000, 50'000},
        {5'000'000, 50'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lifePremiumDeduction(c.in), c.out) << c.in;
}

TEST(Deductions, NonLifeTables)
{
    // Kept up to 10,000, then half plus 5,000 capped at 15,000: 19,999 gives 9,999.5 + 5,000, so
    // 14,999.
    const Case longTerm[] = {
        {-1, 0},          {10'000, 10'000}, {10'001, 10'000},
        {19'999, 14'999}, {20'000, 15'000}, {90'000, 15'000},
    };
    for (const Case& c : longTerm)
        EXPECT_EQ(longTermNonLifeDeduction(c.in), c.out) << c.in;
    // Kept up to 2,000, then half plus 1,000 capped at 3,000: 3,999 gives 2,999.
    const Case shortTerm[] = {
        {-5, 0}, {2'000, 2'000}, {2'001, 2'000}, {3'999, 2'999}, {4'000, 3'000}, {9'000, 3'000},
    };
    for (const Case& c : shortTerm)
        EXPECT_EQ(shortTermNonLifeDeduction(c.in), c.out) << c.in;

    EXPECT_EQ(nonLifeDeduction(19'999, 2'000), 15'000); // 14,999 + 2,000 over the cap
    EXPECT_EQ(nonLifeDeduction(10'000, 3'000), 12'500);
    EXPECT_EQ(nonLifeDeduction(20'000, 4'000), 15'000);
}

TEST(Deductions, SpouseSpecialDeductionAtEveryBound)
{
    // Each band's first yen and the yen before it are both listed, so an error at any edge shows:
    // 399,999 still gives 380,000, and 400,000 drops to 360,000.
    const Case cases[] = {
        {-1, 0},
        {380'000, 0},
        {380'001, 380'000},
        {399'999, 380'000},
        {400'000, 360'000},
        {412'000, 360'000},
        {449'999, 360'000},
        {450'000, 310'000},
        {499'999, 310'000},
        {500'000, 260'000},
        {549'999, 260'000},
        {550'000, 210'000},
        {599'999, 210'000},
        {600'000, 160'000},
        {649'999, 160'000},
        {650'000, 110'000},
        {699'999, 110'000},
        {700'000, 60'000},
        {749'999, 60'000},
        {750'000, 30'000},
        {759'999, 30'000},
        {760'000, 0},
        {10'000'000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spouseSpecialDeduction(c.in), c.out) << c.in;
}

TEST(Deductions, SpouseIncomeFromPayIsNeverNegative)
{
    // The pairs are pay less 650,000, floored at 0: 1,100,000 gives 450,000.
    const Case cases[] = {{1'100'000, 450'000}, {650'001, 1}, {650'000, 0}, {500'000, 0}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(spouseIncomeFromPay(c.in), c.out) << c.in;
}

TEST(InsuranceDeductions, TotalsAndDeductionsOfARecord)
{
    struct RecordCase {
        std::array<Amount, 3> life;
        std::array<Amount, 2> pension;
        Amount longTerm, shortTerm;
        Amount lifeTotal, lifeDeduction, pensionDeduction, lifeDeductionTotal, nonLife;
    } cases[] = {
        {{10'000, 10'000, 5'000}, {0, 0}, 0, 0, 25'000, 25'000, 0, 25'000, 0},
        {{100'000, 20'000, 0}, {50'000, 30'000}, 0, 0, 120'000, 50'000, 45'000, 95'000, 0},
        {{200'000, 0, 0}, {300'000, 0}, 19'999, 2'000, 200'000, 50'000, 50'000, 100'000, 15'000},
        {{-3'000, 0, 0}, {0, 0}, 10'000, 3'000, -3'000, 0, 0, 0, 12'500},
    };
    for (const RecordCase& c : cases) {
        InsuranceRecord r;
        r.lifePremium = c.life;
        r.pensionPremium = c.pension;
        r.longTermPremium = c.longTerm;
        r.shortTermPremium = c.shortTerm;
        ASSERT_TRUE(computeInsuranceDeductions(r));
        EXPECT_EQ(r.lifePremiumTotal, c.lifeTotal);
        EXPECT_EQ(r.lifeDeduction, c.lifeDeduction);
        EXPECT_EQ(r.pensionPremiumTotal, c.pension[0] + c.pension[1]);
        EXPECT_EQ(r.pensionDeduction, c.pensionDeduction);
        EXPECT_EQ(r.lifeDeductionTotal, c.lifeDeductionTotal);
        EXPECT_EQ(r.nonLifeDeductionTotal, c.nonLife);
    }
}

TEST(InsuranceDeductions, ATotalBeyond32BitsChangesNothing)
{
    InsuranceRecord r;
    // INT32_MAX + 1 overflows the life total. The stale lifePremiumTotal of 7 shows that even
    // fields the call would write are left alone.
    r.lifePremium = {INT32_MAX, 1, 0};
    r.lifePremiumTotal = 7;
    InsuranceRecord before = r;
    EXPECT_FALSE(computeInsuranceDeductions(r));
    EXPECT_EQ(r, before);
}
