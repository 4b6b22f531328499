#pragma once
// The common way every sheet is printed: positions in whole millimetres
// moved by the copy origin and the print offsets, texts, numbers and
// "#,###" amounts, right alignment at an edge, form pictures and ruled
// lines, over a platform::Printer. A sheet is a plain function over a
// SheetWriter; printSheet runs one as one print job.

#include "platform/printer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace printing {

class SheetWriter {
public:
    // Offsets and copy origin start at 0: every print action starts clean.
    explicit SheetWriter(platform::Printer& printer) : printer_(printer) {}

    void setFontSize(float points) { printer_.setFontSize(points); }
    // The print offsets, whole millimetres added to every positioned item.
    void setOffsets(int x, int y);
    void setOffsetX(int x);
    void setOffsetY(int y);
    int offsetX() const { return offsetX_; }
    int offsetY() const { return offsetY_; }
    // The origin of the statement copy being drawn (0, 0 elsewhere).
    void setCopyOrigin(int x, int y);

    // A text at (x, y) moved by the copy origin and the offsets; an empty
    // text prints nothing.
    void text(int x, int y, const std::string& s);
    // A whole number as a number: a blank or "-", the digits, a blank.
    void number(int x, int y, std::int64_t n);
    // An amount in "#,###", left-aligned; 0 prints nothing.
    void amount(int x, int y, std::int64_t yen);
    // An amount ending exactly at an edge that the copy origin and the
    // offset move (the statement).
    void amountRight(int edge, int y, std::int64_t yen);
    // An amount ending exactly at an edge fixed on the sheet, whatever the
    // x offset (the sheets over form pictures); its y takes the offset.
    void amountRightFixedEdge(int edge, int y, std::int64_t yen);
    // A form picture filling its rectangle; no origin or offset moves it.
    void picture(const std::string& name, int x, int y, int width, int height);
    // A ruled line at copy-relative positions in the current line width
    // (printer dots): the copy origin places it, no offset moves it.
    void rule(int x1, int y1, int x2, int y2);
    void setLineWidth(int dots) { printer_.setLineWidth(dots); }

    // The position an item at (x, y) lands on, as 16-bit sums; a sum out of
    // range is a PrintError.
    int placeX(int x) const;
    int placeY(int y) const;

    platform::Printer& printer() { return printer_; }

private:
    platform::Printer& printer_;
    int offsetX_ = 0;
    int offsetY_ = 0;
    int originX_ = 0;
    int originY_ = 0;
};

// "1" → " 1 ", "-3" → "-3 ": how a whole number prints as a number.
std::string numberText(std::int64_t n);

// The typeface every sheet is printed in.
inline constexpr const char* kSheetTypeface = "MS 明朝";

// One print action: a fresh writer in the sheets' typeface, the sheet drawn,
// the document ended. A failure anywhere discards the job and shows a
// warning titled with the action's caption that names the cause; false then.
bool printSheet(platform::Printer& printer, const std::string& caption,
                const std::function<void(SheetWriter&)>& sheet);
// The same job without the warning, for a run that reports its failures
// together at its end: the cause of a failure, or nothing.
std::optional<std::string> tryPrintSheet(platform::Printer& printer,
                                         const std::function<void(SheetWriter&)>& sheet);

} // namespace printing
