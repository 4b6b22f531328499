#pragma once
// The numbers that name every file of the data tree. Keys are formed in
// 32-bit arithmetic and only from valid parts, so that no company's files
// can be named by another company's employee.

#include "records/amounts.h"

#include <cstdint>
#include <optional>
#include <string>

namespace records
{

inline constexpr int kMinCompany = 1, kMaxCompany = 999;
inline constexpr int kMinEmployee = 1, kMaxEmployee = 99;

enum class YearFile {
    Ledger = 0,
    Insurance = 1,
    Dependants = 2,
    YearEndResult = 3,
    Remarks = 4,
    SpouseHousing = 5
};

inline constexpr bool validCompany(std::int64_t c)
{
    return c >= kMinCompany && c <= kMaxCompany;
}
inline constexpr bool validEmployee(std::int64_t e)
{
    return e >= kMinEmployee && e <= kMaxEmployee;
}

// Company × 100 + employee; nothing for keys outside company 1–999, employee 1–99.
std::optional<std::int32_t> personKey(std::int64_t company, std::int64_t employee);
std::int32_t fileNumber(std::int32_t personKey, YearFile suffix);
// Nothing for a month outside 1–12.
std::optional<std::int32_t> monthlyPayFileNumber(std::int32_t personKey, int month);

// A company code 1–999 or an employee number 1–99 typed by the operator
// ("12", " 7 ", "１２"), read as every whole-number box is (parseWhole);
// nothing for blank or other text.
std::optional<int> parseCompanyCode(const std::string& text, Fraction fraction = Fraction::Refused);
std::optional<int> parseEmployeeNumber(const std::string& text,
                                       Fraction fraction = Fraction::Refused);

} // namespace records
