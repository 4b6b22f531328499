/*
 * Writes and reads one employee's spouse and housing-loan record in a single fixed field order:
 * four amounts, the spouse's reading and name, then the reserved amounts. The writer's chain and
 * the reader's lambda must list the same fields in the same order, since neither carries field
 * names into the read.
 */
#include "yearend/rules/spousehousingfile.h"

namespace yearend
{

records::RecordWriter spouseHousingRecord(const SpouseHousingRecord& record)
{
    records::RecordWriter w;
    // Keep this order in step with the reader below; swapping two lines here shifts every later
    // field it reads.
    w.number(record.housingLoanCredit)
        .number(record.spousePayReceived)
        .number(record.spouseIncome)
        .number(record.spouseSpecialDeduction)
        .text(record.spouseFurigana, "フリガナ")
        .text(record.spouseName, "配偶者の氏名");
    for (Amount v : record.reserved)
        w.number(v);
    w.placeholders(1);
    return w;
}

records::Load<SpouseHousingRecord> readSpouseHousingFile(const std::filesystem::path& path)
{
    return records::readRecordFile<SpouseHousingRecord>(
        path, kSpouseHousingFileLines, [](records::RecordReader& r, SpouseHousingRecord& rec) {
            rec.housingLoanCredit = r.number();
            rec.spousePayReceived = r.number();
            rec.spouseIncome = r.number();
            rec.spouseSpecialDeduction = r.number();
            rec.spouseFurigana = r.text();
            rec.spouseName = r.text();
            // Reserved amounts go back in array order, so they come out as they were written.
            for (Amount& v : rec.reserved)
                v = r.number();
        });
}

} // namespace yearend
