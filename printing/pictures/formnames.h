#pragma once
// The names under which the three paper forms are registered and under
// which the sheets paint them (and print jobs record them).

namespace printing
{

inline constexpr const char* kLedgerForm = "LedgerTemplate";
inline constexpr const char* kDependantsForm = "DependantsDeclarationTemplate";
inline constexpr const char* kInsuranceForm = "InsuranceDeclarationTemplate";

} // namespace printing
