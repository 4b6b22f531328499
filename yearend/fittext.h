#pragma once
// Amounts and captions show whole in their boxes: the IPA fonts run wider
// than the fonts the windows were drawn for, so a text that would not fit
// is drawn smaller.

#include "platform/controls.h"

namespace yearend {

// Sets the box's font to `points`, or smaller until its text fits.
void fitText(platform::TextBox& box, double points);
// Fits the box's text now and after every change of it.
void keepFitting(platform::TextBox& box, double points);

} // namespace yearend
