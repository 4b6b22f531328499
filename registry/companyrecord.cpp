/*
 * Turns a company record into its stored lines and back: companyRecordLines writes the fields in
 * file order, and readLayout reads them in that same order for either layout, the corporate-tax
 * one lacking only the representative's name. registrationValues resets the money and date fields
 * of a held record before it is stored.
 */
#include "registry/companyrecord.h"

#include "records/damage.h"

namespace registry
{

records::RecordWriter companyRecordLines(const CompanyRecord& r)
{
    records::RecordWriter w;
    // The order of these calls is the file's line order and must match the reads in readLayout;
    // each text carries its box name for the warning that refuses it.
    w.number(r.companyCode)
        .number(r.capital)
        .number(r.fiscalStartYear)
        .number(r.fiscalStartMonth)
        .number(r.fiscalStartDay)
        .number(r.fiscalEndYear)
        .number(r.fiscalEndMonth)
        .number(r.fiscalEndDay)
        .text(r.furigana, "フリガナ")
        .text(r.companyName, "法人名")
        .text(r.taxPlace, "納税地")
        .text(r.representativeFurigana, "代表者フリガナ")
        .text(r.representativeName, "代表者氏名")
        .text(r.representativeAddress, "代表者住所")
        .text(r.businessType, "事業種目")
        .text(r.taxOffice, "税務署名")
        .text(r.phone, "電話番号")
        .number(r.settlementYear)
        .number(r.settlementMonth)
        .number(r.settlementDay)
        .placeholders(1);
    return w;
}

namespace
{

// Both layouts share everything but the representative's name.
records::Load<CompanyRecord> readLayout(const std::filesystem::path& p, bool withRepresentativeName)
{
    // The line count passed decides which layout the file must fit: kCompanyRecordLines (32) or
    // kCorporateTaxCompanyLines (31).
    return records::readRecordFile<CompanyRecord>(
        p, withRepresentativeName ? kCompanyRecordLines : kCorporateTaxCompanyLines,
        [&](records::RecordReader& in, CompanyRecord& r) {
            r.companyCode = in.number();
            r.capital = in.number();
            r.fiscalStartYear = in.number();
            r.fiscalStartMonth = in.number();
            r.fiscalStartDay = in.number();
            r.fiscalEndYear = in.number();
            r.fiscalEndMonth = in.number();
            r.fiscalEndDay = in.number();
            r.furigana = in.text();
            r.companyName = in.text();
            r.taxPlace = in.text();
            r.representativeFurigana = in.text();
            // Only the register layout has this line; without it every later text in a
            // corporate-tax file sits one line higher.
            if (withRepresentativeName)
                r.representativeName = in.text();
            r.representativeAddress = in.text();
            r.businessType = in.text();
            r.taxOffice = in.text();
            r.phone = in.text();
            r.settlementYear = in.number();
            r.settlementMonth = in.number();
            r.settlementDay = in.number();
            // The register's record is named by its code; one that says
            // another code would stand in for that company.
            const auto fileCode = records::recordFileNumber(p);
            // A file whose name yields no number goes unchecked; a register file named for code 12
            // whose first line says 15 is refused.
            if (withRepresentativeName && fileCode && *fileCode != r.companyCode)
                in.refuse();
        });
}

} // namespace

records::Load<CompanyRecord> readCompanyRecord(const std::filesystem::path& p)
{
    return readLayout(p, true);
}

records::Load<CompanyRecord> readCorporateTaxCompany(const std::filesystem::path& p)
{
    return readLayout(p, false);
}

CompanyRecord registrationValues(CompanyRecord held)
{
    // The texts and the fiscal start day stay as held; capital and the other date fields are
    // overwritten with the fixed values below.
    held.capital = 0;
    held.fiscalStartYear = 13;
    held.fiscalStartMonth = 1;
    held.fiscalEndYear = 13;
    held.fiscalEndMonth = 12;
    held.fiscalEndDay = 31;
    held.settlementYear = 0;
    held.settlementMonth = 0;
    held.settlementDay = 0;
    return held;
}

} // namespace registry
