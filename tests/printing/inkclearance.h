#pragma once
// The ink a printed sheet lays on paper, glyph by glyph and rule by rule,
// in sheet millimetres, and whether a text keeps clear of the rules around
// it. Texts are the glyph outlines the printers draw (IPA Mincho at its
// design advances, narrowed from the start, on the baseline below the
// given top), not the boxes their advances span; rules are their strokes
// with width and caps. A form picture is painted through a paint engine
// that keeps each stroke and each caption apart.

#include "platform/enginedevice.h"
#include "platform/formpictures.h"
#include "platform/printers.h"
#include "tests/printing/recorded.h"
#include "tests/printing/sheetboxes.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTextItem>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support
{

// How much white paper a text keeps from a rule's ink: two dots of a
// 300 dpi printer, the coarsest the sheets are made for. A printer that
// inks every dot a shape touches widens the rule and the glyph by up to a
// dot each, and any gap of two dots still holds one whole white dot: the
// text never touches its rule on paper.
inline constexpr double kInkClearanceMm = 2 * platform::kMillimetresPerDot;

// The ink of one text (a sheet's text glyph by glyph; a form picture's
// caption whole), with what to call it in a failure.
struct TextInk {
    std::string text;  // the glyph's character, or the caption
    std::string word;  // the text it belongs to
    std::string whole; // that text and where it stands
    QPainterPath outline;
    QRectF box;
    bool data = false;
};

// The ink of a rule (or a frame, a circle, a struck line).
struct RuleInk {
    std::string what;
    QPainterPath area;
    QRectF box;
};

inline std::string mmText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

inline std::string boxText(const QRectF& r)
{
    return mmText(r.left()) + ".." + mmText(r.right()) + " x " + mmText(r.top()) + ".." +
           mmText(r.bottom());
}

// The glyphs of a text the sheet printed, each as the printers draw it.
inline std::vector<TextInk> glyphInks(const PrintedText& t, bool data = false)
{
    static const QRawFont font = [] {
        QRawFont f = QRawFont::fromFont(QFont(QStringLiteral("IPAMincho")));
        f.setPixelSize(1000);
        return f;
    }();
    const QString text = QString::fromStdString(t.text);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    const double scale = t.points * 25.4 / 72.0 / 1000.0;
    const double squeeze = t.stretch / 100.0;
    const double baseline = t.y + platform::textAscentMm("MS 明朝", t.points);
    const std::string whole =
        "\"" + t.text + "\" at " + mmText(t.x) + ", " + mmText(t.y) + " (" + mmText(t.points) +
        " pt" + (t.stretch != 100 ? ", " + std::to_string(t.stretch) + " %" : "") + ")";
    std::vector<TextInk> out;
    double pen = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        QTransform place;
        place.translate(t.x + pen * scale * squeeze, baseline);
        place.scale(scale * squeeze, scale);
        const QPainterPath outline = place.map(font.pathForGlyph(glyphs[i]));
        if (!outline.isEmpty())
            out.push_back({QString(text[i]).toStdString(), t.text, whole, outline,
                           outline.boundingRect(), data});
        pen += advances[i].x();
    }
    return out;
}

inline RuleInk strokeInk(const std::string& what, const QPainterPath& centre, const QPen& pen)
{
    QPainterPathStroker stroker(pen);
    QPainterPath area = stroker.createStroke(centre);
    area.setFillRule(Qt::WindingFill);
    return {what, area, area.boundingRect()};
}

// The ruled lines of a recorded job ("line X1 Y1 X2 Y2 DOTS"), drawn as the
// printers draw them: square caps, the width in 300 dpi dots.
inline std::vector<RuleInk> recordedRules(const std::vector<std::string>& lines)
{
    std::vector<RuleInk> out;
    for (const RuleLine& r : rulesOf(lines)) {
        QPainterPath centre(QPointF(r.x1, r.y1));
        centre.lineTo(r.x2, r.y2);
        out.push_back(strokeInk(r.recorded, centre,
                                QPen(Qt::black, r.dots * platform::kMillimetresPerDot,
                                     Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)));
    }
    return out;
}

