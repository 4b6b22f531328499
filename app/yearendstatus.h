#pragma once
// What the year-end launcher needs of a stored year-end result.

#include "records/load.h"

#include <cstdint>
#include <string>

namespace app
{

// The status line of a year-end result ("年末調整実行", "年調しない"); Missing
// when there is no result, Unreadable when the file is there but cannot be
// read whole (short, or a number line that holds no number).
records::Load<std::string> readYearEndStatus(const std::string& yearCode, std::int32_t personKey);

} // namespace app
