#pragma once
// The two conversions every window makes between its boxes and the plain
// functions: a box's text as the UTF-8 the rules take, and an amount as the
// boxes show it.

#include "platform/controls.h"

#include <QString>
#include <cstdint>
#include <string>

namespace platform
{

std::string boxText(const TextBox& box);
// 1500 → "1,500", 0 → "": the form the record code formats amounts in.
QString amountText(std::int64_t yen);

} // namespace platform
