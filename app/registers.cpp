/*
 * Reads the leading fields of the company, employee and year-end result records through a
 * RecordReader. Each function skips the fields before the ones it wants, and returns nothing (or
 * an empty status) when the reader reports a failed read.
 */
#include "app/registers.h"

#include "records/paths.h"
#include "records/recordtext.h"

namespace app {

std::optional<CompanyHeading> readCompanyHeading(int companyCode)
{
    records::RecordReader r(records::companyRecordPath(companyCode));
    CompanyHeading h;
    h.code = r.number();
    // Skips the seven numbers between the code and the furigana; none of them is kept.
    for (int i = 1; i < 8; ++i)
        r.number();
    r.text(); // furigana
    h.name = r.text();
    if (!r.ok())
        return std::nullopt;
    return h;
}

std::optional<EmployeeHeading> readEmployeeHeading(std::int32_t personKey)
{
    records::RecordReader r(records::employeeRecordPath(personKey));
    EmployeeHeading h;
    h.number = r.number();
    r.text(); // furigana
    h.name = r.text();
    if (!r.ok())
        return std::nullopt;
    return h;
}

std::string readYearEndStatus(const std::string& yearCode, std::int32_t personKey)
{
    records::RecordReader r(
        records::yearFilePath(yearCode, personKey, records::YearFile::YearEndResult));
    for (int i = 0; i < 25; ++i)
        r.number();
    std::string status = r.text();
    // The single ok() check after every read covers a short file at any field.
    return r.ok() ? status : std::string();
}

} // namespace app
