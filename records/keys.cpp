/*
 * Forms the numbers that name files from company codes, employee numbers, months and year-file
 * suffixes. Typed codes are read back through parseWhole and then checked against their range.
 */
#include "records/keys.h"

#include "records/amounts.h"

namespace records
{

std::optional<std::int32_t> personKey(std::int64_t company, std::int64_t employee)
{
    if (!validCompany(company) || !validEmployee(employee))
        return std::nullopt;
    // The checks bound the key to at most 999 × 100 + 99 = 99999, which fits 32 bits.
    return static_cast<std::int32_t>(company * 100 + employee);
}

std::int32_t fileNumber(std::int32_t key, YearFile suffix)
{
    // There is no range check here: key 202 with Insurance gives 2021. The largest valid key gives
    // 999995.
    return key * 10 + static_cast<std::int32_t>(suffix);
}

std::optional<std::int32_t> monthlyPayFileNumber(std::int32_t key, int month)
{
    if (month < 1 || month > 12)
        return std::nullopt;
    // Key 202 and month 4 give 2020004. The maximum, 999990012, stays below INT32_MAX.
    return key * 10000 + month;
}

namespace
{
std::optional<int> parseKey(const std::string& text, int min, int max, Fraction fraction)
{
    auto v = parseWhole(text, fraction);
    // The range is checked on the 64-bit value before narrowing, so "1000" or a huge value gives
    // nothing instead of wrapping.
    if (!v || *v < min || *v > max)
        return std::nullopt;
    return static_cast<int>(*v);
}
} // namespace

std::optional<int> parseCompanyCode(const std::string& text, Fraction fraction)
{
    return parseKey(text, kMinCompany, kMaxCompany, fraction);
}

std::optional<int> parseEmployeeNumber(const std::string& text, Fraction fraction)
{
    return parseKey(text, kMinEmployee, kMaxEmployee, fraction);
}

} // namespace records
