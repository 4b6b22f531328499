#pragma once
// What a sheet's recorded job printed, with the ink of each text on the
// sheet, and the boxes of a paper form it must land in.

#include "platform/printers.h"
#include "tests/printing/recorded.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace testing_support
{

// A box of a form by its caption, in sheet millimetres.
struct FormBox {
    std::string caption;
    double left, top, right, bottom;
};

struct PrintedText {
    std::string text;
    double points = 0, x = 0, y = 0;
    int stretch = 100; // percent of the natural width
    QRectF ink;        // where the glyphs' ink lies on the sheet
};

// The ink of a text printed with its top-left at (x, y): the glyphs' own
// bounds in IPA Mincho laid at their design advances, as the printers lay
// them (leading and trailing blanks carry none), from their top down to the
// baseline the printers draw on; a comma's tail below the baseline is left
// to ink_test.cpp, which keeps it off the rule under its box as well. A
// narrowed text is squeezed from its start.
inline QRectF inkOf(const std::string& text, double points, double x, double y, int stretch = 100)
{
    static const QRawFont font = [] {
        QRawFont f = QRawFont::fromFont(QFont(QStringLiteral("IPAMincho")));
        f.setPixelSize(1000);
        return f;
    }();
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromStdString(text));
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    const double scale = points * 25.4 / 72.0 / 1000.0;
    const double baseline = y + platform::textAscentMm("MS 明朝", points);
    double pen = 0;
    QRectF ink;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QRectF box = font.boundingRect(glyphs[i]);
        if (!box.isEmpty())
            ink = ink.united(box.translated(pen, 0));
        pen += advances[i].x();
    }
    if (ink.isEmpty())
        return QRectF(x, y, 0, 0);
    const double squeeze = stretch / 100.0;
    const double top = baseline + ink.top() * scale;
    return QRectF(x + ink.left() * scale * squeeze, top, ink.width() * scale * squeeze,
                  baseline - top);
}

inline std::vector<PrintedText> printedTexts(const std::vector<std::string>& lines)
{
    std::vector<PrintedText> out;
    double points = 0;
    int stretch = 100;
    for (const auto& l : lines) {
        if (l.rfind("font ", 0) == 0) {
            points = std::stod(l.substr(l.rfind(' ') + 1));
            continue;
        }
        if (l.rfind("stretch ", 0) == 0) {
            stretch = std::stoi(l.substr(8));
            continue;
        }
        TextLine t;
        if (!parseText(l, t))
            continue;
        out.push_back(
            {t.text, points, t.x, t.y, stretch, inkOf(t.text, points, t.x, t.y, stretch)});
        stretch = 100; // the recorder names the stretch before every narrowed text
    }
    return out;
}

inline bool inside(const QRectF& ink, const FormBox& b)
{
    constexpr double kSlack = 0.02; // the recorder's two decimals
    return ink.left() >= b.left - kSlack && ink.right() <= b.right + kSlack &&
           ink.top() >= b.top - kSlack && ink.bottom() <= b.bottom + kSlack;
}

// RAKUMORE_PICTURE_DIR=folder also prints the sheet as a PDF file there,
// to look at.
template <typename Writer, typename Job>
void printPdfToLookAt(const std::function<void(Writer&)>& sheet, const char* caption,
                      bool (*print)(platform::Printer&, const std::string&, const Job&,
                                    const std::function<void(Writer&)>&))
{
    if (const char* dir = std::getenv("RAKUMORE_PICTURE_DIR")) {
        platform::PdfPrinter pdf(dir);
        print(pdf, caption, Job{caption}, sheet);
    }
}

} // namespace testing_support
