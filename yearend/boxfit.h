#pragma once
// Keeps a box's text whole: a text too long for the box is drawn in a
// smaller size instead of running out of sight.

namespace platform
{
class TextBox;
}

namespace yearend
{

// From now on, every change of the box's text fits its font to it.
void shrinkToFit(platform::TextBox& box);

} // namespace yearend
