#pragma once
// The company register's record (32 lines: 20 fields, then "予備1".."予備12")
// and the corporate-tax program's company file, which has the older layout
// without the representative's name (19 lines).

#include "records/recordtext.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace registry
{

// The lines of each layout, placeholders included.
inline constexpr std::size_t kCompanyRecordLines = 32;
inline constexpr std::size_t kCorporateTaxCompanyLines = 31;

struct CompanyRecord {
    std::int32_t companyCode = 0;
    std::int32_t capital = 0;
    std::int32_t fiscalStartYear = 0, fiscalStartMonth = 0, fiscalStartDay = 0;
    std::int32_t fiscalEndYear = 0, fiscalEndMonth = 0, fiscalEndDay = 0;
    std::string furigana, companyName, taxPlace, representativeFurigana, representativeName,
        representativeAddress, businessType, taxOffice, phone;
    std::int32_t settlementYear = 0, settlementMonth = 0, settlementDay = 0;
};

// The 32 lines of the record, each text tagged with the name of its box.
records::RecordWriter companyRecordLines(const CompanyRecord& r);

// The first 20 lines of a company record.
records::Load<CompanyRecord> readCompanyRecord(const std::filesystem::path& p);
// The 19 data lines of a corporate-tax company file, whose layout runs on
// with "予備1".."予備12" as the register's does; representativeName stays
// empty.
records::Load<CompanyRecord> readCorporateTaxCompany(const std::filesystem::path& p);

// What registration stores for a held record: the texts and the fiscal
// start day as held, the capital and the settlement date 0, and the
// fiscal period fixed to H13's calendar year.
CompanyRecord registrationValues(CompanyRecord held);

} // namespace registry
