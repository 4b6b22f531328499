#include "payroll/rules/withholding.h"

#include <cstddef>
#include <limits>

namespace payroll
{

namespace
{

constexpr Yen kNoLimit = std::numeric_limits<Yen>::max();

// Monthly employment-income deduction by bands of the pay after social
// insurance (upper bounds exclusive): Int(pay × rate + 0.9) + addition, so
// a product whose fraction is 0.1 or more is raised to the next yen. The
// lowest band is the fixed minimum, one twelfth of 650,000 yen rounded up.
struct DeductionBand {
    Yen below;
    Yen rateNumerator;
    Yen rateDenominator;
    Yen addition;
};
constexpr DeductionBand kDeductionBands[] = {
    {135'417, 0, 1, 54'167},  {150'000, 4, 10, 0},       {300'000, 3, 10, 15'000},
    {550'000, 2, 10, 45'000}, {833'334, 1, 10, 100'000}, {kNoLimit, 5, 100, 141'667},
};

// Tax rate bands of the taxable amount (upper bounds inclusive):
// taxable × rate − subtraction.
struct TaxBand {
    Yen upTo;
    Yen rateNumerator;
    Yen rateDenominator;
    Yen subtraction;
};
constexpr TaxBand kTaxBands[] = {
    {275'000, 8, 100, 0},          {658'334, 16, 100, 22'000},   {750'000, 20, 100, 48'334},
    {1'500'000, 30, 100, 123'334}, {kNoLimit, 37, 100, 228'334},
};

constexpr Yen kPersonalDeduction = 31'667;

} // namespace

Yen monthlyEmploymentIncomeDeduction(Yen payAfterInsurance)
{
    for (const DeductionBand& band : kDeductionBands) {
        if (payAfterInsurance < band.below) {
            // Int(pay × n / d + 9 / 10) = floor((10 × pay × n + 9 × d) / (10 × d)).
            const Yen raised =
                floorDiv(10 * payAfterInsurance * band.rateNumerator + 9 * band.rateDenominator,
                         10 * band.rateDenominator);
            return raised + band.addition;
        }
    }
    return 0; // unreachable: the last band has no limit
}

Yen monthlyTaxOnTaxable(Yen taxableAmount)
{
    for (const TaxBand& band : kTaxBands) {
        if (taxableAmount <= band.upTo) {
            // Rounded to the yen first (a half yen to the even neighbour),
            // then cut down to 10 yen, so x9.5 yen becomes the next ten.
            const Yen toYen = roundHalfEvenDiv(taxableAmount * band.rateNumerator -
                                                   band.subtraction * band.rateDenominator,
                                               band.rateDenominator);
            return downTo10(toYen);
        }
    }
    return 0; // unreachable: the last band has no limit
}

std::optional<MonthlyTax> computeMonthlyTax(Yen grossPay, Yen socialInsurance, int dependants)
{
    if (!fitsInt32(grossPay) || !fitsInt32(socialInsurance))
        return std::nullopt;

    MonthlyTax result;
    result.payAfterInsurance = grossPay - socialInsurance;
    result.employmentIncomeDeduction = monthlyEmploymentIncomeDeduction(result.payAfterInsurance);
    result.incomeAfterDeduction = result.payAfterInsurance - result.employmentIncomeDeduction;
    result.personalDeduction = (Yen{dependants} + 1) * kPersonalDeduction;
    const Yen taxable = result.incomeAfterDeduction - result.personalDeduction;
    result.taxableAmount = taxable > 0 ? taxable : 0;
    result.withholdingTax = monthlyTaxOnTaxable(result.taxableAmount);

    for (Yen amount :
         {result.payAfterInsurance, result.employmentIncomeDeduction, result.incomeAfterDeduction,
          result.personalDeduction, result.taxableAmount, result.withholdingTax}) {
        if (!fitsInt32(amount))
            return std::nullopt;
    }
    return result;
}

std::optional<MonthlyPay> calculateMonthlyPay(const MonthlyPayInput& input)
{
    const std::optional<MonthlyPremiums> premiums = computeMonthlyPremiums({
        .grossPay = input.grossPay,
        .withNursingCare = input.withNursingCare,
        .chargeHealth = input.chargeHealth,
        .chargePension = input.chargePension,
        .chargeEmployment = input.chargeEmployment,
    });
    if (!premiums)
        return std::nullopt;
    const std::optional<MonthlyTax> tax =
        computeMonthlyTax(input.grossPay, premiums->socialInsurance, input.dependants);
    if (!tax)
        return std::nullopt;

    MonthlyPay result;
    result.grossPay = input.grossPay;
    result.dependants = input.dependants;
    result.premiums = *premiums;
    result.tax = *tax;
    result.totalDeductions = premiums->socialInsurance + tax->withholdingTax;
    result.netPay = input.grossPay - result.totalDeductions;
    if (!fitsInt32(result.totalDeductions) || !fitsInt32(result.netPay))
        return std::nullopt;
    return result;
}

} // namespace payroll
