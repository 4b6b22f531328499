#pragma once
// What a sheet's recorded job printed, with the ink of each text on the
// sheet, and the boxes of a paper form it must land in.

#include "platform/printers.h"
#include "tests/printing/recorded.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A box of a form by its caption, in sheet millimetres.
struct FormBox {
    std::string caption;
    double left, top, right, bottom;
};

struct PrintedText {
    std::string text;
    double points = 0, x = 0, y = 0;
    QRectF ink; // where the glyphs' ink lies on the sheet
};

// The ink of a text printed with its top-left at (x, y): the glyphs' tight
// bounds in IPA Mincho (leading and trailing blanks carry none), from their
// top down to the baseline the printers draw on. A comma's tail below the
// baseline may touch the rule under its box, as on any printed form.
inline QRectF inkOf(const std::string& text, double points, double x, double y)
{
    QFont font(QStringLiteral("IPAMincho"));
    font.setPixelSize(1000);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    const QString all = QString::fromStdString(text);
    qsizetype lead = 0;
    while (lead < all.size() && all[lead].isSpace())
        ++lead;
    const QString body = all.mid(lead).trimmed();
    const double scale = points * 25.4 / 72.0 / 1000.0;
    const double ascent = platform::textAscentMm("MS 明朝", points);
    if (body.isEmpty())
        return QRectF(x, y, 0, 0);
    const QRectF tight = metrics.tightBoundingRect(body);
    const double left = x + (metrics.horizontalAdvance(all.left(lead)) + tight.left()) * scale;
    const double top = y + ascent + tight.top() * scale;
    return QRectF(left, top, tight.width() * scale, y + ascent - top);
}

inline std::vector<PrintedText> printedTexts(const std::vector<std::string>& lines)
{
    std::vector<PrintedText> out;
    double points = 0;
    for (const auto& l : lines) {
        if (l.rfind("font ", 0) == 0) {
            points = std::stod(l.substr(l.rfind(' ') + 1));
            continue;
        }
        TextLine t;
        if (!parseText(l, t))
            continue;
        out.push_back({t.text, points, t.x, t.y, inkOf(t.text, points, t.x, t.y)});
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
template <typename Writer>
void printPdfToLookAt(const std::function<void(Writer&)>& sheet, const char* caption,
                      bool (*print)(platform::Printer&, const std::string&,
                                    const std::function<void(Writer&)>&))
{
    if (const char* dir = std::getenv("RAKUMORE_PICTURE_DIR")) {
        platform::PdfPrinter pdf(dir);
        print(pdf, caption, sheet);
    }
}

} // namespace testing_support
