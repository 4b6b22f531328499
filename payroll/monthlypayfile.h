#pragma once
// The payslip record of one automatically calculated month, from which the
// ledger shows that month's payslip: eight numbers, no spare lines.

#include "payroll/rules/withholding.h"
#include "records/recordtext.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace payroll
{

struct MonthlyPayRecord {
    int month = 0; // 1 to 12
    Yen grossPay = 0;
    Yen healthPremium = 0;
    Yen pensionPremium = 0;
    Yen employmentPremium = 0;
    Yen withholdingTax = 0;
    Yen totalDeductions = 0; // the three premiums and the tax
    Yen netPay = 0;          // gross pay − total deductions
};

MonthlyPayRecord monthlyPayRecord(int month, const MonthlyPay& pay);

// The file's lines in their stored order.
records::RecordWriter monthlyPayFileRecord(const MonthlyPayRecord& record);

// c:\年末調整\<year>年末調整\<key × 10000 + month>.txt
std::filesystem::path monthlyPayFilePath(const std::string& yearCode, std::int32_t personKey,
                                         int month);

} // namespace payroll
