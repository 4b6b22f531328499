#include "printing/sheetwriter.h"

#include "platform/core/files.h"
#include "platform/core/host.h"
#include "records/amounts.h"
#include "records/listing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace printing
{

namespace
{
// Positions are signed 16-bit sums, each addition checked.
int add16(int a, int b)
{
    const long sum = static_cast<long>(a) + b;
    if (sum < INT16_MIN || sum > INT16_MAX)
        throw platform::PrintError("印刷位置が範囲を超えました。");
    return static_cast<int>(sum);
}

int check16(int v)
{
    return add16(v, 0);
}

// The start of the character that holds byte `at` (UTF-8), or the end.
std::size_t characterStart(const std::string& s, std::size_t at)
{
    if (at >= s.size())
        return s.size();
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// The end of the character that starts at `at`.
std::size_t characterEnd(const std::string& s, std::size_t at)
{
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
        ++at;
    return std::min(at, s.size());
}

// The first character boundary at or after byte `at`, or the end.
std::size_t boundaryFrom(const std::string& s, std::size_t at)
{
    const std::size_t start = characterStart(s, at);
    return start < at ? characterEnd(s, start) : start;
}

// The longest prefix, cut at a character, for which `fits` holds, given
// that it holds for the prefix of `fitting` bytes and not for the one of
// `tooLong`: a binary search, since a prefix fits whenever a longer one does.
template <class Fits>
std::size_t longestFitting(const std::string& s, std::size_t fitting, std::size_t tooLong,
                           const Fits& fits)
{
    for (;;) {
        std::size_t middle = characterStart(s, fitting + (tooLong - fitting) / 2);
        if (middle <= fitting)
            middle = characterEnd(s, fitting);
        if (middle >= tooLong)
            return fitting;
        (fits(middle) ? fitting : tooLong) = middle;
    }
}

// Texts up to this many bytes are measured whole at once: nearly every
// text, which then costs one measure.
constexpr std::size_t kFirstProbe = 256;
} // namespace

FittedText fitText(const std::string& text, float points, double room,
                   const std::function<double(const std::string&)>& extent)
{
    // A text reaches further in proportion to its size and its stretch: the
    // design metrics are not hinted.
    const auto reach = [&](double natural, float pt, int stretch) {
        return natural * pt / points * stretch / 100.0;
    };
    const float pt = std::min(points, kSmallestPoints);
    const auto fitsCut = [&](std::size_t bytes) {
        return reach(extent(text.substr(0, bytes)), pt, kNarrowestStretch) <= room;
    };
    // A measure costs as much as the text is long, and a record may hold a
    // text of any length: prefixes twice as long each time, until one does
    // not fit even at the smallest size and the narrowest. As the extent
    // grows with the text, the whole text then fits at no size and is cut
    // within that prefix, never measured whole.
    std::size_t fitting = 0;
    std::optional<double> whole;
    for (std::size_t target = kFirstProbe; !whole; target *= 2) {
        const std::size_t probe = boundaryFrom(text, target);
        const double natural = extent(text.substr(0, probe));
        if (probe == text.size()) {
            whole = natural;
        } else if (reach(natural, pt, kNarrowestStretch) <= room) {
            fitting = probe;
        } else if (natural >= 0) {
            return {text.substr(0, longestFitting(text, fitting, probe, fitsCut)), pt,
                    kNarrowestStretch, true};
        } else {
            whole = extent(text);
        }
    }
    if (reach(*whole, points, 100) <= room)
        return {text, points, 100, false};
    if (room > 0) {
        int stretch = static_cast<int>(std::floor(100.0 * room / reach(*whole, points, 100)));
        while (stretch >= kNarrowestStretch && reach(*whole, points, stretch) > room)
            --stretch;
        if (stretch >= kNarrowestStretch)
            return {text, points, stretch, false};
        // Tenths of a point: the largest size that fits at the narrowest.
        int tenths = static_cast<int>(
            std::floor(points * 10 * room / reach(*whole, points, kNarrowestStretch)));
        while (tenths >= kSmallestPoints * 10 &&
               reach(*whole, tenths / 10.0f, kNarrowestStretch) > room)
            --tenths;
        if (tenths >= kSmallestPoints * 10)
            return {text, tenths / 10.0f, kNarrowestStretch, false};
    }
    const std::size_t cut = reach(*whole, pt, kNarrowestStretch) <= room
                                ? text.size()
                                : longestFitting(text, fitting, text.size(), fitsCut);
    return {text.substr(0, cut), pt, kNarrowestStretch, true};
}

void SheetWriter::setOffsets(int x, int y)
{
    setOffsetX(x);
    setOffsetY(y);
}
void SheetWriter::setOffsetX(int x)
{
    offsetX_ = check16(x);
}
void SheetWriter::setOffsetY(int y)
{
    offsetY_ = check16(y);
}

void SheetWriter::setCopyOrigin(int x, int y)
{
    originX_ = check16(x);
    originY_ = check16(y);
}

int SheetWriter::placeX(int x) const
{
    return add16(add16(originX_, x), offsetX_);
}
int SheetWriter::placeY(int y) const
{
    return add16(add16(originY_, y), offsetY_);
}

void SheetWriter::text(int x, int y, const std::string& s)
{
    const int px = placeX(x);
    const int py = placeY(y);
    if (!s.empty())
        printer_.printText(static_cast<float>(px), static_cast<float>(py), s);
}

void SheetWriter::mark(int x, int y, const std::string& s)
{
    const int px = placeX(x);
    const int py = placeY(y);
    if (!s.empty())
        printer_.printDataText(static_cast<float>(px), static_cast<float>(py), s);
}

std::string numberText(std::int64_t n)
{
    // to_string already gives a negative number its minus sign.
    std::string text = n < 0 ? std::string() : std::string(" ");
    return text.append(std::to_string(n)).append(" ");
}

void SheetWriter::number(int x, int y, std::int64_t n)
{
    text(x, y, numberText(n));
}

namespace
{
// No box to keep inside: the item prints as given.
const Cell kUnbounded{-std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::infinity(), ""};
} // namespace

void SheetWriter::amount(int x, int y, std::int64_t yen)
{
    amount(x, y, yen, kUnbounded);
}

void SheetWriter::amountRight(int edge, int y, std::int64_t yen)
{
    amountRight(edge, y, yen, kUnbounded);
}

void SheetWriter::amountRightFixedEdge(int edge, int y, std::int64_t yen)
{
    amountRightFixedEdge(edge, y, yen, kUnbounded);
}

void SheetWriter::fitted(double x, int y, const std::string& s, double left, double right,
                         bool rightAligned, const std::string& item)
{
    if (s.empty())
        return;
    const float points = points_;
    // Measured at the natural width whatever the last text left.
    printer_.setStretch(100);
    // A text starting at x reaches as far as its ink; one ending at x
    // reaches back to where its ink begins. Glyphs are placed one after the
    // other, never moved by the next, so neither shrinks as the text grows
    // (a right-aligned text is an amount, ink in every character).
    const double room = rightAligned ? x - (left + kCellClearance) : right - kCellClearance - x;
    const FittedText fit = fitText(s, points, room, [&](const std::string& t) {
        const platform::Printer::Ink ink = printer_.textInk(t);
        return static_cast<double>(rightAligned ? printer_.textWidth(t) - ink.left : ink.right);
    });
    // The statement prints each item in four copies; the warning names it once.
    if (fit.cut && std::find(cuts_.begin(), cuts_.end(), item) == cuts_.end())
        cuts_.push_back(item);
    if (fit.text.empty())
        return;
    const bool fittedDown = fit.points != points || fit.stretch != 100;
    float top = static_cast<float>(y);
    if (fittedDown) {
        // A smaller text stands on the same baseline.
        const float ascent = printer_.textAscent();
        printer_.setFontSize(fit.points);
        top += ascent - printer_.textAscent();
        printer_.setStretch(fit.stretch);
    }
    // Single precision and unrounded, so a right-aligned text ends exactly
    // at its edge.
    const float px =
        rightAligned ? static_cast<float>(x) - printer_.textWidth(fit.text) : static_cast<float>(x);
    printer_.printDataText(px, top, fit.text);
    if (fittedDown) {
        printer_.setStretch(100);
        printer_.setFontSize(points);
    }
}

void SheetWriter::text(int x, int y, const std::string& s, const Cell& cell)
{
    const int px = placeX(x);
    const int py = placeY(y);
    const int moved = px - x;
    fitted(px, py, s, cell.left + moved, cell.right + moved, false, cell.item);
}

void SheetWriter::number(int x, int y, std::int64_t n, const Cell& cell)
{
    text(x, y, numberText(n), cell);
}

void SheetWriter::amount(int x, int y, std::int64_t yen, const Cell& cell)
{
    text(x, y, records::formatAmount(yen), cell);
}

void SheetWriter::amountRight(int edge, int y, std::int64_t yen, const Cell& cell)
{
    const int px = placeX(edge);
    const int py = placeY(y);
    const int moved = px - edge;
    fitted(px, py, records::formatAmount(yen), cell.left + moved, cell.right + moved, true,
           cell.item);
}

void SheetWriter::amountRightFixedEdge(int edge, int y, std::int64_t yen, const Cell& cell)
{
    const int px = check16(edge);
    const int py = placeY(y);
    fitted(px, py, records::formatAmount(yen), cell.left, cell.right, true, cell.item);
}

void SheetWriter::picture(const std::string& name, int x, int y, int width, int height)
{
    printer_.picture(name, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                     static_cast<float>(height));
}

void SheetWriter::rule(int x1, int y1, int x2, int y2)
{
    printer_.line(static_cast<float>(add16(originX_, x1)), static_cast<float>(add16(originY_, y1)),
                  static_cast<float>(add16(originX_, x2)), static_cast<float>(add16(originY_, y2)));
}

std::string SheetJob::title() const
{
    if (company <= 0)
        return sheet;
    return sheet + " " + std::to_string(company) + "-" + std::to_string(employee);
}

SheetOutcome tryPrintSheet(platform::Printer& printer, const SheetJob& job,
                           const std::function<void(SheetWriter&)>& sheet)
{
    SheetOutcome outcome;
    try {
        SheetWriter writer(printer);
        printer.setJobTitle(job.title());
        printer.setFontName(kSheetTypeface);
        printer.setStretch(100);
        sheet(writer);
        // Noted before the job goes: once the printer has it, nothing may
        // fail and call it not printed.
        std::vector<std::string> cut = writer.cutItems();
        printer.endDocument();
        outcome.cutItems = std::move(cut);
    } catch (const std::exception& e) {
        outcome.printerLost = dynamic_cast<const platform::PrinterLost*>(&e) != nullptr;
        outcome.mayHavePrinted = dynamic_cast<const platform::JobMayPrint*>(&e) != nullptr;
        // The half-drawn page is thrown away, never left for the next job.
        try {
            printer.abortDocument();
        } catch (const std::exception&) {
        }
        // A printer's failure is told in its own words; anything else (no
        // memory left for a huge text) is described.
        outcome.failure = dynamic_cast<const platform::PrintError*>(&e)
                              ? std::string(e.what())
                              : platform::failureDescription(e);
    }
    return outcome;
}

std::string cutItemsMessage(const std::string& sheet, const std::vector<std::string>& items)
{
    return "次の項目は欄に収まらないため、入るところまでを印刷しました。\n" + sheet + ": " +
           records::listed(items);
}

bool printSheet(platform::Printer& printer, const std::string& caption, const SheetJob& job,
                const std::function<void(SheetWriter&)>& sheet)
{
    const SheetOutcome outcome = tryPrintSheet(printer, job, sheet);
    if (outcome.failure)
        platform::warning((outcome.mayHavePrinted ? "印刷できたかどうか分かりません。\n"
                                                  : "印刷できませんでした。\n") +
                              *outcome.failure,
                          caption);
    else if (!outcome.cutItems.empty())
        platform::warning(cutItemsMessage(job.sheet, outcome.cutItems), caption);
    return !outcome.failure;
}

} // namespace printing
