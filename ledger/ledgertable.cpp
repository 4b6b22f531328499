#include "ledger/ledgertable.h"

#include "records/amounts.h"

namespace ledger
{

namespace
{

bool fits(std::int64_t v)
{
    return records::fitsAmount(v);
}

std::string trimmed(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// Sums of columns 1–4 over rows first..last into row `total`.
bool sumInto(LedgerRow& row, int first, int last, int total)
{
    for (int col = GrossPay; col <= WithholdingTax; ++col) {
        std::int64_t sum = 0;
        for (int r = first; r <= last; ++r)
            sum += row.at(r, col);
        if (!fits(sum))
            return false;
        row.at(total, col) = static_cast<Amount>(sum);
    }
    return true;
}

void takeCells(LedgerRow& row, int tableRow, const RowCells& c)
{
    row.at(tableRow, SocialInsuranceWithheld) = cellAmount(c.socialInsurance);
    row.at(tableRow, PayAfterSocialInsurance) = cellAmount(c.afterInsurance);
    row.at(tableRow, WithholdingTax) = cellAmount(c.tax);
    row.at(tableRow, DependantCount) = cellAmount(c.dependants);
}

} // namespace

std::optional<Amount> parseCellAmount(const std::string& text)
{
    std::string whole = trimmed(text), fraction;
    if (auto dot = whole.find('.'); dot != std::string::npos) {
        fraction = whole.substr(dot + 1);
        whole.erase(dot);
        if (fraction.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        if (whole.empty() || whole == "-" || whole == "+")
            whole += "0";
    }
    auto v = records::tryParseAmount(whole);
    if (!v)
        return std::nullopt;
    if (!fraction.empty()) {
        // Round the magnitude to the nearest yen, a half to the even one.
        const bool negative = *v < 0 || whole.rfind("-", 0) == 0 || whole.rfind("－", 0) == 0 ||
                              whole.rfind("−", 0) == 0;
        std::int64_t m = negative ? -*v : *v;
        const char first = fraction[0];
        const bool restNonZero = fraction.find_first_not_of('0', 1) != std::string::npos;
        if (first > '5' || (first == '5' && (restNonZero || m % 2 == 1)))
            ++m;
        *v = negative ? -m : m;
    }
    if (!fits(*v))
        return std::nullopt;
    return static_cast<Amount>(*v);
}

Amount cellAmount(const std::string& text)
{
    return parseCellAmount(text).value_or(0);
}

std::optional<LedgerRow> withMonthTotals(const LedgerRow& row,
                                         const std::array<RowCells, kMonths>& cells)
{
    LedgerRow out = row;
    for (int m = 1; m <= kMonths; ++m)
        takeCells(out, m, cells[m - 1]);
    if (!sumInto(out, 1, kMonths, kMonthTotalRow))
        return std::nullopt;
    return out;
}

std::optional<LedgerRow> withBonusTotals(const LedgerRow& row,
                                         const std::array<RowCells, kBonuses>& cells)
{
    LedgerRow out = row;
    for (int n = 1; n <= kBonuses; ++n)
        takeCells(out, bonusRow(n), cells[n - 1]);
    if (!sumInto(out, bonusRow(1), bonusRow(kBonuses), kBonusTotalRow))
        return std::nullopt;
    return out;
}

std::optional<LedgerRow> withGrandTotal(const LedgerRow& row)
{
    LedgerRow out = row;
    for (int col = GrossPay; col <= WithholdingTax; ++col) {
        std::int64_t sum = std::int64_t(row.at(kMonthTotalRow, col)) + row.at(kBonusTotalRow, col);
        if (!fits(sum))
            return std::nullopt;
        out.at(kGrandTotalRow, col) = static_cast<Amount>(sum);
    }
    return out;
}

LedgerRow copiedForward(const LedgerRow& row, int month)
{
    LedgerRow out = row;
    if (month < 1 || month >= kMonths)
        return out;
    for (int col = GrossPay; col <= DependantCount; ++col)
        for (int later = month + 1; later <= kMonths; ++later)
            out.at(later, col) = row.at(month, col);
    return out;
}

const std::array<std::string, kMonths>& payDayPreset(int preset)
{
    static const std::array<std::array<std::string, kMonths>, 9> presets = [] {
        std::array<std::array<std::string, kMonths>, 9> p{};
        p[0] = {"31", "28", "31", "30", "31", "30", "31", "31", "30", "31", "30", "31"};
        p[1] = {"30", "28", "30", "30", "30", "30", "30", "30", "30", "30", "30", "30"};
        const char* same[] = {"25", "20", "15", "10", "5", "1", ""};
        for (int i = 0; i < 7; ++i)
            p[2 + i].fill(same[i]);
        return p;
    }();
    return presets.at(preset < 1 || preset > 9 ? 8 : preset - 1);
}

int nextPreset(const std::string& state)
{
    auto v = records::tryParseAmount(state);
    if (!v || records::isBlank(state) || *v < 0 || *v >= 9)
        return 1;
    return static_cast<int>(*v) + 1;
}

} // namespace ledger
