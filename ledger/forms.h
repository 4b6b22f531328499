#pragma once

namespace ledger
{

// Makes the withholding ledger and payslip screen known by name.
void registerLedgerForms();

} // namespace ledger
