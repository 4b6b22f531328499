#include "printing/pictures/formkit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPen>

#include <algorithm>

namespace printing::kit
{

namespace
{

// Texts are laid out with a large reference font and scaled down to their
// size, so that the painter's millimetre space never meets the device's
// idea of a point.
constexpr double kReferencePx = 100.0;

const QFont& referenceFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("IPAMincho"));
        f.setPixelSize(int(kReferencePx));
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setStyleStrategy(QFont::PreferOutline);
        return f;
    }();
    return font;
}

const QFontMetricsF& referenceMetrics()
{
    static const QFontMetricsF metrics(referenceFont());
    return metrics;
}

// How far a caption keeps from its cell's edges, which are the middles of
// rules: across, a little more than half a rule; down, the same less what
// the em box leaves above a glyph, as the glyphs of the forms' typeface
// reach its very top.
constexpr double kPad = 0.4;
constexpr double kPadY = 0.3;

QPen pen(double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen p(Qt::black, width, style, Qt::FlatCap, Qt::MiterJoin);
    if (style == Qt::CustomDashLine)
        p.setDashPattern({1.0 / width, 0.8 / width}); // 1 mm dashes, 0.8 mm gaps
    return p;
}

} // namespace

double emMm(double sizePt)
{
    return sizePt * 25.4 / 72.0;
}

double textWidthMm(const QString& text, double sizePt)
{
    return referenceMetrics().horizontalAdvance(text) * emMm(sizePt) / kReferencePx;
}

void rule(QPainter& p, double x1, double y1, double x2, double y2, double width)
{
    p.setPen(pen(width));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void dashedRule(QPainter& p, double x1, double y1, double x2, double y2, double width)
{
    p.setPen(pen(width, Qt::CustomDashLine));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void box(QPainter& p, const QRectF& r, double width)
{
    p.setPen(pen(width));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void shade(QPainter& p, const QRectF& r)
{
    p.fillRect(r, QColor(232, 232, 232));
}

void strike(QPainter& p, const QRectF& r)
{
    rule(p, r.left(), r.bottom(), r.right(), r.top());
}

void text(QPainter& p, double x, double y, const QString& s, double sizePt)
{
    const double scale = emMm(sizePt) / kReferencePx;
    p.save();
    p.translate(x, y);
    p.scale(scale, scale);
    p.setFont(referenceFont());
    p.setPen(Qt::black);
    // The em box's top is the ascent above the baseline.
    const QFontMetricsF& m = referenceMetrics();
    const double top = (kReferencePx - (m.ascent() + m.descent())) / 2;
    p.drawText(QPointF(0, top + m.ascent()), s);
    p.restore();
}

void textRight(QPainter& p, double xRight, double y, const QString& s, double sizePt)
{
    text(p, xRight - textWidthMm(s, sizePt), y, s, sizePt);
}

void caption(QPainter& p, const QRectF& cell, const QString& s, double sizePt, Qt::Alignment align)
{
    const QStringList lines = s.split(QLatin1Char('\n'));
    constexpr double kLeading = 1.15;
    double size = sizePt;
    for (const QString& line : lines) {
        const double w = textWidthMm(line, size);
        if (w > cell.width() - 2 * kPad)
            size *= (cell.width() - 2 * kPad) / w;
    }
    const double blockEms = (lines.size() - 1) * kLeading + 1.0;
    if (emMm(size) * blockEms > cell.height() - 2 * kPadY)
        size = (cell.height() - 2 * kPadY) / blockEms / (25.4 / 72.0);
    const double em = emMm(size);
    double y;
    if (align & Qt::AlignTop)
        y = cell.top() + kPadY;
    else if (align & Qt::AlignBottom)
        y = cell.bottom() - kPadY - em * blockEms;
    else
        y = cell.center().y() - em * blockEms / 2;
    for (const QString& line : lines) {
        const double w = textWidthMm(line, size);
        double x;
        if (align & Qt::AlignLeft)
            x = cell.left() + kPad;
        else if (align & Qt::AlignRight)
            x = cell.right() - kPad - w;
        else
            x = cell.center().x() - w / 2;
        text(p, x, y, line, size);
        y += em * kLeading;
    }
}

void verticalCaption(QPainter& p, const QRectF& cell, const QString& s, double sizePt)
{
    const int n = int(s.size());
    if (n == 0)
        return;
    const double height = cell.height() - 2 * kPadY;
    double em = emMm(sizePt);
    if (em * n > height)
        em = height / n;
    const double size = em / (25.4 / 72.0);
    const double step = n > 1 ? std::min((height - em) / (n - 1), 1.5 * em) : 0.0;
    double y = cell.center().y() - (step * (n - 1) + em) / 2;
    for (const QChar c : s) {
        const QString one(c);
        text(p, cell.center().x() - textWidthMm(one, size) / 2, y, one, size);
        y += step;
    }
}

void circled(QPainter& p, QPointF centre, double diameter, const QString& inside)
{
    p.setPen(pen(0.15));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, diameter / 2, diameter / 2);
    // Two digits are squeezed a little more than one letter, and a
    // full-width character, whose corners reach out to the ring, more still.
    const bool wide = textWidthMm(inside, 10) > 0.75 * emMm(10);
    const double share = inside.size() > 1 ? 0.55 : wide ? 0.6 : 0.72;
    const double size = share * diameter / (25.4 / 72.0);
    const double w = textWidthMm(inside, size);
    text(p, centre.x() - w / 2, centre.y() - emMm(size) / 2, inside, size);
}

} // namespace printing::kit
