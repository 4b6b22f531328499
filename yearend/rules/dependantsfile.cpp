/*
 * Writes and reads the dependants record in one field order. That order is amounts 1–17, category
 * counts 1–8, the grid cells but the spouse income cell, then spouse income, keptZero and the six
 * typed counts. dependantsRecord and readDependantsFile must keep it in step.
 */
#include "yearend/rules/dependantsfile.h"

namespace yearend
{

namespace
{
constexpr const char* kColumnNames[kGridColumns + 1] = {
    "", "氏名", "続柄", "生年月日", "老・特", "職業", "住所", "年間所得", "その他"};
} // namespace

std::string gridCellName(int cell)
{
    if (cell < 1 || cell > kGridCells)
        return {};
    // With eight columns, cell 10 gives row 2, column 2, named 扶養家族1の続柄; row 1 is the spouse's.
    const int row = (cell - 1) / kGridColumns + 1, column = (cell - 1) % kGridColumns + 1;
    const std::string who = row == 1 ? "配偶者" : "扶養家族" + std::to_string(row - 1);
    return who + "の" + kColumnNames[column];
}

records::RecordWriter dependantsRecord(const DependantsRecord& record)
{
    records::RecordWriter w;
    for (int i = 1; i <= 17; ++i)
        w.number(record.amounts[i]);
    for (int i = 1; i <= 8; ++i)
        w.number(record.categoryCounts[i]);
    // The spouse income cell's text is not written; the record's spouseIncome number follows the
    // grid.
    for (int cell = 1; cell <= kGridCells; ++cell)
        if (cell != kSpouseIncomeCell)
            w.text(record.grid[cell], gridCellName(cell));
    w.number(record.spouseIncome);
    w.number(record.keptZero);
    for (int row = 1; row <= 6; ++row)
        w.number(record.dependantCounts[row]);
    // A closing placeholder for which the reader reads no field.
    w.placeholders(1);
    return w;
}

records::Load<DependantsRecord> readDependantsFile(const std::filesystem::path& path,
                                                   DependantsReader reader)
{
    return records::readRecordFile<DependantsRecord>(
        path, kDependantsFileLines, [&](records::RecordReader& r, DependantsRecord& rec) {
            for (int i = 1; i <= 17; ++i)
                rec.amounts[i] = r.number();
            for (int i = 1; i <= 8; ++i)
                rec.categoryCounts[i] = r.number();
            for (int cell = 1; cell <= kGridCells; ++cell)
                if (cell != kSpouseIncomeCell)
                    rec.grid[cell] = r.text();
            // A YearEndLoad read stops after the grid, leaving spouseIncome, keptZero and
            // dependantCounts as the record starts them.
            if (reader != DependantsReader::YearEndLoad) {
                rec.spouseIncome = r.number();
                rec.keptZero = r.number();
                for (int row = 1; row <= 6; ++row)
                    rec.dependantCounts[row] = r.number();
            }
        });
}

} // namespace yearend
