#pragma once
// Whether a printer can put a job's page on paper: a printer prints only
// inside its margins, and a sheet placed from the corner of that printable
// area loses whatever reaches beyond it. A data text must print whole; a
// form may lose a hair at an edge (the half width of a frame) and stay
// legible; anything more and the sheet is not sent at all.

#include "platform/printers.h"

#include <optional>
#include <string>
#include <vector>

namespace platform
{

// How far the ink of a form item may reach beyond the printable area.
inline constexpr double kFormLossAllowedMm = 1.0;

// A rectangle on the sheet by its edges, in mm.
struct InkBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Where an item puts ink on the sheet, nothing for an item that inks
// nothing (a text of blanks): a text's glyphs, narrowed from its start,
// around its baseline; a rule with its width and square caps; what a form
// picture draws, scaled into its rectangle.
std::optional<InkBox> inkOf(const PagePrinter::Item& item);

// The failure of a job that the printer named `printer` cannot put on
// paper within `margins`: its first data text whose ink lies outside the
// printable area at all, or its first form item whose ink reaches more
// than kFormLossAllowedMm beyond an edge. Nothing when the page fits.
std::optional<PrintError> printableAreaFailure(const std::vector<PagePrinter::Item>& items,
                                               const PrintableMargins& margins,
                                               const std::string& printer);

} // namespace platform
