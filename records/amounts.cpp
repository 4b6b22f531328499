#include "records/amounts.h"

namespace records {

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
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        int rest = n - 1 - i;
        if (rest > 0 && rest % 3 == 0)
            out += ',';
    }
    return negative ? "-" + out : out;
}

namespace {
// Folds the full-width digits, comma, minus and blank that a Japanese input
// method types into their ASCII forms.
std::string foldWidth(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0xEF && i + 2 < s.size()) {
            unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
            unsigned char c2 = static_cast<unsigned char>(s[i + 2]);
            if (c1 == 0xBC && c2 >= 0x90 && c2 <= 0x99) { // ０-９
                out += static_cast<char>('0' + (c2 - 0x90));
                i += 3;
                continue;
            }
            if (c1 == 0xBC && c2 == 0x8C) { out += ','; i += 3; continue; } // ，
            if (c1 == 0xBC && c2 == 0x8D) { out += '-'; i += 3; continue; } // －
        }
        if (c == 0xE3 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
            static_cast<unsigned char>(s[i + 2]) == 0x80) { // ideographic space
            out += ' ';
            i += 3;
            continue;
        }
        if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x88 &&
            static_cast<unsigned char>(s[i + 2]) == 0x92) { // − minus sign
            out += '-';
            i += 3;
            continue;
        }
        out += s[i++];
    }
    return out;
}
} // namespace

bool isBlank(const std::string& text)
{
    for (char c : foldWidth(text))
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

std::optional<Yen> tryParseAmount(const std::string& text)
{
    std::string s = foldWidth(text);
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    if (b == e)
        return 0;
    bool negative = false;
    if (s[b] == '-' || s[b] == '+') {
        negative = s[b] == '-';
        ++b;
    }
    Yen v = 0;
    bool anyDigit = false;
    for (std::size_t i = b; i < e; ++i) {
        char c = s[i];
        if (c == ',')
            continue;
        if (c < '0' || c > '9')
            return std::nullopt;
        anyDigit = true;
        if (v > (INT64_MAX - 9) / 10)
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (!anyDigit)
        return std::nullopt;
    return negative ? -v : v;
}

Yen parseAmount(const std::string& text) { return tryParseAmount(text).value_or(0); }

std::optional<Yen> tryParseWhole(const std::string& text)
{
    std::string whole = foldWidth(text), fraction;
    const auto dot = whole.find('.');
    if (dot == std::string::npos)
        return tryParseAmount(whole);
    fraction = whole.substr(dot + 1);
    whole.erase(dot);
    while (!fraction.empty() && (fraction.back() == ' ' || fraction.back() == '\t'))
        fraction.pop_back();
    if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const bool negative = whole.find('-') != std::string::npos;
    if (whole.find_first_of("0123456789") == std::string::npos)
        whole += '0';
    auto v = tryParseAmount(whole);
    if (!v)
        return std::nullopt;
    Yen m = negative ? -*v : *v;
    const bool restNonZero = fraction.find_first_not_of('0', 1) != std::string::npos;
    if (fraction[0] > '5' || (fraction[0] == '5' && (restNonZero || m % 2 == 1)))
        ++m;
    return negative ? -m : m;
}

} // namespace records
