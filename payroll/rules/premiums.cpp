#include "payroll/rules/premiums.h"

#include <cstddef>
#include <limits>

namespace payroll
{

namespace
{

constexpr Yen kNoLimit = std::numeric_limits<Yen>::max();

// A band of pay, from the previous row's bound up to `below` (exclusive).
// Within it the value is `value`, raised by `step` for every whole `stepYen`
// that the pay lies above `origin`; rows without a step have one value.
struct PayBand {
    Yen below;
    Yen value;
    Yen step = 0;
    Yen stepYen = 0;
    Yen origin = 0;
};

template <std::size_t N> constexpr bool bandsRiseToNoLimit(const PayBand (&bands)[N])
{
    for (std::size_t i = 1; i < N; ++i) {
        if (bands[i].below <= bands[i - 1].below)
            return false;
    }
    return bands[N - 1].below == kNoLimit;
}

template <std::size_t N> constexpr Yen bandValue(const PayBand (&bands)[N], Yen pay)
{
    for (const PayBand& band : bands) {
        if (pay < band.below)
            return band.stepYen == 0
                       ? band.value
                       : band.value + band.step * ((pay - band.origin) / band.stepYen);
    }
    return 0; // unreachable: the last row has no limit
}

// Standard remuneration grades (thousands of yen).
constexpr PayBand kGradeBands[] = {
    {8'908, 0},
    {101'000, 98},
    {107'000, 104},
    {114'000, 110},
    {146'000, 118, 8, 8'000, 114'000}, // 118, 126, 134, 142
    {155'000, 150},
    {195'000, 160, 10, 10'000, 155'000}, // 160 to 190
    {210'000, 200},
    {350'000, 220, 20, 20'000, 210'000}, // 220 to 340
    {370'000, 360},
    {395'000, 380},
    {695'000, 410, 30, 30'000, 395'000}, // 410 to 680
    {730'000, 710},
    {770'000, 750},
    {810'000, 790},
    {855'000, 830},
    {905'000, 880},
    {955'000, 930},
    {kNoLimit, 980},
};

// Employment insurance bases in yen: each is the middle of its pay step.
// Below 140,000 yen the steps are 4,000 yen wide counted from zero, so
// 88,000 to 91,999 yen has the base 90,000, as a bonus of that size does.
// From 465,000 yen the base is the pay cut down to whole thousands.
constexpr PayBand kEmploymentBaseBands[] = {
    {140'000, 2'000, 4'000, 4'000, 0},
    {180'000, 142'500, 5'000, 5'000, 140'000},
    {216'000, 183'000, 6'000, 6'000, 180'000},
    {230'000, 219'500, 7'000, 7'000, 216'000},
    {246'000, 234'000, 8'000, 8'000, 230'000},
    {264'000, 250'500, 9'000, 9'000, 246'000},
    {284'000, 269'000, 10'000, 10'000, 264'000},
    {306'000, 289'500, 11'000, 11'000, 284'000},
    {330'000, 312'000, 12'000, 12'000, 306'000},
    {356'000, 336'500, 13'000, 13'000, 330'000},
    {384'000, 363'000, 14'000, 14'000, 356'000},
    {414'000, 391'500, 15'000, 15'000, 384'000},
    {430'000, 422'000},
    {447'000, 438'500},
    {465'000, 456'000},
    {kNoLimit, 0, 1'000, 1'000, 0},
};

static_assert(bandsRiseToNoLimit(kGradeBands));
static_assert(bandsRiseToNoLimit(kEmploymentBaseBands));

// Rates in ten-thousandths of the standard remuneration; the employee pays half
// of the health and pension premiums, cut down to the yen.
constexpr Yen kHealthRate = 820;         // 8.2 %
constexpr Yen kHealthRateWithCare = 931; // 9.31 %, nursing-care part included
constexpr Yen kPensionRate = 1358;       // 13.58 %
// The pension premium stops growing at grade 620.
constexpr Yen kPensionPremiumCap = 42'098;
// Employment insurance: 7 per thousand of the base, the employee's whole share.
constexpr Yen kEmploymentRatePerMille = 7;

constexpr Yen employeeHalf(int grade, Yen ratePerTenThousand)
{
    return floorDiv(Yen{grade} * 1000 * ratePerTenThousand, 10'000 * 2);
}

// The premium table in use rounds the four half-yen premiums of the
// 140,000-yen band that would round down to an even yen upwards; every other
// half yen goes to the even neighbour.
struct PremiumCorrection {
    Yen rounded;
    Yen premium;
};
constexpr PremiumCorrection kEmploymentPremiumCorrections[] = {
    {1'032, 1'033}, // base 147,500
    {1'102, 1'103}, // base 157,500
    {1'172, 1'173}, // base 167,500
    {1'242, 1'243}, // base 177,500
};

} // namespace

int standardRemunerationGrade(Yen grossPay)
{
    return static_cast<int>(bandValue(kGradeBands, grossPay));
}

Yen healthPremiumOfGrade(int grade, bool withNursingCare)
{
    return employeeHalf(grade, withNursingCare ? kHealthRateWithCare : kHealthRate);
}

Yen pensionPremiumOfGrade(int grade)
{
    const Yen premium = employeeHalf(grade, kPensionRate);
    return premium > kPensionPremiumCap ? kPensionPremiumCap : premium;
}

Yen employmentInsuranceBase(Yen grossPay)
{
    if (grossPay <= 0)
        return 0;
    return bandValue(kEmploymentBaseBands, grossPay);
}

Yen employmentPremiumOfBase(Yen employmentBase)
{
    const Yen rounded = roundHalfEvenDiv(employmentBase * kEmploymentRatePerMille, 1000);
    for (const PremiumCorrection& correction : kEmploymentPremiumCorrections) {
        if (rounded == correction.rounded)
            return correction.premium;
    }
    return rounded;
}

std::optional<MonthlyPremiums> computeMonthlyPremiums(const MonthlyPremiumInput& input)
{
    if (!fitsInt32(input.grossPay))
        return std::nullopt;

    MonthlyPremiums result;
    result.grade = standardRemunerationGrade(input.grossPay);
    result.healthPremium =
        input.chargeHealth ? healthPremiumOfGrade(result.grade, input.withNursingCare) : 0;
    result.pensionPremium = input.chargePension ? pensionPremiumOfGrade(result.grade) : 0;
    result.employmentBase = employmentInsuranceBase(input.grossPay);
    result.employmentPremium =
        input.chargeEmployment ? employmentPremiumOfBase(result.employmentBase) : 0;
    result.socialInsurance =
        result.healthPremium + result.pensionPremium + result.employmentPremium;

    if (!fitsInt32(result.employmentBase) || !fitsInt32(result.socialInsurance))
        return std::nullopt;
    return result;
}

} // namespace payroll
