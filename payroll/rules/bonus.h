#pragma once

// Premiums and withholding tax of a bonus. No pension premium is charged on a
// bonus; the tax is a percentage taken from the bonus rate table by the
// previous month's pay and the number of dependants.

#include "payroll/rules/money.h"

#include <optional>

namespace payroll
{

// The bonus rate table's percentage (0 to 35). Dependants 1 to 7 choose
// their column, 7 standing for seven or more; any other count uses the
// column of no dependants.
int bonusTaxRate(Yen previousPay, int dependants);

// The employment insurance base of a bonus in yen: whole thousands, 0 below
// 88,000 yen.
Yen bonusEmploymentBase(Yen bonusAmount);

struct BonusInput {
    Yen bonusAmount = 0;
    Yen previousPay = 0; // the previous month's pay
    bool chargeHealth = false;
    bool chargeEmployment = false;
    int dependants = 0;
};

struct BonusResult {
    Yen bonusAmount = 0;
    Yen healthPremium = 0;
    Yen employmentBase = 0; // yen, a multiple of 1,000
    Yen employmentPremium = 0;
    Yen socialInsurance = 0;   // health + employment
    Yen payAfterInsurance = 0; // bonus − social insurance
    int taxRate = 0;           // percent
    Yen withholdingTax = 0;    // a multiple of 10 yen
};

// Empty when the bonus or a result does not fit a 32-bit amount; then
// nothing of the bonus may be posted.
std::optional<BonusResult> calculateBonus(const BonusInput& input);

} // namespace payroll
