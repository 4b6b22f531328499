/*
 * Measures where each page item puts ink on the A4 landscape sheet and checks that against a
 * printer's printable area. inkOf picks by item kind: a text's glyph box from the font, narrowed
 * by its stretch and set around its baseline; a rule's box with its width and square caps; or a
 * form picture's own ink, scaled into the item's rectangle. A picture's own ink is found once for
 * each registration serial, by painting it into an InkMeter and keeping the result.
 * printableAreaFailure passes the items through inkOf in order and returns a failure at the first
 * one that reaches too far past an edge.
 */
#include "platform/printablearea.h"

#include "platform/enginedevice.h"
#include "platform/formpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <map>

namespace platform
{

namespace
{

constexpr double kSheetWidthMm = 297, kSheetHeightMm = 210;

// An empty box takes the first box as it is, so the union never includes a stray origin corner.
void grow(std::optional<InkBox>& box, const InkBox& more)
{
    if (!box) {
        box = more;
        return;
    }
    box->left = std::min(box->left, more.left);
    box->top = std::min(box->top, more.top);
    box->right = std::max(box->right, more.right);
    box->bottom = std::max(box->bottom, more.bottom);
}

InkBox boxOf(const QRectF& r)
{
    return {r.left(), r.top(), r.right(), r.bottom()};
}

std::optional<InkBox> textInk(const PagePrinter::Item& it)
{
    const auto ink = textInkBoxMm(it.family, it.points, it.text);
    if (!ink)
        return std::nullopt;
    // The glyph box is measured from the text's start and baseline, and the baseline lies one
    // ascent below the item's top, y1.
    const double baseline = it.y1 + textAscentMm(it.family, it.points);
    // Stretch narrows only horizontally and from x1: at 80 %, ink from 0.2 to 10 mm lands at x1 +
    // 0.16 to x1 + 8.
    const double squeeze = it.stretch / 100.0;
    return InkBox{it.x1 + ink->left * squeeze, baseline + ink->top, it.x1 + ink->right * squeeze,
                  baseline + ink->bottom};
}

// The printers draw rules with square caps: the stroke reaches half its
// width past each end, along the line, as well as to each side.
InkBox ruleInk(const PagePrinter::Item& it)
{
    // For 3 dots, half is 3 × 25.4 / 300 / 2 = 0.127 mm; a rule from (10, 20) to (50, 20) then
    // inks 9.873 to 50.127 across and 19.873 to 20.127 down.
    const double half = it.dots * kMillimetresPerDot / 2;
    const double dx = it.x2 - it.x1, dy = it.y2 - it.y1;
    const double length = std::hypot(dx, dy);
    // A rule of zero length is taken as horizontal, so a dot inks a square as wide as the pen.
    const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
    const double sx = std::abs(uy) * half, sy = std::abs(ux) * half; // to each side
    const double ax = it.x1 - ux * half, ay = it.y1 - uy * half;
    const double bx = it.x2 + ux * half, by = it.y2 + uy * half;
    return {std::min(ax, bx) - sx, std::min(ay, by) - sy, std::max(ax, bx) + sx,
            std::max(ay, by) + sy};
}

// A paint engine that inks nothing and keeps the bounds of what it would
// have inked, pens' widths and caps and glyph outlines included.
class InkMeter final : public PathEngine
{
  public:
    // A pixmap counts as ink over its whole target rectangle, whatever its pixels hold.
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override
    {
        grow(bounds, boxOf(transform().mapRect(r)));
    }

    std::optional<InkBox> bounds;

  private:
    void take(const QPainterPath& path, bool filled) override
    {
        // A filled path counts only when the brush would paint it; its outline counts separately
        // unless the pen is NoPen, so one path may add both.
        if (filled && brush().style() != Qt::NoBrush)
            grow(bounds, boxOf(transform().map(path).boundingRect()));
        if (pen().style() == Qt::NoPen)
            return;
        // A cosmetic pen is one device dot wide, whatever the scale: a hair.
        const QPainterPath stroke =
            pen().isCosmetic() ? path : QPainterPathStroker(pen()).createStroke(path);
        grow(bounds, boxOf(transform().map(stroke).boundingRect()));
    }
};

// What the picture's painter inks in the picture's own space, painted as
// the printers paint it; measured once for each registration.
const std::optional<InkBox>& pictureInk(const std::string& name)
{
    const FormPicture* picture = findFormPicture(name);
    if (!picture || !picture->paint)
        throw PrintError("フォームの絵「" + name + "」がありません。");
    // Kept by serial, so a picture registered again is measured anew; a picture that inks nothing
    // is kept as nothing, and is not painted again on later lookups.
    static std::map<int, std::optional<InkBox>> measured;
    auto it = measured.find(picture->serial);
    if (it == measured.end()) {
        InkMeter meter;
        EngineDevice device(meter);
        QPainter painter(&device);
        // The same pen and brush that paintPage sets before a picture, so the measured ink is the
        // ink printed.
        painter.setPen(QPen(Qt::black, 0.1));
        painter.setBrush(Qt::NoBrush);
        picture->paint(painter);
        painter.end();
        it = measured.emplace(picture->serial, meter.bounds).first;
    }
    return it->second;
}

std::optional<InkBox> pictureInkOnSheet(const PagePrinter::Item& it)
{
    const std::optional<InkBox>& own = pictureInk(it.text);
    if (!own)
        return std::nullopt;
    const FormPicture& picture = *findFormPicture(it.text);
    // For a picture item x2 and y2 hold its width and height: a 100 × 50 mm picture placed in 200
    // × 25 gives sx 2 and sy 0.5, so an own left of 10 lands at x1 + 20.
    const double sx = it.x2 / picture.widthMm, sy = it.y2 / picture.heightMm;
    return InkBox{it.x1 + own->left * sx, it.y1 + own->top * sy, it.x1 + own->right * sx,
                  it.y1 + own->bottom * sy};
}

} // namespace

std::optional<InkBox> inkOf(const PagePrinter::Item& item)
{
    switch (item.kind) {
    case PagePrinter::Item::Text:
        return textInk(item);
    case PagePrinter::Item::Line:
        return ruleInk(item);
    case PagePrinter::Item::Picture:
        return pictureInkOnSheet(item);
    }
    // Reached only for a kind outside the three cases.
    return std::nullopt;
}

std::optional<PrintError> printableAreaFailure(const std::vector<PagePrinter::Item>& items,
                                               const PrintableMargins& margins,
                                               const std::string& printer)
{
    // Item positions start at the printable area's top-left, so only its size matters: margins of
    // 4.2 mm all round leave 288.6 × 201.6.
    const double width = kSheetWidthMm - margins.left - margins.right;
    const double height = kSheetHeightMm - margins.top - margins.bottom;
    for (const PagePrinter::Item& item : items) {
        const std::optional<InkBox> ink = inkOf(item);
        if (!ink)
            continue;
        // The largest overshoot past any edge, negative when the ink lies inside all four; right
        // ink at 289.1 against a width of 288.6 gives 0.5.
        const double beyond =
            std::max({-ink->left, -ink->top, ink->right - width, ink->bottom - height});
        const bool data = item.kind == PagePrinter::Item::Text && item.data;
        // Only a text marked data must fit with no overshoot; rules, pictures and other texts may
        // reach up to kFormLossAllowedMm beyond, so the 0.5 above passes for a caption but fails
        // for a data text.
        if (beyond > (data ? 0.0 : kFormLossAllowedMm))
            return PrintError("用紙がプリンタ「" + printer + "」の印刷できる範囲に収まりません。");
    }
    return std::nullopt;
}

} // namespace platform
