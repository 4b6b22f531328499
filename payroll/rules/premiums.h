#pragma once

// Social insurance premiums withheld from one month's pay: health (with or
// without the nursing-care part), welfare pension and employment insurance.

#include "payroll/rules/money.h"

#include <optional>

namespace payroll
{

struct MonthlyPremiumInput {
    Yen grossPay = 0;
    // Employees of 40 to 64 pay the nursing-care part with their health insurance.
    bool withNursingCare = false;
    bool chargeHealth = true;
    bool chargePension = true;
    bool chargeEmployment = false;
};

struct MonthlyPremiums {
    // Standard remuneration grade in thousands of yen: 0 below 8,908 yen,
    // otherwise one of the 39 grades from 98 to 980.
    int grade = 0;
    Yen healthPremium = 0;
    Yen pensionPremium = 0;
    // Employment insurance base in yen, always a multiple of 500.
    Yen employmentBase = 0;
    Yen employmentPremium = 0;
    Yen socialInsurance = 0; // health + pension + employment
};

// The standard remuneration grade (thousands of yen) of a month's gross pay.
int standardRemunerationGrade(Yen grossPay);

// The employee's halves of the health and pension premiums of a grade, as if
// charged (the switches are applied by computeMonthlyPremiums).
Yen healthPremiumOfGrade(int grade, bool withNursingCare);
Yen pensionPremiumOfGrade(int grade);

// The employment insurance base of a month's pay, in yen: the middle of the
// pay's band, 0 for no pay.
Yen employmentInsuranceBase(Yen grossPay);

// The employment premium of a monthly base in yen, as if charged.
Yen employmentPremiumOfBase(Yen employmentBase);

// Empty when the pay or a result does not fit a 32-bit amount.
std::optional<MonthlyPremiums> computeMonthlyPremiums(const MonthlyPremiumInput& input);

} // namespace payroll