// A form picture as what it inks: every stroke (a dashed rule taken whole)
// and every caption, in sheet millimetres.
struct FormInk {
    std::vector<RuleInk> rules;
    std::vector<TextInk> captions;
};

namespace detail
{

class InkSplitter final : public platform::PathEngine
{
  public:
    explicit InkSplitter(FormInk& out) : out_(out) {}
    // A text reaches take() as its filled outlines.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        caption_ = item.text().toStdString();
        QPaintEngine::drawTextItem(p, item);
        caption_.clear();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

  private:
    void take(const QPainterPath& path, bool filled) override
    {
        if (!caption_.empty()) {
            if (filled && brush().style() != Qt::NoBrush) {
                QPainterPath outline = transform().map(path);
                outline.setFillRule(Qt::WindingFill);
                out_.captions.push_back(
                    {caption_, caption_,
                     "the form's \"" + caption_ + "\" at " + boxText(outline.boundingRect()),
                     outline, outline.boundingRect(), false});
            }
            return;
        }
        // A light tint behind a caption cell is no rule.
        if (pen().style() == Qt::NoPen)
            return;
        QPen stroke = pen();
        stroke.setStyle(Qt::SolidLine);
        stroke.setWidthF(pen().widthF() * std::sqrt(std::abs(transform().determinant())));
        const QPainterPath centre = transform().map(path);
        const QRectF b = centre.boundingRect();
        out_.rules.push_back(strokeInk("the form's stroke over " + boxText(b), centre, stroke));
    }

    FormInk& out_;
    std::string caption_;
};

} // namespace detail

// The registered form picture NAME as painted into the sheet's rectangle
// (x, y, width, height), as the printers paint it.
inline FormInk formInk(const std::string& name, double x, double y, double width, double height)
{
    FormInk out;
    const platform::FormPicture* picture = platform::findFormPicture(name);
    if (!picture)
        return out;
    detail::InkSplitter splitter(out);
    platform::EngineDevice device(splitter);
    QPainter painter(&device);
    painter.translate(x, y);
    painter.scale(width / picture->widthMm, height / picture->heightMm);
    painter.setPen(QPen(Qt::black, 0.1));
    painter.setBrush(Qt::NoBrush);
    picture->paint(painter);
    painter.end();
    return out;
}

// The picture a recorded job paints ("picture NAME X Y W H"), if any.
inline FormInk recordedFormInk(const std::vector<std::string>& lines)
{
    for (const auto& l : lines) {
        if (l.rfind("picture ", 0) != 0)
            continue;
        std::istringstream in(l.substr(8));
        std::string name;
        double x, y, w, h;
        in >> name >> x >> y >> w >> h;
        return formInk(name, x, y, w, h);
    }
    return {};
}

// Whether the text's ink comes nearer the rule's than the clearance: the
// rule's ink grown by the clearance on every side meets the glyph.
inline bool tooNear(const TextInk& t, const RuleInk& r, double clearance = kInkClearanceMm)
{
    if (!t.box.intersects(r.box.adjusted(-clearance, -clearance, clearance, clearance)))
        return false;
    if (t.outline.intersects(r.area))
        return true;
    QPainterPathStroker grow;
    grow.setWidth(2 * clearance);
    grow.setCapStyle(Qt::RoundCap);
    grow.setJoinStyle(Qt::RoundJoin);
    QPainterPath rim = grow.createStroke(r.area);
    rim.setFillRule(Qt::WindingFill);
    return t.outline.intersects(rim);
}

// Every glyph of `texts` that comes too near a rule of `rules`, one line
// each: the glyph, its text and place, its ink, the rule.
inline std::vector<std::string> inkTooNear(const std::vector<TextInk>& texts,
                                           const std::vector<RuleInk>& rules,
                                           double clearance = kInkClearanceMm)
{
    std::vector<std::string> out;
    for (const TextInk& t : texts)
        for (const RuleInk& r : rules)
            if (tooNear(t, r, clearance))
                out.push_back(t.text + " of " + t.whole + ", ink " + boxText(t.box) + ", near " +
                              r.what);
    return out;
}

} // namespace testing_support
