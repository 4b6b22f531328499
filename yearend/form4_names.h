#pragma once
// Which box of the insurance window holds which field of the declaration.
// A policy row's boxes are numbered from the row's base.

#include "yearend/rules/insurancefile.h"

namespace yearend::form4
{

inline constexpr int kLifeBase[kLifeRows] = {8, 15, 22};
inline constexpr int kPensionBase[kPensionRows] = {31, 38};
inline constexpr int kNonLifeBase[kNonLifeRows] = {57, 65};

// Offsets from the base, by text column, and of the premium.
inline constexpr int kPolicyOffset[kPolicyColumns] = {1, 0, 3, 2, 4, 5};
inline constexpr int kPolicyPremiumOffset = 6;
inline constexpr int kNonLifeOffset[kNonLifeColumns] = {0, 1, 2, 4, 3, 5, 6};
inline constexpr int kNonLifePremiumOffset = 7;

// Totals and results shown, and the typed amounts below the policies.
inline constexpr int kLifeTotal = 30, kPensionTotal = 46, kLifeDeduction = 48;
inline constexpr int kLongTerm = 74, kShortTerm = 76, kNonLifeDeduction = 80;
inline constexpr int kWithheld = 91, kDeclared = 83, kMutualAid = 84, kNationalPension = 90;

} // namespace yearend::form4
