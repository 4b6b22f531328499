/*
 * Joins the items with 、, putting no separator before the first item.
 */
#include "records/listing.h"

namespace records
{

std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& s : items)
        text.append(text.empty() ? "" : "、").append(s);
    return text;
}

} // namespace records
