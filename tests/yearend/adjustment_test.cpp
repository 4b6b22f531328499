/*
 * Pins down the year-end adjustment rules with worked figures. It checks the whole computation for
 * one worked example, then each step alone: total pay to employment income, taxable income, the
 * rate table, and the fixed-rate reduction and tax due. Last it checks how computeAdjustment
 * reports limits, clamps negative declarations and refuses results outside 32 bits.
 */
#include "yearend/rules/adjustment.h"

#include <gtest/gtest.h>

#include <climits>

using namespace yearend;

TEST(Adjustment, WorkedExampleEndsInAShortfall)
{
    AdjustmentInput in;
    in.totalPaid = 4'567'890;
    in.taxWithheld = 150'000;
    in.socialInsuranceWithheld = 600'000;
    in.lifeInsuranceDeduction = 50'000;
    in.nonLifeInsuranceDeduction = 3'000;
    in.basicAndDependantsDeduction = 760'000;
    Adjustment a = computeAdjustment(in);
    EXPECT_EQ(a.outcome, AdjustmentOutcome::Adjusted);
    // 4,567,890 is cut down to a multiple of 4,000, as other rows of the table below are between
    // 1,628,000 and 6,600,000.
    EXPECT_EQ(a.roundedTotalPay, 4'564'000);
    EXPECT_EQ(a.incomeAfterEmploymentDeduction, 3'111'200);
    // The deductions add up as 600,000 + 50,000 + 3,000 + 760,000 = 1,413,000. Taking that from
    // 3,111,200 leaves 1,698,200, which is cut to 1,698,000.
    EXPECT_EQ(a.deductionsTotal, 1'413'000);
    EXPECT_EQ(a.taxableIncome, 1'698'000);
    EXPECT_EQ(a.computedAnnualTax, 169'800);
    EXPECT_EQ(a.taxAfterHousingCredit, 169'800);
    EXPECT_EQ(a.fixedRateReduction, 16'980);
    // Tax due is 169,800 less 16,980, that is 152,820, cut to whole hundreds. The difference of
    // 152,800 less 150,000 is 2,800, and a positive difference is a shortfall still to collect.
    EXPECT_EQ(a.annualTaxDue, 152'800);
    EXPECT_EQ(a.difference, 2'800);
}

TEST(Adjustment, TotalPayToEmploymentIncome)
{
    // Rows sit on each side of a band edge. Below 1,619,000 pay is kept as it is; from there it is
    // cut to the thousand, then to the 2,000 from 1,620,000, then to the 4,000 from 1,624,000
    // until 6,600,000. Any pay up to 650,999, a negative one too, leaves no income.
    struct Case {
        Yen pay, rounded, income;
    } cases[] = {
        {-5'000, -5'000, 0},
        {650'999, 650'999, 0},
        {651'000, 651'000, 1'000},
        {1'618'999, 1'618'999, 968'999},
        {1'619'000, 1'619'000, 969'000},
        {1'619'999, 1'619'000, 969'000},
        {1'620'000, 1'620'000, 970'000},
        {1'623'999, 1'622'000, 972'000},
        {1'627'999, 1'624'000, 974'000},
        {1'628'000, 1'628'000, 976'800},
        {1'799'999, 1'796'000, 1'077'600},
        {1'800'000, 1'800'000, 1'080'000},
        {3'599'999, 3'596'000, 2'337'200},
        {3'600'000, 3'600'000, 2'340'000},
        {4'567'890, 4'564'000, 3'111'200},
        {6'599'999, 6'596'000, 4'736'800},
        {6'600'000, 6'600'000, 4'740'000},
        // From here the pay is taken as it is and the product cut to the yen.
        {6'600'001, 6'600'001, 4'740'000},
        {6'600'005, 6'600'005, 4'740'004},
        {6'600'015, 6'600'015, 4'740'013},
        {9'999'999, 9'999'999, 7'799'999},
        {10'000'000, 10'000'000, 7'800'000},
        {10'000'001, 10'000'001, 7'800'000},
        {20'000'000, 20'000'000, 17'300'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pay);
        auto rounded = roundedTotalPay(c.pay);
        ASSERT_TRUE(rounded.has_value());
        EXPECT_EQ(*rounded, c.rounded);
        EXPECT_EQ(employmentIncome(*rounded), c.income);
    }
    // One yen over 20,000,000 has no rounded pay at all.
    EXPECT_FALSE(roundedTotalPay(20'000'001).has_value());
}

TEST(Adjustment, RateTableAndItsLimit)
{
    struct Case {
        Yen taxable, tax;
    } cases[] = {
        {0, 0},
        {1'000, 100},
        {3'300'000, 330'000},
        {3'301'000, 330'200},
        {9'000'000, 1'470'000},
        {9'001'000, 1'470'300},
        {16'920'000, 3'846'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taxable);
        EXPECT_EQ(annualTax(c.taxable), c.tax);
    }
    // 16,920,000 is the last taxable income the table covers; 1,000 more yields no tax.
    EXPECT_FALSE(annualTax(16'921'000).has_value());
}

TEST(Adjustment, TaxableIncomeIsWholeThousandsAndNeverNegative)
{
    // A fraction of a thousand is dropped. Deductions at or above income leave zero, not a
    // negative amount.
    EXPECT_EQ(taxableIncome(1'698'999, 0), 1'698'000);
    EXPECT_EQ(taxableIncome(1'000'000, 1'000'001), 0);
    EXPECT_EQ(taxableIncome(1'000, 1'000), 0);
}

TEST(Adjustment, ReductionAndTaxDue)
{
    // The reduction is a tenth cut to the yen and capped at 125,000, so 1,249,999 gives 124,999
    // and 1,260,000 still gives 125,000. The due is the rest cut to hundreds, so 999 less 99 is
    // 900.
    struct Case {
        Yen afterCredit, reduction, due;
    } cases[] = {
        {0, 0, 0},
        {169'800, 16'980, 152'800},
        {1'249'999, 124'999, 1'125'000},
        {1'250'000, 125'000, 1'125'000},
        {1'260'000, 125'000, 1'135'000},
        {999, 99, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterCredit);
        EXPECT_EQ(fixedRateReduction(c.afterCredit), c.reduction);
        EXPECT_EQ(annualTaxDue(c.afterCredit, c.reduction), c.due);
    }
}

TEST(Adjustment, LimitsStopTheComputation)
{
    AdjustmentInput in;
    in.totalPaid = 20'000'000;
    in.basicAndDependantsDeduction = 380'000;
    Adjustment at = computeAdjustment(in);
    EXPECT_EQ(at.outcome, AdjustmentOutcome::Adjusted);
    EXPECT_EQ(at.taxableIncome, 16'920'000);
    EXPECT_EQ(at.computedAnnualTax, 3'846'000);

    // A thousand less in deductions puts taxable income at 16,921,000, past the table. The outcome
    // changes, while the employment income is still reported.
    in.basicAndDependantsDeduction = 379'000;
    Adjustment over = computeAdjustment(in);
    EXPECT_EQ(over.outcome, AdjustmentOutcome::OverIncomeLimit);
    EXPECT_EQ(over.roundedTotalPay, 0);
    EXPECT_EQ(over.incomeAfterEmploymentDeduction, 17'300'000);
    EXPECT_EQ(over.annualTaxDue, 0);

    // Over the pay limit nothing further is computed, the deductions total included.
    in.totalPaid = 20'000'001;
    Adjustment pay = computeAdjustment(in);
    EXPECT_EQ(pay.outcome, AdjustmentOutcome::OverPayLimit);
    EXPECT_EQ(pay.roundedTotalPay, 0);
    EXPECT_EQ(pay.deductionsTotal, 0);
}

TEST(Adjustment, DeductionsAboveIncomeRefundAllTheTaxWithheld)
{
    AdjustmentInput in;
    in.totalPaid = 1'000'000;
    in.taxWithheld = 45'000;
    in.socialInsuranceWithheld = 150'000;
    in.basicAndDependantsDeduction = 380'000;
    // Deductions of 150,000 + 380,000 exceed the income this pay leaves. Nothing is due, and the
    // whole 45,000 withheld comes back as a negative difference.
    Adjustment a = computeAdjustment(in);
    EXPECT_EQ(a.taxableIncome, 0);
    EXPECT_EQ(a.annualTaxDue, 0);
    EXPECT_EQ(a.difference, -45'000);
}

TEST(Adjustment, NoSpouseSpecialDeductionAboveTenMillionOwnIncome)
{
    struct Case {
        Yen totalPaid, income, spouseCounted;
    } cases[] = {
        {12'315'790, 10'000'000, 310'000}, // at the limit the deduction stands
        {12'315'791, 10'000'001, 0},
        {12'400'000, 10'080'000, 0},
    };
    // At exactly 10,000,000 of income the 310,000 spouse special deduction still counts. One yen
    // more and it is dropped, from the total too.
    for (const Case& c : cases) {
        AdjustmentInput in;
        in.totalPaid = c.totalPaid;
        in.spouseSpecialDeduction = 310'000;
        in.basicAndDependantsDeduction = 380'000;
        Adjustment a = computeAdjustment(in);
        EXPECT_EQ(a.incomeAfterEmploymentDeduction, c.income) << c.totalPaid;
        EXPECT_EQ(a.spouseSpecialDeduction, c.spouseCounted) << c.totalPaid;
        EXPECT_EQ(a.deductionsTotal, 380'000 + c.spouseCounted) << c.totalPaid;
    }
}

TEST(Adjustment, HousingCreditAboveTheTaxLeavesNothingDue)
{
    AdjustmentInput in;
    in.totalPaid = 4'567'890;
    in.taxWithheld = 150'000;
    in.housingLoanCredit = 400'000;
    Adjustment a = computeAdjustment(in);
    // The 400,000 credit exceeds the computed tax, so what remains is held at zero instead of
    // going negative, and all 150,000 withheld is refunded.
    EXPECT_GT(a.computedAnnualTax, 0);
    EXPECT_EQ(a.taxAfterHousingCredit, 0);
    EXPECT_EQ(a.fixedRateReduction, 0);
    EXPECT_EQ(a.annualTaxDue, 0);
    EXPECT_EQ(a.difference, -150'000);
}

TEST(Adjustment, NegativeDeclarationsCountZero)
{
    // A premium refund typed as a negative amount must not raise the tax.
    AdjustmentInput base;
    base.totalPaid = 4'567'890;
    base.basicAndDependantsDeduction = 380'000;
    // plain is the same input without the negative amounts, so a matching total and due show that
    // those amounts counted as zero.
    Adjustment plain = computeAdjustment(base);

    AdjustmentInput in = base;
    in.declaredSocialInsurance = -50'000;
    in.mutualAid = -20'000;
    in.housingLoanCredit = -30'000;
    Adjustment a = computeAdjustment(in);
    EXPECT_EQ(a.declaredSocialInsurance, 0);
    EXPECT_EQ(a.mutualAid, 0);
    EXPECT_EQ(a.housingLoanCredit, 0);
    EXPECT_EQ(a.deductionsTotal, plain.deductionsTotal);
    EXPECT_EQ(a.annualTaxDue, plain.annualTaxDue);
}

TEST(Adjustment, ResultsOutside32BitsAreRefused)
{
    AdjustmentInput in;
    in.totalPaid = 3'000'000;
    // INT32_MAX of social insurance pushes the deductions total past 32 bits. In the second case
    // the difference, tax due less INT32_MIN, exceeds INT32_MAX.
    in.socialInsuranceWithheld = INT32_MAX;
    in.basicAndDependantsDeduction = 380'000;
    EXPECT_EQ(computeAdjustment(in).outcome, AdjustmentOutcome::OutOfRange);

    AdjustmentInput owed;
    owed.totalPaid = 3'000'000;
    owed.taxWithheld = INT32_MIN;
    EXPECT_EQ(computeAdjustment(owed).outcome, AdjustmentOutcome::OutOfRange);
}
