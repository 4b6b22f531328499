/*
 * Copies one automatically calculated month into the eight-number payslip record and gives the
 * record's stored lines and its file path. The month number comes first, followed by the pay
 * amounts.
 */
#include "payroll/monthlypayfile.h"

#include "records/paths.h"

namespace payroll
{

MonthlyPayRecord monthlyPayRecord(int month, const MonthlyPay& pay)
{
    return {
        .month = month,
        .grossPay = pay.grossPay,
        .healthPremium = pay.premiums.healthPremium,
        .pensionPremium = pay.premiums.pensionPremium,
        .employmentPremium = pay.premiums.employmentPremium,
        .withholdingTax = pay.tax.withholdingTax,
        .totalDeductions = pay.totalDeductions,
        .netPay = pay.netPay,
    };
}

records::RecordWriter monthlyPayFileRecord(const MonthlyPayRecord& record)
{
    records::RecordWriter writer;
    // The order of these calls is the order of the file's lines. Reordering them changes the
    // stored layout.
    writer.number(record.month)
        .number(record.grossPay)
        .number(record.healthPremium)
        .number(record.pensionPremium)
        .number(record.employmentPremium)
        .number(record.withholdingTax)
        .number(record.totalDeductions)
        .number(record.netPay);
    return writer;
}

std::filesystem::path monthlyPayFilePath(const std::string& yearCode, std::int32_t personKey,
                                         int month)
{
    // The path is built by records::monthlyPayPath from the year code, the person key and the
    // month.
    return records::monthlyPayPath(yearCode, personKey, month);
}

} // namespace payroll
