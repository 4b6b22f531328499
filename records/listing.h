#pragma once
// How a warning lists the things it names (items of a sheet, files, ...),
// shared by the sheets and the batch runs so that every list reads alike.

#include <string>
#include <vector>

namespace records
{

// The items one after the other: "a、b、c"; empty for none.
std::string listed(const std::vector<std::string>& items);

} // namespace records
