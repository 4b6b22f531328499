#pragma once
// The dependants file: one employee's dependants declaration of one tax
// year, 92 lines: the 17 deduction amounts, the 8 category counts, the 47
// text cells of the grid (cell 7, the spouse's income, stands on a line of
// its own), the spouse's income, a zero, the six typed dependant counts,
// then "予備1".."予備12".

#include "records/recordtext.h"
#include "yearend/rules/dependants.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace yearend
{

inline constexpr int kDependantsFileLines = 92;
// No reader reads further; the rest are the placeholders.
inline constexpr int kDependantsDataLines = 80;
inline constexpr int kGridRows = 6, kGridColumns = 8, kGridCells = kGridRows * kGridColumns;
// The grid cell that holds the spouse's annual income, stored as an amount.
inline constexpr int kSpouseIncomeCell = 7;

// Cell (row − 1) × 8 + column of the grid; rows 1 (the spouse) to 6, columns
// 1 氏名 to 8 その他.
constexpr int gridCell(int row, int column)
{
    return (row - 1) * kGridColumns + column;
}
// The box a cell comes from, as a warning names it: "配偶者の氏名", "扶養家族3の住所".
std::string gridCellName(int cell);

struct DependantsRecord {
    Amounts amounts{};                              // 1–17, index 0 unused
    std::array<std::int32_t, 9> categoryCounts{};   // 1–8
    std::array<std::string, kGridCells + 1> grid{}; // cells 1–48; cell 7 is not stored
    std::int32_t spouseIncome = 0;
    // A zero the window keeps behind a hidden box and stores again.
    std::int32_t keptZero = 0;
    std::array<std::int32_t, 7> dependantCounts{}; // the typed counts of rows 1–6
    bool operator==(const DependantsRecord&) const = default;
};

records::RecordWriter dependantsRecord(const DependantsRecord& record);

// Each reader reads as far as it needs and no further, so that a file which
// ends after that line serves it: the year-end window's load the amounts,
// counts and grid (lines 1–72); the dependants window and the print windows
// the spouse's income, the zero and the typed counts besides (1–80), as the
// window restores them and the statement counts the dependants from them.
// What a reader does not read stays 0.
enum class DependantsReader { YearEndLoad = 72, WholeDeclaration = kDependantsDataLines };

// A missing file is a new, empty declaration (status Missing); a file that
// ends before the reader's last line, holds a number beyond 32 bits there,
// cannot be decoded or does not fit the 92 lines is Unreadable and gives
// nothing.
records::Load<DependantsRecord> readDependantsFile(const std::filesystem::path& path,
                                                   DependantsReader reader);

} // namespace yearend
