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

// Writes the row's six cells, then presses the ledger's total button
// (Command17 for the months, Command21 for the bonuses) and its save button.
void postToLedger(int amountCell, const LedgerRowValues& values, const std::string& totalButton);

} // namespace payroll
