#pragma once
// Amounts as the windows show them ("#,###": thousands separators, zero as
// an empty box) and as they are typed back.

#include <cstdint>
#include <optional>
#include <string>

namespace records {

using Yen = std::int64_t;

inline constexpr bool fitsAmount(Yen v) { return v >= INT32_MIN && v <= INT32_MAX; }

// 1500 → "1,500", -1500 → "-1,500", 0 → "".
std::string formatAmount(Yen v);
// A typed amount: blank is 0; digits with optional sign, commas and
// surrounding blanks (full-width forms too); nothing when it does not parse.
std::optional<Yen> tryParseAmount(const std::string& text);
// As tryParseAmount, with text that does not parse counting as 0.
Yen parseAmount(const std::string& text);
// A whole number typed into a box: as tryParseAmount, and a fraction
// ("2.5", "１.５") is taken to the nearest whole number, a half to the even one.
std::optional<Yen> tryParseWhole(const std::string& text);
// True for an empty or all-blank text.
bool isBlank(const std::string& text);

} // namespace records
