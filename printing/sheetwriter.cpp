#include "printing/sheetwriter.h"

#include "platform/host.h"
#include "records/amounts.h"

namespace printing {

namespace {
// Positions are signed 16-bit sums, each addition checked.
int add16(int a, int b)
{
    const long sum = static_cast<long>(a) + b;
    if (sum < INT16_MIN || sum > INT16_MAX)
        throw platform::PrintError("印刷位置が範囲を超えました。");
    return static_cast<int>(sum);
}

int check16(int v) { return add16(v, 0); }
} // namespace

void SheetWriter::setOffsets(int x, int y)
{
    setOffsetX(x);
    setOffsetY(y);
}
void SheetWriter::setOffsetX(int x) { offsetX_ = check16(x); }
void SheetWriter::setOffsetY(int y) { offsetY_ = check16(y); }

void SheetWriter::setCopyOrigin(int x, int y)
{
    originX_ = check16(x);
    originY_ = check16(y);
}

int SheetWriter::placeX(int x) const { return add16(add16(originX_, x), offsetX_); }
int SheetWriter::placeY(int y) const { return add16(add16(originY_, y), offsetY_); }

void SheetWriter::text(int x, int y, const std::string& s)
{
    const int px = placeX(x);
    const int py = placeY(y);
    if (!s.empty())
        printer_.printText(static_cast<float>(px), static_cast<float>(py), s);
}

std::string numberText(std::int64_t n)
{
    // to_string already gives a negative number its minus sign.
    std::string text = n < 0 ? std::string() : std::string(" ");
    return text.append(std::to_string(n)).append(" ");
}

void SheetWriter::number(int x, int y, std::int64_t n) { text(x, y, numberText(n)); }

void SheetWriter::amount(int x, int y, std::int64_t yen) { text(x, y, records::formatAmount(yen)); }

void SheetWriter::amountRight(int edge, int y, std::int64_t yen)
{
    const int px = placeX(edge);
    const int py = placeY(y);
    const std::string s = records::formatAmount(yen);
    if (s.empty())
        return;
    // Single precision and unrounded, so the text ends exactly at the edge.
    const float x = static_cast<float>(px) - printer_.textWidth(s);
    printer_.printText(x, static_cast<float>(py), s);
}

void SheetWriter::amountRightFixedEdge(int edge, int y, std::int64_t yen)
{
    const int px = check16(edge);
    const int py = placeY(y);
    const std::string s = records::formatAmount(yen);
    if (s.empty())
        return;
    const float x = static_cast<float>(px) - printer_.textWidth(s);
    printer_.printText(x, static_cast<float>(py), s);
}

void SheetWriter::picture(const std::string& name, int x, int y, int width, int height)
{
    printer_.picture(name, static_cast<float>(x), static_cast<float>(y),
                     static_cast<float>(width), static_cast<float>(height));
}

void SheetWriter::rule(int x1, int y1, int x2, int y2)
{
    printer_.line(static_cast<float>(add16(originX_, x1)), static_cast<float>(add16(originY_, y1)),
                  static_cast<float>(add16(originX_, x2)), static_cast<float>(add16(originY_, y2)));
}

std::optional<std::string> tryPrintSheet(platform::Printer& printer,
                                         const std::function<void(SheetWriter&)>& sheet)
{
    try {
        SheetWriter writer(printer);
        printer.setFontName(kSheetTypeface);
        sheet(writer);
        printer.endDocument();
        return std::nullopt;
    } catch (const std::exception& e) {
        // The half-drawn page is thrown away, never left for the next job.
        try {
            printer.abortDocument();
        } catch (const std::exception&) {
        }
        return std::string(e.what());
    }
}

bool printSheet(platform::Printer& printer, const std::string& caption,
                const std::function<void(SheetWriter&)>& sheet)
{
    const auto failure = tryPrintSheet(printer, sheet);
    if (failure)
        platform::warning(std::string("印刷できませんでした。\n").append(*failure), caption);
    return !failure;
}

} // namespace printing
