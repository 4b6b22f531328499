#include "printing/employeeprint.h"

#include <algorithm>

namespace printing
{

std::int32_t otherDependants(const DependantsPrintValues& d, std::int32_t spouseFlag)
{
    std::int64_t n = d.categoryCounts[7];
    for (int k = 1; k <= 6; ++k)
        n -= d.categoryCounts[k];
    n -= spouseFlag;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, INT32_MAX));
}

std::optional<int> parsePrintShift(const std::string& text)
{
    const std::optional<ledger::Amount> v = ledger::parseCellAmount(text);
    if (!v || *v < INT16_MIN || *v > INT16_MAX)
        return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace printing
