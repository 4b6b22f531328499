#pragma once
// What the year-end launcher needs of a stored year-end result.

#include <cstdint>
#include <optional>
#include <string>

namespace app
{

// The status line of a year-end result ("年末調整実行", "年調しない"), empty
// when there is no result; nothing when the file is there but cannot be
// read whole (short, or a number line that holds no number).
std::optional<std::string> readYearEndStatus(const std::string& yearCode, std::int32_t personKey);

} // namespace app
