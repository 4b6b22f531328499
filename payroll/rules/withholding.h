#pragma once

// Withholding income tax of one month's pay by the monthly formula, and the
// whole automatic month: premiums, tax, deductions and net pay.

#include "payroll/rules/money.h"
#include "payroll/rules/premiums.h"

#include <optional>

namespace payroll
{

struct MonthlyTax {
    Yen payAfterInsurance = 0;         // gross pay − social insurance
    Yen employmentIncomeDeduction = 0; // monthly share of the employment-income deduction
    Yen incomeAfterDeduction = 0;      // may be negative
    Yen personalDeduction = 0;         // 31,667 for the employee and for each dependant
    Yen taxableAmount = 0;             // never below 0
    Yen withholdingTax = 0;            // a multiple of 10 yen
};

// The monthly employment-income deduction of a pay after social insurance.
Yen monthlyEmploymentIncomeDeduction(Yen payAfterInsurance);

// The month's tax on a taxable amount (0 or more), cut down to 10 yen.
Yen monthlyTaxOnTaxable(Yen taxableAmount);

// Empty when an amount or a result does not fit a 32-bit amount.
std::optional<MonthlyTax> computeMonthlyTax(Yen grossPay, Yen socialInsurance, int dependants);

struct MonthlyPayInput {
    Yen grossPay = 0;
    bool withNursingCare = false;
    bool chargeHealth = true;
    bool chargePension = true;
    bool chargeEmployment = false;
    int dependants = 0; // the spouse counts as a dependant
};

struct MonthlyPay {
    Yen grossPay = 0;
    int dependants = 0;
    MonthlyPremiums premiums;
    MonthlyTax tax;
    Yen totalDeductions = 0; // social insurance + withholding tax
    Yen netPay = 0;          // gross pay − total deductions
};

// Empty when the pay or any result does not fit a 32-bit amount; then
// nothing of the month may be posted.
std::optional<MonthlyPay> calculateMonthlyPay(const MonthlyPayInput& input);

} // namespace payroll
