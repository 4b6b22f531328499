#pragma once
// How the calculation windows reach the withholding ledger window: only
// through its cells and its hidden total and save buttons.

#include "payroll/ledgerrow.h"

#include <string>

namespace payroll
{

// True when the ledger window exists and holds this employee of this tax
// year, so that what is posted lands in that employee's ledger file.
bool ledgerHolds(int companyCode, int employeeNumber, const std::string& yearCode);

// Writes the row's six cells, then presses the ledger's total button
// (Command17 for the months, Command21 for the bonuses) and its save button.
void postToLedger(int amountCell, const LedgerRowValues& values, const std::string& totalButton);

} // namespace payroll
