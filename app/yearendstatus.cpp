#include "app/yearendstatus.h"

#include "records/paths.h"
#include "records/recordtext.h"

namespace app
{

std::optional<std::string> readYearEndStatus(const std::string& yearCode, std::int32_t personKey)
{
    records::RecordReader r(
        records::yearFilePath(yearCode, personKey, records::YearFile::YearEndResult));
    if (r.missing())
        return std::string();
    for (int i = 0; i < 25; ++i)
        r.number();
    std::string status = r.text();
    if (!r.ok())
        return std::nullopt;
    return status;
}

} // namespace app
