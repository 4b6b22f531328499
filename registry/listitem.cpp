/*
 * Writes the list item text and reads its number back. The number is parsed from what precedes the
 * first " : ", or from the whole item when there is none, so "042 : A" gives 42.
 */
#include "registry/listitem.h"

#include <charconv>

namespace registry
{

std::string listItem(std::int64_t number, const std::string& name)
{
    std::string item = number <= 99 ? "0" : "";
    item += std::to_string(number);
    item += " : ";
    item += name;
    return item;
}

std::optional<int> listItemNumber(const std::string& item)
{
    // Trailing spaces are dropped before parsing; an empty head, or one with text after its
    // digits, gives nothing.
    std::string head = item.substr(0, item.find(" : "));
    while (!head.empty() && head.back() == ' ')
        head.pop_back();
    int n = 0;
    auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), n);
    if (ec != std::errc() || end != head.data() + head.size() || head.empty())
        return std::nullopt;
    return n;
}

} // namespace registry
