#pragma once
// Where the dependants declaration form has its boxes, in sheet
// millimetres: the drawing of the form and the sheet that prints into it
// both take them from here, so a printed item and its box cannot drift
// apart. Plain C++.

#include <array>

namespace printing::dependantsform
{

// The header: the payer on the left, the employee on the right.
inline constexpr double kHeadTop = 25.9, kHeadMid = 38.0, kHeadBottom = 48.8;
inline constexpr double kPayerLeft = 75.2, kPayerRight = 160.4;
inline constexpr double kEmployeeLeft = 182.8, kBirthDateLeft = 225.7, kAddressRight = 273.5;
// The seal mark at the right end of the name box.
inline constexpr double kSealX = 224.2, kSealY = 36.5, kSealDiameter = 2.4;

// The grid of the spouse and five dependants: column edges after 区分
// (氏名, 続柄, 生年月日, 老人, 特定, 職業, 住所又は居所, 所得の見積額,
// 異動月日及び事由), and the era choices at the left of each date.
inline constexpr std::array<double, 10> kGridColumns{52.2,  83.1,  97.1,  119.0, 138.5,
                                                     152.9, 169.9, 225.2, 246.1, 280.5};
inline constexpr double kEraChoicesLeft = 97.2, kEraChoicesWidth = 4.5;
// The grid's right edge is the frame round it, whose ink reaches this much
// further into the last column than a rule's.
inline constexpr double kGridFrameInset = 0.2;
inline constexpr double kDateLeft = kEraChoicesLeft + kEraChoicesWidth;

} // namespace printing::dependantsform
