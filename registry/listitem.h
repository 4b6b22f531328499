#pragma once
// The one text form of the company and employee lists: the number, " : ",
// the name; numbers up to 99 get a leading zero ("05", "042", "123").

#include <cstdint>
#include <optional>
#include <string>

namespace registry
{

std::string listItem(std::int64_t number, const std::string& name);
// The number at the head of an item; nothing for an item without one.
std::optional<int> listItemNumber(const std::string& item);

} // namespace registry
