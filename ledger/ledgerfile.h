#pragma once
// The ledger file: one employee's ledger of one tax year, 117 lines. The
// amounts are stored by column in the order pay, social insurance, pay
// after insurance, dependants, tax (the dependants before the tax, and
// without total rows); then the eighteen pay-day texts and "予備1".."予備12".

#include "ledger/ledgertable.h"
#include "records/recordtext.h"

#include <filesystem>

namespace ledger
{

inline constexpr int kLedgerFileLines = 117;
// The loads read this far; the rest are the placeholders.
inline constexpr int kLedgerDataLines = 105;

struct LedgerRecord {
    LedgerRow row;
    PayDayStrings payDays;
    bool operator==(const LedgerRecord&) const = default;
};

// The box a pay-day text comes from, as a warning names it: "3月の支給日",
// "賞与2の月", "賞与2の日".
std::string payDayFieldName(int index);

records::RecordWriter ledgerRecord(const LedgerRecord& record);

// A missing file is a new, empty ledger (status Missing); a file that ends
// before line 105, cannot be decoded or does not fit its 117 lines is
// Unreadable and gives nothing.
records::Load<LedgerRecord> readLedgerFile(const std::filesystem::path& path);

} // namespace ledger
