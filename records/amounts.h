#pragma once
// Amounts as the windows show them ("#,###": thousands separators, zero as
// an empty box) and as they are typed back.

#include <cstdint>
#include <optional>
#include <string>

namespace records
{

using Yen = std::int64_t;

inline constexpr bool fitsAmount(Yen v)
{
    return v >= INT32_MIN && v <= INT32_MAX;
}

// 1500 → "1,500", -1500 → "-1,500", 0 → "".
std::string formatAmount(Yen v);
// An amount as words name it: 1500 → "1,500円", 0 → "0円".
std::string yenWords(Yen v);
// Whether a box's fraction is refused or, where the box is converted that
// way, rounded to the nearest whole number with a half going to the even one.
enum class Fraction { Refused, HalfToEven };

// The one reading of every box that holds a whole number: blanks around
// (full-width ones too), an optional sign, ASCII or full-width digits,
// thousands separators only between groups of three ("1,234,567"; not
// "25,00,00" or "1,0"), and a fraction as `fraction` says. Nothing for a
// blank box, other text or a value beyond 64 bits.
std::optional<Yen> parseWhole(const std::string& text, Fraction fraction = Fraction::Refused);
// A typed amount: as parseWhole, with a blank box counting as 0.
std::optional<Yen> tryParseAmount(const std::string& text, Fraction fraction = Fraction::Refused);
// As tryParseAmount, with text that does not parse counting as 0.
Yen parseAmount(const std::string& text, Fraction fraction = Fraction::Refused);
// tryParseAmount with Fraction::HalfToEven: "2.5" → 2, "１.５" → 2.
std::optional<Yen> tryParseWhole(const std::string& text);
// True for an empty or all-blank text.
bool isBlank(const std::string& text);

} // namespace records
