/*
 * Runs one employee's year-end adjustment as a chain of exact integer steps. The total pay is
 * step-rounded and turned into employment income, then reduced by the deductions and cut to
 * thousands. That is taxed by the rate table, lowered by the housing loan credit and the
 * fixed-rate reduction, and cut to hundreds. computeAdjustment calls the steps in that order and
 * stops at the first limit or range failure, reporting it through the outcome.
 */
#include "yearend/rules/adjustment.h"

#include "payroll/rules/money.h"

#include <algorithm>

namespace yearend
{

using payroll::downTo;
using payroll::floorDiv;

std::optional<Yen> roundedTotalPay(Yen t)
{
    if (t > kPayLimit)
        return std::nullopt;
    // The income table below 6,600,000 yen goes in steps of 1,000, 2,000 and
    // 4,000 yen; the pay is taken at the bottom of its step.
    struct Band {
        Yen from, to, step;
    };
    static constexpr Band bands[] = {
        {1'619'000, 1'620'000, 1'000},
        {1'620'000, 1'624'000, 2'000},
        {1'624'000, 6'600'000, 4'000},
    };
    // Example: 3,001,234 yen falls in the 4,000-yen band, so 1,624,000 + 1,377,234 / 4,000 × 4,000
    // = 3,000,000.
    for (const Band& b : bands)
        if (t >= b.from && t < b.to)
            return b.from + (t - b.from) / b.step * b.step;
    return t;
}

Yen employmentIncome(Yen r)
{
    // Income = pay × rate − constant, the rate as tenths or hundredths. The
    // law's table truncates to the yen; below 6,600,000 yen the rounded pay
    // makes every product whole anyway.
    struct Row {
        Yen below, numerator, denominator, minus;
    };
    static constexpr Row rows[] = {
        {1'619'000, 1, 1, 650'000},  {1'620'000, 6, 10, 2'400},   {1'622'000, 6, 10, 2'000},
        {1'624'000, 6, 10, 1'200},   {1'628'000, 6, 10, 400},     {1'800'000, 6, 10, 0},
        {3'600'000, 7, 10, 180'000}, {6'600'000, 8, 10, 540'000}, {10'000'000, 9, 10, 1'200'000},
    };
    // Pay below 651,000 gives 0 here rather than going through the first row's pay − 650,000.
    if (r < 651'000)
        return 0;
    // Example: 3,000,000 yen hits the row below 3,600,000, so 3,000,000 × 7 / 10 − 180,000 =
    // 1,920,000.
    for (const Row& row : rows)
        if (r < row.below)
            return floorDiv(r * row.numerator, row.denominator) - row.minus;
    return floorDiv(r * 95, 100) - 1'700'000;
}

Yen taxableIncome(Yen income, Yen deductionsTotal)
{
    return std::max<Yen>(0, downTo(income - deductionsTotal, 1'000));
}

std::optional<Yen> annualTax(Yen a)
{
    if (a > kTaxableIncomeLimit)
        return std::nullopt;
    // The bands meet without a jump: 3,300,000 gives 330,000 by the first and second formula, and
    // 9,000,000 gives 1,470,000 by the second and third.
    if (a <= 3'300'000)
        return floorDiv(a, 10);
    if (a <= 9'000'000)
        return floorDiv(a * 2, 10) - 330'000;
    return floorDiv(a * 3, 10) - 1'230'000;
}

Yen taxAfterHousingCredit(Yen tax, Yen credit)
{
    return std::max<Yen>(0, tax - std::max<Yen>(0, credit));
}

Yen fixedRateReduction(Yen taxAfterCredit)
{
    return std::min(kFixedRateReductionCap, floorDiv(taxAfterCredit, 10));
}

Yen annualTaxDue(Yen taxAfterCredit, Yen reduction)
{
    // Example: a tax of 115,400 less its reduction 11,540 leaves 103,860, cut to 103,800.
    return (taxAfterCredit - reduction) / 100 * 100;
}

Adjustment computeAdjustment(const AdjustmentInput& in)
{
    Adjustment out;
    out.declaredSocialInsurance = std::max<Yen>(0, in.declaredSocialInsurance);
    out.mutualAid = std::max<Yen>(0, in.mutualAid);
    out.housingLoanCredit = std::max<Yen>(0, in.housingLoanCredit);

    auto rounded = roundedTotalPay(in.totalPaid);
    if (!rounded) {
        out.outcome = AdjustmentOutcome::OverPayLimit;
        return out;
    }
    out.roundedTotalPay = *rounded;
    out.incomeAfterEmploymentDeduction = employmentIncome(*rounded);
    // Decided on the income after the employment deduction and before the sum, so a zeroed
    // deduction never enters the total.
    out.spouseSpecialDeduction = out.incomeAfterEmploymentDeduction > kSpouseDeductionIncomeLimit
                                     ? 0
                                     : in.spouseSpecialDeduction;
    out.deductionsTotal = in.socialInsuranceWithheld + out.declaredSocialInsurance + out.mutualAid +
                          in.lifeInsuranceDeduction + in.nonLifeInsuranceDeduction +
                          out.spouseSpecialDeduction + in.basicAndDependantsDeduction;
    if (!records::fitsAmount(out.deductionsTotal)) {
        out.outcome = AdjustmentOutcome::OutOfRange;
        return out;
    }
    out.taxableIncome = taxableIncome(out.incomeAfterEmploymentDeduction, out.deductionsTotal);
    auto tax = annualTax(out.taxableIncome);
    if (!tax) {
        out.outcome = AdjustmentOutcome::OverIncomeLimit;
        // Matches the record of a stopped adjustment, which holds rounded pay 0.
        out.roundedTotalPay = 0;
        return out;
    }
    out.computedAnnualTax = *tax;
    out.taxAfterHousingCredit = taxAfterHousingCredit(*tax, out.housingLoanCredit);
    out.fixedRateReduction = fixedRateReduction(out.taxAfterHousingCredit);
    out.annualTaxDue = annualTaxDue(out.taxAfterHousingCredit, out.fixedRateReduction);
    // Computed before its range check, so an OutOfRange outcome here still carries every value of
    // the chain.
    out.difference = out.annualTaxDue - in.taxWithheld;
    if (!records::fitsAmount(out.difference))
        out.outcome = AdjustmentOutcome::OutOfRange;
    return out;
}

} // namespace yearend
