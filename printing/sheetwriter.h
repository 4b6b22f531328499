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
#include <vector>

namespace printing
{

// The box of the form a printed item must stay inside: its left and right
// bound, in the coordinates of the item's own position, so that whatever
// moves the item (the copy origin, the offsets) moves its cell alike; and
// the item's name, for the warning when it cannot be printed whole.
struct Cell {
    double left = 0, right = 0;
    std::string item;
};

// How a text is made to fit its room: the same text at the given size when
// it fits; else narrower, to no less than 50 %; else smaller too, to no
// less than 6 pt; else cut at a character so that it fits at 6 pt and 50 %.
struct FittedText {
    std::string text;
    float points = 0;
    int stretch = 100; // percent of the natural width
    bool cut = false;
};
inline constexpr int kNarrowestStretch = 50;
inline constexpr float kSmallestPoints = 6;
// `extent` measures how far a text reaches from its anchor at `points` and
// its natural width; the text is fitted to reach no further than `room`.
// The extent must not shrink as characters are added at the end: the cut
// is found by halving, and a text of any length takes a few dozen measures
// of prefixes no longer than a few hundred bytes or twice what fits.
FittedText fitText(const std::string& text, float points, double room,
                   const std::function<double(const std::string&)>& extent);

// How far a printed text's ink keeps from the bounds of its cell (a
// frame's half width), in mm.
inline constexpr double kCellClearance = 0.3;

class SheetWriter
{
  public:
    // Offsets and copy origin start at 0: every print action starts clean.
    explicit SheetWriter(platform::Printer& printer) : printer_(printer) {}

    void setFontSize(float points)
    {
        points_ = points;
        printer_.setFontSize(points);
    }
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

    // The same items kept inside their cell of the form: printed exactly as
    // above when they fit, else fitted (fitText) on the same start, or the
    // same right edge, and the same baseline. They are the sheet's data, and
    // reach the printer as such (Printer::printDataText).
    void text(int x, int y, const std::string& s, const Cell& cell);
    void number(int x, int y, std::int64_t n, const Cell& cell);
    void amount(int x, int y, std::int64_t yen, const Cell& cell);
    void amountRight(int edge, int y, std::int64_t yen, const Cell& cell);
    void amountRightFixedEdge(int edge, int y, std::int64_t yen, const Cell& cell);
    // A mark that says something of the data (a 〇 on a choice, a word
    // struck out): placed as text(x, y, s) and printed as given, but data
    // for the printer, which must put all of it on paper.
    void mark(int x, int y, const std::string& s);
    // The items that had to be cut to fit, by name, each once, in the order
    // of their first cut.
    const std::vector<std::string>& cutItems() const { return cuts_; }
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
    // Prints s with its start (or, right-aligned, its end) at x, kept
    // between the placed bounds.
    void fitted(double x, int y, const std::string& s, double left, double right, bool rightAligned,
                const std::string& item);

    platform::Printer& printer_;
    float points_ = 9;
    std::vector<std::string> cuts_;
    int offsetX_ = 0;
    int offsetY_ = 0;
    int originX_ = 0;
    int originY_ = 0;
};

// "1" → " 1 ", "-3" → "-3 ": how a whole number prints as a number.
std::string numberText(std::int64_t n);

// The typeface every sheet is printed in.
inline constexpr const char* kSheetTypeface = "MS 明朝";

// A print job as a clerk finds it among the PDF files or on a print queue:
// the sheet's name and, for an employee's sheet, his keys ("源泉徴収票 12-1").
struct SheetJob {
    std::string sheet;
    int company = 0, employee = 0; // 0: the blank form, no one's
    std::string title() const;
};

// What became of one job: the cause of a failure (the job then discarded),
// or the items that printed cut.
struct SheetOutcome {
    std::optional<std::string> failure;
    // The failure leaves the printer unable to print anything more in this
    // action (its print server does not answer).
    bool printerLost = false;
    // ...after the job had gone out to it whole: it may still print.
    bool mayHavePrinted = false;
    std::vector<std::string> cutItems;
};

// One print action: a fresh writer in the sheets' typeface, the sheet drawn,
// the document ended. A failure anywhere discards the job and shows a
// warning titled with the action's caption that names the cause; false then.
// A job that had to cut an item still prints and ends with a warning that
// names the sheet and the items.
bool printSheet(platform::Printer& printer, const std::string& caption, const SheetJob& job,
                const std::function<void(SheetWriter&)>& sheet);
// The same job without the warnings, for a run that reports together at
// its end.
SheetOutcome tryPrintSheet(platform::Printer& printer, const SheetJob& job,
                           const std::function<void(SheetWriter&)>& sheet);
// "次の項目は…\n源泉徴収簿: 氏名、住所(上段)": the warning for cut items.
std::string cutItemsMessage(const std::string& sheet, const std::vector<std::string>& items);

} // namespace printing
