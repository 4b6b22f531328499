#pragma once
// Where the insurance and spouse declaration form has its boxes, in sheet
// millimetres: the drawing of the form and the sheet that prints into it
// both take them from here, so a printed item and its box cannot drift
// apart. Plain C++.

#include <array>

namespace printing::insuranceform
{

// The header: the payer's value boxes, then the employee's, with the seal
// mark at the right end of the name box.
inline constexpr double kPayerLeft = 68.4, kPayerRight = 142.6;
inline constexpr double kEmployeeLeft = 167.3, kEmployeeRight = 242.0;
inline constexpr double kSealX = 240.6, kSealY = 23.9, kSealDiameter = 2.4;

// The life insurance table's column edges, after its label column: 名称,
// 種類, 期間, 契約者, 受取人, 続柄, the premium, the seal.
inline constexpr std::array<double, 10> kLifeColumns{28.3,  34.4,  59.1,  80.9,  90.0,
                                                     111.6, 133.4, 142.1, 169.4, 183.0};
// The rows of the general life policies end with their total; the
// individual pensions' first row begins a little above the printed forms'
// 81.2, for the texts of that row, which stand at 81, to keep their tops
// clear of its rule.
inline constexpr double kLifeTotalTop = 75.7, kPensionTop = 80.8;
// The life insurance deduction, 計(①＋②).
inline constexpr double kLifeDeductionLeft = 157.0, kLifeDeductionRight = 183.0;

// The non-life table's column edges: 名称, 種類, 期間, 契約者, the insured
// or resident, 続柄, 満期返戻金, the premium, the seal.
inline constexpr std::array<double, 10> kNonLifeColumns{28.3,  50.0,  71.8,  80.7,  102.5,
                                                        124.5, 133.3, 142.1, 169.6, 183.0};
// The long-term Ⓐ and short-term Ⓑ boxes, and below them the result boxes
// of Ⓐ and Ⓑ and their total.
inline constexpr double kLongTermLeft = 96.8, kLongTermRight = 121.2;
inline constexpr double kShortTermLeft = 157.9, kShortTermRight = 183.5;
inline constexpr double kLongResultLeft = 71.8, kLongResultRight = 92.2;
inline constexpr double kShortResultLeft = 124.6, kShortResultRight = 144.9;
inline constexpr double kNonLifeTotalLeft = 151.8, kNonLifeTotalRight = 183.0;

// The social insurance table's column edges: 種類, 支払先, the payer's
// name and relationship, the premium.
inline constexpr std::array<double, 6> kSocialColumns{28.3, 47.0, 65.7, 85.0, 96.3, 119.0};
// The mutual aid table: its amount column.
inline constexpr double kMutualAidAmountLeft = 164.2, kMutualAidRight = 183.5;

// The spouse part: the value boxes of the spouse's name and address, and
// the deduction's two one-digit boxes (hundred thousands, ten thousands).
inline constexpr double kSpouseValueLeft = 220.6, kSpouseRight = 275.2;
inline constexpr double kDigit1Left = 251.7, kDigit1Right = 255.7;
inline constexpr double kDigit2Left = 255.9, kDigit2Right = 259.9;

} // namespace printing::insuranceform
