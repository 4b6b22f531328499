#pragma once
// Which control of the ledger window does what: the buttons of each row and
// the cells of the total rows, by the numbers the window gives them.

#include <array>

namespace ledger
{

// "計算実行" of months 1–12 and of bonuses 1–3.
inline constexpr std::array<int, 12> kMonthCalcButtons = {1,  6,  7,  8,  9,  10,
                                                          11, 12, 13, 14, 15, 16};
inline constexpr std::array<int, 3> kBonusCalcButtons = {18, 19, 20};
// The left-hand month buttons (copy forward) "1".."12".
inline constexpr std::array<int, 12> kCopyForwardButtons = {24, 25, 26, 27, 28, 29,
                                                            30, 31, 32, 33, 34, 35};
// The right-hand month buttons (row clear) "1".."12".
inline constexpr std::array<int, 12> kRowClearButtons = {47, 46, 45, 44, 43, 42,
                                                         41, 40, 39, 38, 23, 5};
// "給与明細" of months 1–12.
inline constexpr std::array<int, 12> kPayslipButtons = {4,  48, 49, 50, 51, 52,
                                                        53, 54, 55, 56, 57, 58};

// The total rows' cells follow the data rows' offsets: pay at the base,
// social insurance +1, after insurance +2, dependants +3, tax +4,
// year-end difference +5, tax again +6.
inline constexpr int kMonthTotalBase = 120;
inline constexpr int kBonusTotalBase = 154;
inline constexpr int kGrandTotalBase = 165;

inline constexpr int kYearBox = 10;
inline constexpr int kPresetStateBox = 2;
inline constexpr int kCompanyBox = 161;
inline constexpr int kEmployeeBox = 162;

} // namespace ledger
