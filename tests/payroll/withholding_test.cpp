/*
 * Checks the monthly withholding tax step by step and then as a chain. The steps are the
 * employment income deduction, the tax on a taxable amount, computeMonthlyTax (pay less insurance,
 * that deduction, a personal deduction by dependants, then the tax), and calculateMonthlyPay,
 * which adds the premiums first. Figures from the step tests reappear in the chained ones. Any
 * step leaving the 32-bit range makes the chained calls return an empty result.
 */
#include "payroll/rules/withholding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace payroll
{
namespace
{

struct DeductionCase {
    Yen payAfterInsurance;
    Yen deduction;
};

// Above the minimum the rows fit bands of a share of the pay plus a fixed sum, with any fraction
// raised to the next yen. The bands are 40 % (149,999 gives 59,999.6, then 60,000), 30 % plus
// 15,000 (221,686 gives 81,505.8, then 81,506), 20 % plus 45,000, 10 % plus 100,000 from 550,000,
// and 5 % plus 141,667 above 833,334.
TEST(MonthlyEmploymentIncomeDeduction, BandEdgesAndTheRaiseToTheNextYen)
{
    const std::vector<DeductionCase> cases = {
        // The minimum, one twelfth of 650,000 rounded up, meets the 40 % band without a step.
        {-10'000, 54'167},
        {0, 54'167},
        {135'416, 54'167},
        {135'417, 54'167},
        {149'999, 60'000},
        {150'000, 60'000},
        // A product with a fraction of exactly 0.1 is raised: 218,457 × 0.3 = 65,537.1.
        {218'456, 80'537},
        {218'457, 80'538},
        {221'686, 81'506},
        {299'999, 105'000},
        {300'000, 105'000},
        {549'999, 155'000},
        {550'000, 155'000},
        {550'001, 155'001}, // 55,000.1 raised
        {833'333, 183'334},
        {833'334, 183'334},
        {833'338, 183'334}, // 41,666.9: a fraction of 0.05 steps is not raised below 0.1
        {833'342, 183'335}, // 41,667.1 raised
    };
    for (const DeductionCase& c : cases) {
        SCOPED_TRACE("pay after insurance " + std::to_string(c.payAfterInsurance));
        EXPECT_EQ(monthlyEmploymentIncomeDeduction(c.payAfterInsurance), c.deduction);
    }
}

struct TaxCase {
    Yen taxable;
    Yen tax;
};

// The first band fits 8 %, rounded to the yen and then cut down to the 10 yen. 45,179 gives
// 3,614.32, then 3,614, then 3,610. Pairs such as 275,000 and 275,001 check that one yen past a
// band edge changes nothing after the cut.
TEST(MonthlyTaxOnTaxable, RateBandEdgesAndRounding)
{
    const std::vector<TaxCase> cases = {
        {0, 0},
        // The tax is rounded to the yen before the cut to 10 yen: 9.52 yen is 10.
        {118, 0},
        {119, 10},
        {45'179, 3'610},
        {275'000, 22'000},
        {275'001, 22'000},
        {658'334, 83'330},
        {658'335, 83'330},
        {750'000, 101'660},
        {750'001, 101'660},
        // 101,679.5 goes to the even yen 101,680 before the cut to 10 yen.
        {750'045, 101'680},
        {1'500'000, 326'660},
        {1'500'001, 326'660},
        {1'500'050, 326'680},
    };
    for (const TaxCase& c : cases) {
        SCOPED_TRACE("taxable " + std::to_string(c.taxable));
        EXPECT_EQ(monthlyTaxOnTaxable(c.taxable), c.tax);
    }
}

// 250,000 less 28,314 is 221,686; less its deduction 81,506 it is 140,180. Less 95,001 for two
// dependants, 45,179 is taxable, taxed 3,610, matching the step tests.
TEST(MonthlyTax, StepsOfTheFormula)
{
    const auto tax = computeMonthlyTax(250'000, 28'314, 2);
    ASSERT_TRUE(tax.has_value());
    EXPECT_EQ(tax->payAfterInsurance, 221'686);
    EXPECT_EQ(tax->employmentIncomeDeduction, 81'506);
    EXPECT_EQ(tax->incomeAfterDeduction, 140'180);
    EXPECT_EQ(tax->personalDeduction, 95'001);
    EXPECT_EQ(tax->taxableAmount, 45'179);
    EXPECT_EQ(tax->withholdingTax, 3'610);
}

// incomeAfterDeduction keeps its negative value, 0 less the 54,167 minimum, while the taxable
// amount and the tax are held at 0.
TEST(MonthlyTax, NoTaxWhenDeductionsExceedThePay)
{
    const auto zero = computeMonthlyTax(0, 0, 0);
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(zero->payAfterInsurance, 0);
    EXPECT_EQ(zero->incomeAfterDeduction, -54'167);
    EXPECT_EQ(zero->taxableAmount, 0);
    EXPECT_EQ(zero->withholdingTax, 0);

    const auto negative = computeMonthlyTax(10'000, 30'000, 0);
    ASSERT_TRUE(negative.has_value());
    EXPECT_EQ(negative->payAfterInsurance, -20'000);
    EXPECT_EQ(negative->taxableAmount, 0);
    EXPECT_EQ(negative->withholdingTax, 0);
}

TEST(MonthlyTax, AmountsBeyond32BitsAreErrors)
{
    // 67,815 dependants make a personal deduction above the 32-bit range.
    EXPECT_TRUE(computeMonthlyTax(300'000, 0, 67'000).has_value());
    EXPECT_FALSE(computeMonthlyTax(300'000, 0, 67'815).has_value());
    // The deduction takes a very negative pay below the 32-bit range.
    EXPECT_FALSE(computeMonthlyTax(-2'147'483'647, 0, 0).has_value());
    // Gross pay one past the range fails outright. -2,000,000,000 less 200,000,000 of insurance is
    // -2,200,000,000, below the range.
    EXPECT_FALSE(computeMonthlyTax(2'147'483'648, 0, 0).has_value());
    EXPECT_FALSE(computeMonthlyTax(-2'000'000'000, 200'000'000, 0).has_value());
}

struct MonthCase {
    std::string name;
    MonthlyPayInput input;
    Yen socialInsurance;
    Yen payAfterInsurance;
    Yen tax;
    Yen totalDeductions;
    Yen netPay;
};

// totalDeductions is the insurance plus the tax, and netPay is the gross pay less that: 250,000 −
// (28,314 + 3,610) = 218,076. Negative pay is charged nothing, so netPay stays -5,000.
TEST(MonthlyPay, WholeMonth)
{
    const std::vector<MonthCase> cases = {
        {"250,000, two dependants, no employment",
         {.grossPay = 250'000,
          .withNursingCare = false,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = false,
          .dependants = 2},
         28'314,
         221'686,
         3'610,
         31'924,
         218'076},
        {"400,000, two dependants, care and employment",
         {.grossPay = 400'000,
          .withNursingCare = true,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true,
          .dependants = 2},
         49'770,
         350'230,
         11'210,
         60'980,
         339'020},
        {"300,000, no dependants, employment",
         {.grossPay = 300'000,
          .withNursingCare = false,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true,
          .dependants = 0},
         34'774,
         265'226,
         11'110,
         45'884,
         254'116},
        {"300,000, no dependants, care and employment",
         {.grossPay = 300'000,
          .withNursingCare = true,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true,
          .dependants = 0},
         36'439,
         263'561,
         11'020,
         47'459,
         252'541},
        {"1,000,000, three dependants, care and employment",
         {.grossPay = 1'000'000,
          .withNursingCare = true,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true,
          .dependants = 3},
         94'717,
         905'283,
         72'660,
         167'377,
         832'623},
        {"no pay",
         {.grossPay = 0,
          .withNursingCare = true,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true,
          .dependants = 0},
         0,
         0,
         0,
         0,
         0},
        {"negative pay",
         {.grossPay = -5'000,
          .withNursingCare = false,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true,
          .dependants = 0},
         0,
         -5'000,
         0,
         0,
         -5'000},
    };
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto month = calculateMonthlyPay(c.input);
        ASSERT_TRUE(month.has_value());
        EXPECT_EQ(month->grossPay, c.input.grossPay);
        EXPECT_EQ(month->dependants, c.input.dependants);
        EXPECT_EQ(month->premiums.socialInsurance, c.socialInsurance);
        EXPECT_EQ(month->tax.payAfterInsurance, c.payAfterInsurance);
        EXPECT_EQ(month->tax.withholdingTax, c.tax);
        EXPECT_EQ(month->totalDeductions, c.totalDeductions);
        EXPECT_EQ(month->netPay, c.netPay);
    }
}

// A failure in either step empties the whole result: the premium step on pay past 32 bits, or the
// tax step on 100,000 dependants.
TEST(MonthlyPay, FailsWhenAStepFails)
{
    EXPECT_FALSE(calculateMonthlyPay({.grossPay = 2'147'483'648}).has_value());
    EXPECT_FALSE(calculateMonthlyPay({.grossPay = 300'000, .dependants = 100'000}).has_value());
    EXPECT_TRUE(
        calculateMonthlyPay({.grossPay = 2'147'483'647, .chargeEmployment = true, .dependants = 7})
            .has_value());
}

} // namespace
} // namespace payroll
