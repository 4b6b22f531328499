// The ledger's row tools: the calculation hand-offs, copy forward, row
// clears, zeroing, the pay-day presets and the payslip buttons.

#include "ledger/form2.h"
#include "ledger/form2_names.h"

namespace ledger
{

void Form2::connectRowTools() {}

} // namespace ledger
