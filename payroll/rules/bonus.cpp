#include "payroll/rules/bonus.h"

#include "payroll/rules/premiums.h"

#include <cstddef>

namespace payroll
{

namespace
{

constexpr int kColumns = 8; // dependants 0 to 7 (seven or more)

// For each rate, the previous month's pay (thousands of yen) from which it
// applies, per number of dependants. Below a column's first bound no tax is
// withheld.
struct BonusRateRow {
    int percent;
    Yen fromThousands[kColumns];
};
constexpr BonusRateRow kBonusRates[] = {
    //        n = 0     1     2     3     4     5     6     7
    {2, {65, 89, 123, 159, 195, 228, 259, 289}},
    {4, {71, 98, 140, 180, 219, 254, 288, 322}},
    {6, {77, 115, 248, 248, 248, 286, 324, 363}},
    {8, {85, 365, 393, 417, 441, 465, 488, 512}},
    {10, {371, 401, 427, 452, 478, 504, 530, 556}},
    {12, {410, 438, 466, 494, 522, 551, 580, 610}},
    {14, {498, 498, 514, 545, 579, 610, 640, 669}},
    {16, {682, 704, 725, 747, 769, 790, 812, 834}},
    {18, {715, 739, 763, 787, 811, 836, 861, 886}},
    {20, {749, 774, 800, 825, 851, 877, 903, 930}},
    {22, {786, 813, 839, 867, 895, 923, 950, 978}},
    {24, {827, 856, 886, 915, 944, 973, 1002, 1032}},
    {26, {875, 906, 937, 968, 999, 1030, 1061, 1092}},
    {28, {951, 983, 1016, 1048, 1081, 1114, 1146, 1179}},
    {30, {1331, 1356, 1382, 1407, 1432, 1457, 1482, 1508}},
    {32, {1471, 1498, 1526, 1554, 1582, 1610, 1638, 1665}},
    {35, {1745, 1778, 1811, 1844, 1877, 1910, 1943, 1976}},
};

constexpr bool ratesAndBoundsRise()
{
    constexpr std::size_t rows = sizeof kBonusRates / sizeof kBonusRates[0];
    for (std::size_t row = 1; row < rows; ++row) {
        if (kBonusRates[row].percent <= kBonusRates[row - 1].percent)
            return false;
        for (int column = 0; column < kColumns; ++column) {
            if (kBonusRates[row].fromThousands[column] <=
                kBonusRates[row - 1].fromThousands[column])
                return false;
        }
    }
    return true;
}
static_assert(ratesAndBoundsRise());

// Health insurance on a bonus: 3 per thousand, cut down to the yen.
constexpr Yen kHealthPerMille = 3;
// Employment insurance on a bonus: 4 yen per thousand yen of the base.
constexpr Yen kEmploymentPerThousand = 4;
constexpr Yen kFirstEmploymentBand = 88'000;

} // namespace

int bonusTaxRate(Yen previousPay, int dependants)
{
    const int column = dependants >= 1 && dependants < kColumns ? dependants : 0;
    int percent = 0;
    for (const BonusRateRow& row : kBonusRates) {
        if (previousPay < row.fromThousands[column] * 1000)
            break;
        percent = row.percent;
    }
    return percent;
}

Yen bonusEmploymentBase(Yen bonusAmount)
{
    if (bonusAmount < kFirstEmploymentBand)
        return 0;
    // The bands are those of monthly pay; a base that falls on a half
    // thousand goes to the even thousand.
    return roundHalfEvenDiv(employmentInsuranceBase(bonusAmount), 1000) * 1000;
}

std::optional<BonusResult> calculateBonus(const BonusInput& input)
{
    if (!fitsInt32(input.bonusAmount))
        return std::nullopt;

    BonusResult result;
    result.bonusAmount = input.bonusAmount;
    result.taxRate = bonusTaxRate(input.previousPay, input.dependants);
    result.payAfterInsurance = input.bonusAmount;
    // Nothing is withheld from a bonus of nothing (or a correction below zero).
    if (input.bonusAmount <= 0)
        return result;

    result.healthPremium =
        input.chargeHealth ? floorDiv(input.bonusAmount * kHealthPerMille, 1000) : 0;
    result.employmentBase = bonusEmploymentBase(input.bonusAmount);
    result.employmentPremium =
        input.chargeEmployment ? result.employmentBase / 1000 * kEmploymentPerThousand : 0;
    result.socialInsurance = result.healthPremium + result.employmentPremium;
    result.payAfterInsurance = input.bonusAmount - result.socialInsurance;
    result.withholdingTax = downTo10(floorDiv(result.taxRate * result.payAfterInsurance, 100));

    for (Yen amount : {result.employmentBase, result.socialInsurance, result.payAfterInsurance,
                       result.withholdingTax}) {
        if (!fitsInt32(amount))
            return std::nullopt;
    }
    return result;
}

} // namespace payroll
