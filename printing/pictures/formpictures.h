#pragma once
// The three paper forms that the ledger and declaration sheets print into,
// drawn by our own code in each form's millimetre space.

#include "printing/pictures/formnames.h"

#include <QPainter>

namespace printing
{

// Each painter draws its form over the rectangle the sheet paints it into:
// 296 × 209 mm (ledger, dependants declaration), 291 × 208 mm (insurance
// and spouse declaration). Nothing lies beyond x 283 or y 200, inside a
// printer's margin.
void paintLedgerForm(QPainter& p);
void paintDependantsForm(QPainter& p);
void paintInsuranceForm(QPainter& p);

} // namespace printing
