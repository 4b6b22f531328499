/*
 * Reads, writes and computes one employee's insurance declaration. The template forEachField walks
 * the record's texts and amounts in file order. insuranceRecord feeds each visit to a
 * RecordWriter, with each text's field name. readInsuranceFile fills the record from a
 * RecordReader through the same walk, so writing and reading share one order.
 * computeInsuranceDeductions sums the premiums and fills the totals and deductions from the
 * deductions helpers.
 */
#include "yearend/rules/insurancefile.h"

#include "yearend/rules/deductions.h"

namespace yearend
{

namespace
{

// Indexed by PolicyColumn and NonLifeColumn, so the order here must follow those enums.
const char* const kPolicyHeadings[] = {"保険会社等", "種類", "期間", "契約者", "受取人", "続柄"};
const char* const kNonLifeHeadings[] = {"保険会社等", "種類", "期間", "契約者",
                                        "居住者等",   "続柄", "満期"};

std::string fieldName(const char* kind, int row, const char* heading)
{
    // For example, kind "生命保険", row 1 and heading "種類" give "生命保険1の種類".
    return std::string(kind) + std::to_string(row) + "の" + heading;
}

// Visits every field in file order; texts and amounts by reference, with
// the field name of each text. Reading and writing share it, so that the
// two can never disagree on the order.
template <class Record, class OnText, class OnAmount>
void forEachField(Record& r, OnText&& onText, OnAmount&& onAmount)
{
    // Column by column, as the file holds them: all companies, then all kinds. For example, life
    // column 1, row 2 is index 1 × 3 + 1 = 4.
    for (int c = 0; c < kPolicyColumns; ++c)
        for (int row = 1; row <= kLifeRows; ++row)
            onText(r.lifeTexts[policyTextIndex(c, row, kLifeRows)],
                   lifeTextField(static_cast<PolicyColumn>(c), row));
    for (int c = 0; c < kPolicyColumns; ++c)
        for (int row = 1; row <= kPensionRows; ++row)
            onText(r.pensionTexts[policyTextIndex(c, row, kPensionRows)],
                   pensionTextField(static_cast<PolicyColumn>(c), row));
    for (auto& p : r.lifePremium)
        onAmount(p);
    onAmount(r.lifePremiumTotal);
    onAmount(r.lifeDeduction);
    for (auto& p : r.pensionPremium)
        onAmount(p);
    onAmount(r.pensionPremiumTotal);
    onAmount(r.pensionDeduction);
    onAmount(r.lifeDeductionTotal);
    // The non-life texts come after the life and pension amounts, not beside the other texts.
    for (int c = 0; c < kNonLifeColumns; ++c)
        for (int row = 1; row <= kNonLifeRows; ++row)
            onText(r.nonLifeTexts[policyTextIndex(c, row, kNonLifeRows)],
                   nonLifeTextField(static_cast<NonLifeColumn>(c), row));
    for (auto& p : r.nonLifePremium)
        onAmount(p);
    onAmount(r.longTermPremium);
    onAmount(r.shortTermPremium);
    onAmount(r.longTermDeduction);
    onAmount(r.shortTermDeduction);
    onAmount(r.nonLifeDeductionTotal);
    onAmount(r.mutualAidPremium);
    onAmount(r.declaredSocialInsurance);
}

} // namespace

std::string lifeTextField(PolicyColumn c, int row)
{
    return fieldName("生命保険", row, kPolicyHeadings[c]);
}
std::string pensionTextField(PolicyColumn c, int row)
{
    return fieldName("個人年金", row, kPolicyHeadings[c]);
}
std::string nonLifeTextField(NonLifeColumn c, int row)
{
    return fieldName("損害保険", row, kNonLifeHeadings[c]);
}

bool computeInsuranceDeductions(InsuranceRecord& r)
{
    Yen lifeTotal = 0, pensionTotal = 0;
    for (Amount p : r.lifePremium)
        lifeTotal += p;
    for (Amount p : r.pensionPremium)
        pensionTotal += p;
    // Both sums are checked before any field is assigned, so a total that does not fit leaves the
    // whole record unchanged.
    if (!records::fitsAmount(lifeTotal) || !records::fitsAmount(pensionTotal))
        return false;
    r.lifePremiumTotal = static_cast<Amount>(lifeTotal);
    r.lifeDeduction = static_cast<Amount>(lifePremiumDeduction(lifeTotal));
    r.pensionPremiumTotal = static_cast<Amount>(pensionTotal);
    r.pensionDeduction = static_cast<Amount>(lifePremiumDeduction(pensionTotal));
    r.lifeDeductionTotal = r.lifeDeduction + r.pensionDeduction;
    r.longTermDeduction = static_cast<Amount>(longTermNonLifeDeduction(r.longTermPremium));
    r.shortTermDeduction = static_cast<Amount>(shortTermNonLifeDeduction(r.shortTermPremium));
    // Taken from both premiums together rather than from the two deductions just computed.
    r.nonLifeDeductionTotal =
        static_cast<Amount>(nonLifeDeduction(r.longTermPremium, r.shortTermPremium));
    return true;
}

records::RecordWriter insuranceRecord(const InsuranceRecord& record)
{
    records::RecordWriter w;
    forEachField(
        record, [&](const std::string& t, const std::string& field) { w.text(t, field); },
        [&](Amount v) { w.number(v); });
    // The national pension part follows every walked field.
    w.number(record.nationalPensionPremium);
    w.placeholders(2);
    return w;
}

records::Load<InsuranceRecord> readInsuranceFile(const std::filesystem::path& path)
{
    return records::readRecordFile<InsuranceRecord>(
        path, kInsuranceFileLines, [](records::RecordReader& r, InsuranceRecord& rec) {
            forEachField(
                rec, [&](std::string& t, const std::string&) { t = r.text(); },
                [&](Amount& v) { v = r.number(); });
            // When the walk read cleanly and the line count stands at 63, the national pension
            // part is not read but copied from the declared social insurance. Otherwise the next
            // line is read.
            rec.nationalPensionPremium = r.ok() && r.lineCount() == kInsuranceDataLines - 1
                                             ? rec.declaredSocialInsurance
                                             : r.number();
        });
}

} // namespace yearend
