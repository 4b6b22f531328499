#pragma once
// How the calculation windows reach the withholding ledger window: only
// through its cells and its hidden total and save buttons.

#include "payroll/ledgerrow.h"

#include <optional>
#include <string>

namespace payroll
{

// True when the ledger window holds, by its own last load, this employee of
// this tax year, so that what is posted lands in that employee's ledger file.
bool ledgerHolds(int companyCode, int employeeNumber, const std::string& yearCode);

// Why the ledger would refuse these values in that row (a cell it totals
// that holds no amount, totals beyond 32 bits, no ledger called up);
// nothing when the posting, its totals and its save would go through.
std::optional<std::string> ledgerRefuses(int amountCell, const LedgerRowValues& values);

enum class LedgerTotals { Months, Bonuses };

// Writes the row's six cells, then has the ledger total them and save
// itself, once: the month totals (Command17) save by themselves, the bonus
// totals (Command21) are followed by the save button (Command22).
void postToLedger(int amountCell, const LedgerRowValues& values, LedgerTotals totals);

} // namespace payroll
