/*
 * Reads a year-end result's status line through readRecordFile, which reports a missing or
 * unreadable file; the callback only skips 25 numbers first.
 */
#include "app/yearendstatus.h"

#include "records/paths.h"
#include "records/recordtext.h"

namespace app
{

records::Load<std::string> readYearEndStatus(const std::string& yearCode, std::int32_t personKey)
{
    return records::readRecordFile<std::string>(
        records::yearFilePath(yearCode, personKey, records::YearFile::YearEndResult),
        [](records::RecordReader& r, std::string& status) {
            for (int i = 0; i < 25; ++i)
                r.number();
            status = r.text();
        });
}

} // namespace app
