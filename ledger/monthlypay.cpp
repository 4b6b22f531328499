/*
 * Reads and writes a month's payslip record through one list of member pointers, so both
 * directions use the same field order. Also checks a payslip against that month's ledger row.
 */
#include "ledger/monthlypay.h"

namespace ledger
{

namespace
{
// This order sets the file's line order; reordering it changes how existing files are read.
constexpr Amount MonthlyPay::*kFields[] = {
    &MonthlyPay::month,
    &MonthlyPay::grossPay,
    &MonthlyPay::healthPremium,
    &MonthlyPay::pensionPremium,
    &MonthlyPay::employmentPremium,
    &MonthlyPay::withholdingTax,
    &MonthlyPay::totalDeductions,
    &MonthlyPay::netPay,
};
} // namespace

records::Load<MonthlyPay> readMonthlyPayFile(const std::filesystem::path& path)
{
    const auto fields = [](records::RecordReader& r, MonthlyPay& pay) {
        for (auto field : kFields)
            pay.*field = r.number();
    };
    return records::readRecordFile<MonthlyPay>(path, kMonthlyPayLines, fields);
}

records::RecordWriter monthlyPayRecord(const MonthlyPay& pay)
{
    records::RecordWriter w;
    for (auto field : kFields)
        w.number(pay.*field);
    return w;
}

// The three premiums are summed in 64 bits before being compared with the single social-insurance
// entry. Month, total deductions and net pay are not compared.
bool payslipMatchesLedger(const MonthlyPay& pay, const LedgerRow& row, int month)
{
    const std::int64_t premiums =
        std::int64_t(pay.healthPremium) + pay.pensionPremium + pay.employmentPremium;
    return row.at(month, GrossPay) == pay.grossPay &&
           row.at(month, SocialInsuranceWithheld) == premiums &&
           row.at(month, WithholdingTax) == pay.withholdingTax;
}

} // namespace ledger
