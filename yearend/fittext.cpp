#include "yearend/fittext.h"

#include <QFontMetrics>

namespace yearend {

void fitText(platform::TextBox& box, double points)
{
    QFont f = box.font();
    f.setPointSizeF(points);
    // The frame and the text margins take a few pixels of the width.
    const int room = box.width() - 8;
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(box.text()) > room)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    box.setFont(f);
}

void keepFitting(platform::TextBox& box, double points)
{
    fitText(box, points);
    box.onChange = [&box, points] { fitText(box, points); };
}

} // namespace yearend
