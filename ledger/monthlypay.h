#pragma once
// The monthly pay file as the payslip reads it: the month and the seven
// amounts of one automatic monthly calculation, eight numbers, no spares.

#include "ledger/ledgertable.h"
#include "records/recordtext.h"

#include <filesystem>

namespace ledger
{

struct MonthlyPay {
    Amount month = 0;
    Amount grossPay = 0, healthPremium = 0, pensionPremium = 0, employmentPremium = 0;
    Amount withholdingTax = 0, totalDeductions = 0, netPay = 0;
    bool operator==(const MonthlyPay&) const = default;
};

// Eight lines, no placeholders.
inline constexpr std::size_t kMonthlyPayLines = 8;

// Unreadable when the file holds fewer than eight numbers, cannot be decoded
// or does not fit its eight lines.
records::Load<MonthlyPay> readMonthlyPayFile(const std::filesystem::path& path);
records::RecordWriter monthlyPayRecord(const MonthlyPay& pay);

// The ledger still holds what the calculation stored: the same pay, the
// same social insurance (the three premiums) and the same tax in its month.
bool payslipMatchesLedger(const MonthlyPay& pay, const LedgerRow& row, int month);

} // namespace ledger
