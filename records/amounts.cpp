/*
 * Turns yen amounts into comma-grouped text, and reads typed amounts back. Input is first folded
 * from full-width characters to ASCII and trimmed of blanks. It may then take a sign, digits
 * grouped by commas, and an optional fraction rounded half to even. `tryParseAmount` reads blank
 * text as 0, and `parseAmount` also turns any unreadable text into 0.
 */
#include "records/amounts.h"

namespace records
{

std::string formatAmount(Yen v)
{
    if (v == 0)
        return {};
    const bool negative = v < 0;
    // Work on the magnitude as unsigned so that the smallest value has one.
    std::uint64_t m = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string digits = std::to_string(m);
    std::string out;
    int n = static_cast<int>(digits.size());
    // A comma follows each digit that still has a nonzero multiple of three digits after it:
    // 1234567 has n 7, so commas follow positions 0 and 3, giving "1,234,567".
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        int rest = n - 1 - i;
        if (rest > 0 && rest % 3 == 0)
            out += ',';
    }
    return negative ? "-" + out : out;
}

std::string yenWords(Yen v)
{
    // `formatAmount` gives empty for zero, so zero is spelled out here as "0円".
    return (v == 0 ? std::string("0") : formatAmount(v)) + "円";
}

namespace
{
// Folds the full-width digits, signs, comma, full stop and blank that a
// Japanese input method types into their ASCII forms.
std::string foldWidth(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Amounts are nearly always typed in ASCII, which stays as it is.
        if (c < 0x80) {
            out += s[i++];
            continue;
        }
        // In UTF-8 the full-width forms ＋ to ９ are the three bytes EF BC 8B to EF BC 99. Any other
        // EF BC sequence falls through unchanged.
        if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBC) {
            const unsigned char c2 = static_cast<unsigned char>(s[i + 2]);
            char ascii = 0;
            if (c2 >= 0x90 && c2 <= 0x99) // ０-９
                ascii = static_cast<char>('0' + (c2 - 0x90));
            else if (c2 == 0x8B) // ＋
                ascii = '+';
            else if (c2 == 0x8C) // ，
                ascii = ',';
            else if (c2 == 0x8D) // －
                ascii = '-';
            else if (c2 == 0x8E) // ．
                ascii = '.';
            if (ascii) {
                out += ascii;
                i += 3;
                continue;
            }
        }
        if (s.compare(i, 3, "\u3000") == 0) { // ideographic space
            out += ' ';
            i += 3;
            continue;
        }
        if (s.compare(i, 3, "\u2212") == 0) { // − minus sign
            out += '-';
            i += 3;
            continue;
        }
        // Other bytes are copied one at a time, so any other multibyte character passes through
        // intact.
        out += s[i++];
    }
    return out;
}

bool isBlankChar(char c)
{
    return c == ' ' || c == '\t';
}
} // namespace

bool isBlank(const std::string& text)
{
    for (char c : foldWidth(text))
        if (!isBlankChar(c))
            return false;
    return true;
}

std::optional<Yen> parseWhole(const std::string& text, Fraction fraction)
{
    const std::string s = foldWidth(text);
    std::size_t b = 0, e = s.size();
    while (b < e && isBlankChar(s[b]))
        ++b;
    while (e > b && isBlankChar(s[e - 1]))
        --e;
    if (b == e)
        return std::nullopt;
    bool negative = false;
    if (s[b] == '-' || s[b] == '+') {
        negative = s[b] == '-';
        ++b;
    }
    // The whole part: digits, with commas only between groups of three.
    std::uint64_t v = 0;
    int digits = 0, group = 0;
    bool grouped = false;
    std::size_t i = b;
    for (; i < e && s[i] != '.'; ++i) {
        const char c = s[i];
        if (c == ',') {
            // The first group may have one to three digits, and every later group exactly three.
            // "1234,567" and ",5" fail here, and "12,34" fails after the loop.
            if (group == 0 || group > 3 || (grouped && group != 3))
                return std::nullopt;
            grouped = true;
            group = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        // Checked before multiplying, so that v * 10 + 9 can never pass INT64_MAX.
        if (v > (static_cast<std::uint64_t>(INT64_MAX) - 9) / 10)
            return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
        ++digits;
        ++group;
    }
    if (grouped && group != 3)
        return std::nullopt;
    if (i < e) {
        // A fraction: rounded to the nearest whole number, a half to the even one.
        if (fraction != Fraction::HalfToEven)
            return std::nullopt;
        const std::size_t first = i + 1;
        bool above = false, nonzero = false;
        for (std::size_t k = first; k < e; ++k) {
            if (s[k] < '0' || s[k] > '9')
                return std::nullopt;
            if (k > first && s[k] != '0')
                above = true;
        }
        if (first == e) // "2." is no number
            return std::nullopt;
        if (first < e) {
            const char d = s[first];
            // Rounds up on a first fraction digit above 5, or on exactly 5 followed by any nonzero
            // digit or after an odd whole part. So "2.5" gives 2, "3.5" gives 4, "2.51" gives 3
            // and "2.4" gives 2.
            nonzero = d > '5' || (d == '5' && (above || v % 2 == 1));
        }
        if (nonzero)
            ++v;
    } else if (digits == 0) {
        return std::nullopt;
    }
    // Rounding up can carry v one past INT64_MAX, which is rejected here.
    if (v > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    const Yen out = static_cast<Yen>(v);
    return negative ? -out : out;
}

std::optional<Yen> tryParseAmount(const std::string& text, Fraction fraction)
{
    // Empty or all-blank text reads as 0, where `parseWhole` alone would reject it.
    if (isBlank(text))
        return 0;
    return parseWhole(text, fraction);
}

Yen parseAmount(const std::string& text, Fraction fraction)
{
    // Unreadable text also gives 0, so a caller here cannot tell bad input from a zero.
    return tryParseAmount(text, fraction).value_or(0);
}

std::optional<Yen> tryParseWhole(const std::string& text)
{
    return tryParseAmount(text, Fraction::HalfToEven);
}

} // namespace records
