#pragma once
// The company summary: the pay and withholding tax of every ledger row
// summed over a company's employees, and the net of their year-end
// differences. Plain C++: no windows.

#include "records/amounts.h"
#include "records/load.h"

#include <array>
#include <string>
#include <vector>

namespace yearend
{

// A file the summary could not read: its one name ("H18\\2063.txt") and why.
struct UnreadableFile {
    std::string name;
    records::ReadFailure failure = records::ReadFailure::Damaged;
    bool operator==(const UnreadableFile&) const = default;
};

struct CompanySummary {
    // Ledger rows 1–18 (months, month total, bonuses, bonus total, grand
    // total), each total row as the ledgers store it; index 0 is unused.
    std::array<records::Yen, 19> pay{};
    std::array<records::Yen, 19> tax{};
    // Above 0 the employees owe tax in total, below 0 tax is refunded.
    records::Yen differenceTotal = 0;
    // Stored results that went into the difference total.
    int resultsRead = 0;
    // Files that exist but could not be read whole; they count nothing.
    std::vector<UnreadableFile> unreadableFiles;
};

// Scans employees 1 to 99 of the company in the year's folder, skipping
// numbers without a ledger or a stored result. A company code outside
// 1–999 summarises nothing.
CompanySummary summariseCompany(const std::string& yearCode, int company);

struct HalfYearTotals {
    records::Yen pay = 0;
    records::Yen tax = 0;
};
// Months 1–6 (firstHalf) or 7–12.
HalfYearTotals halfYearTotals(const CompanySummary& summary, bool firstHalf);

} // namespace yearend
