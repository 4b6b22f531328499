#pragma once
// What the year-end launcher needs of a stored year-end result.

#include <cstdint>
#include <string>

namespace app
{

// The status line of a year-end result ("年末調整実行", "年調しない"), empty
// when the file is missing or short.
std::string readYearEndStatus(const std::string& yearCode, std::int32_t personKey);

} // namespace app
