/*
 * Shrinks a box's font from a base size by half points, while it is above 6 points, until its text
 * fits the width less 8 pixels, and refits on each text change.
 */
#include "yearend/boxfit.h"

#include "platform/application.h"
#include "platform/controls.h"

#include <QFontMetrics>

namespace yearend
{

namespace
{

void fit(platform::TextBox& box, double basePoints)
{
    QFont f = box.font();
    f.setPointSizeF(basePoints);
    // The frame and the text margins take about eight pixels.
    const int room = box.width() - 8;
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(box.text()) > room)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    box.setFont(f);
}

} // namespace

void shrinkToFit(platform::TextBox& box)
{
    // The base is taken once, so each refit restarts from it and a shorter text grows back.
    const double base = box.font().pointSizeF();
    QObject::connect(&box, &QLineEdit::textChanged, &box,
                     [&box, base] { platform::runCaught([&] { fit(box, base); }); });
    fit(box, base);
}

} // namespace yearend
