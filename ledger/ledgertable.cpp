/*
 * Does the ledger's arithmetic on copies of a LedgerRow. Cell text is parsed to whole yen, and the
 * rows take their cells. Totals are summed in 64 bits and refused when they leave the 32-bit
 * range. Each totals function returns a new row or nothing, so a failed sum never reaches the
 * caller's row.
 */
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

// Sums of columns 1–4 over rows first..last into row `total`.
bool sumInto(LedgerRow& row, int first, int last, int total)
{
    // Only columns 1–4 are summed; the dependants count is never totalled. A failure can leave
    // earlier columns written, which is harmless because callers pass a copy.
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

// Only columns 2–5 are set; pay keeps its existing value, and unparseable text counts as 0.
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
    auto v = records::tryParseAmount(text, records::Fraction::HalfToEven);
    if (!v || !fits(*v))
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
        // The values are widened before adding, because two totals near the 32-bit limit would
        // overflow an Amount sum.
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
    // This reads from the unchanged input, so each later month takes the chosen month's five
    // values. Month 12, or a month outside 1–11, returns the row as given.
    for (int col = GrossPay; col <= DependantCount; ++col)
        for (int later = month + 1; later <= kMonths; ++later)
            out.at(later, col) = row.at(month, col);
    return out;
}

const std::array<std::string, kMonths>& payDayPreset(int preset)
{
    // The table is built once. Preset 1 is each month's last day, and preset 2 is day 30 with
    // February 28. Presets 3–8 are one fixed day for every month, and preset 9 is blank; any other
    // number falls back to 9.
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
    // "3" gives 4, while "9", "-1" or text that is not a number gives 1.
    if (!v || records::isBlank(state) || *v < 0 || *v >= 9)
        return 1;
    return static_cast<int>(*v) + 1;
}

} // namespace ledger
