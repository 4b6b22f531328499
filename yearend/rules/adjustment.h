#pragma once
// The year-end adjustment of one employee: from the year's total pay, the
// tax withheld and the declared deductions to the annual tax due and the
// refund or shortfall. Exact integer arithmetic; no windows, no files.

#include "records/amounts.h"

#include <optional>

namespace yearend
{

using records::Yen;

// Above these the year-end adjustment is not done at all.
inline constexpr Yen kPayLimit = 20'000'000;
inline constexpr Yen kTaxableIncomeLimit = 16'920'000;
inline constexpr Yen kFixedRateReductionCap = 125'000;
// Above this own income the employee gets no spouse special deduction,
// whatever the spouse's declaration works out.
inline constexpr Yen kSpouseDeductionIncomeLimit = 10'000'000;

// Total pay after the step rounding that the employment-income table uses
// between 1,619,000 and 6,600,000 yen; nothing above the pay limit.
std::optional<Yen> roundedTotalPay(Yen totalPay);
// Employment income after the employment-income deduction, from the
// rounded pay, cut to the yen; 0 below 651,000 yen.
Yen employmentIncome(Yen roundedPay);
// Income less deductions, down to whole thousands of yen, never below 0.
Yen taxableIncome(Yen income, Yen deductionsTotal);
// The annual tax of the three-band rate table; nothing above the income limit.
std::optional<Yen> annualTax(Yen taxableIncome);
// The annual tax less the housing loan credit, never below 0. A negative
// credit counts 0, so that it can never raise the tax.
Yen taxAfterHousingCredit(Yen annualTax, Yen housingLoanCredit);
// 10 % of the tax after the credit, cut to the yen, at most 125,000 yen.
Yen fixedRateReduction(Yen taxAfterCredit);
// What remains after the reduction, cut to whole hundreds of yen.
Yen annualTaxDue(Yen taxAfterCredit, Yen reduction);

struct AdjustmentInput {
    Yen totalPaid = 0;
    Yen taxWithheld = 0;
    Yen socialInsuranceWithheld = 0;
    Yen declaredSocialInsurance = 0;
    Yen mutualAid = 0;
    Yen lifeInsuranceDeduction = 0;
    Yen nonLifeInsuranceDeduction = 0;
    Yen spouseSpecialDeduction = 0;
    Yen basicAndDependantsDeduction = 0;
    Yen housingLoanCredit = 0;
};

enum class AdjustmentOutcome {
    Adjusted,
    OverPayLimit,    // total pay above 20,000,000 yen
    OverIncomeLimit, // taxable income above 16,920,000 yen
    OutOfRange,      // a sum or a result does not fit a 32-bit amount
};

// The results of one computation. The declared amounts given here are given
// as they were counted (premiums paid and credits below 0 count 0, no spouse
// special deduction above the income limit), so that a stored record adds up. Where a limit stopped
// the computation, the values computed before the stop are set and the rest are 0, with the rounded
// pay 0 as the record of a stopped adjustment holds it.
struct Adjustment {
    AdjustmentOutcome outcome = AdjustmentOutcome::Adjusted;
    Yen declaredSocialInsurance = 0;
    Yen mutualAid = 0;
    Yen spouseSpecialDeduction = 0;
    Yen housingLoanCredit = 0;
    Yen roundedTotalPay = 0;
    Yen incomeAfterEmploymentDeduction = 0;
    Yen deductionsTotal = 0;
    Yen taxableIncome = 0;
    Yen computedAnnualTax = 0;
    Yen taxAfterHousingCredit = 0;
    Yen fixedRateReduction = 0;
    Yen annualTaxDue = 0;
    // Annual tax due less the tax withheld: above 0 a shortfall the employee
    // pays, 0 or below a refund.
    Yen difference = 0;
};

Adjustment computeAdjustment(const AdjustmentInput& input);

} // namespace yearend
