#pragma once
// Where the withholding ledger form has its boxes, in sheet millimetres:
// the drawing of the form and the sheet that prints into it both take them
// from here, so a printed item and its box cannot drift apart. Plain C++.

namespace printing::ledgerform
{

// Header box, y 9.7 to 20.6.
inline constexpr double kHeaderTop = 9.7, kHeaderBottom = 20.6;
inline constexpr double kAddressCaption = 101.6, kAddressLeft = 107.8;
inline constexpr double kNameCaption = 191.3, kNameLeft = 197.5;
inline constexpr double kNumberLeft = 246.4, kHeaderRight = 281.0;
// The birth date line at the foot of the name box: the era choices, then
// 年, 月 and 日 after the places the numbers print at.
inline constexpr double kBirthLineTop = 17.9;
inline constexpr double kEraChoicesLeft = 205.7;
inline constexpr double kYearMark = 229.0, kMonthMark = 236.0, kDayMark = 242.2;

// The pay table's column edges, left to right; the dependants column is set
// off from the amounts before it by a double rule (111.2 and 111.7).
inline constexpr double kTableLeft = 32.7, kTableRight = 166.7;
inline constexpr double kDivision = 37.4, kMonth = 41.7, kPayDay = 53.0, kDayRule = 47.0;
inline constexpr double kPay = 53.0, kInsurance = 74.3, kAfterInsurance = 90.3;
inline constexpr double kAfterInsuranceRight = 111.2, kDependantsLeft = 111.7;
inline constexpr double kTax = 119.8, kAdjustment = 136.4, kNetTax = 149.5;

// The year-end block: 区分, 金額 and 税額, each amount cell opening with
// its circled number.
inline constexpr double kYeLeft = 171.8, kYeAmount = 211.1, kYeTax = 246.8, kYeRight = 281.9;
inline constexpr double kYeCircleCentre = 1.8, kYeCircleDiameter = 2.8; // from the cell's left
inline constexpr double kYeAmountText = kYeAmount + kYeCircleCentre + kYeCircleDiameter / 2;
inline constexpr double kYeTaxText = kYeTax + kYeCircleCentre + kYeCircleDiameter / 2;
// The notes beside ⑨ to ⑰: each amount in brackets, "(" at 11 pt (half an
// em wide) opening the line.
inline constexpr double kNoteOpenLeft = kYeTax + 1.0;
inline constexpr double kNoteOpenPoints = 11;
inline constexpr double kNoteOpenRight = kNoteOpenLeft + kNoteOpenPoints * 25.4 / 72.0 / 2;
inline constexpr double kNoteCloseLeft = 275.4;

} // namespace printing::ledgerform
