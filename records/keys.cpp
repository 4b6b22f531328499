#include "records/keys.h"

#include <cctype>

namespace records {

std::optional<std::int32_t> personKey(std::int64_t company, std::int64_t employee)
{
    if (!validCompany(company) || !validEmployee(employee))
        return std::nullopt;
    return static_cast<std::int32_t>(company * 100 + employee);
}

std::int32_t fileNumber(std::int32_t key, YearFile suffix)
{
    return key * 10 + static_cast<std::int32_t>(suffix);
}

std::optional<std::int32_t> monthlyPayFileNumber(std::int32_t key, int month)
{
    if (month < 1 || month > 12)
        return std::nullopt;
    return key * 10000 + month;
}

namespace {
std::optional<int> parseWhole(const std::string& text, int min, int max)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    if (b == e || e - b > 6)
        return std::nullopt;
    int v = 0;
    for (size_t i = b; i < e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    if (v < min || v > max)
        return std::nullopt;
    return v;
}
} // namespace

std::optional<int> parseCompanyCode(const std::string& text)
{
    return parseWhole(text, kMinCompany, kMaxCompany);
}

std::optional<int> parseEmployeeNumber(const std::string& text)
{
    return parseWhole(text, kMinEmployee, kMaxEmployee);
}

} // namespace records
