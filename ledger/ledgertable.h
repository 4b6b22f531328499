#pragma once
// One employee's withholding ledger held in memory: twelve months, three
// bonuses and the three total rows, with the arithmetic that the ledger
// window runs over them. Plain C++: no windows, no files.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ledger
{

using Amount = std::int32_t;

inline constexpr int kMonths = 12;
inline constexpr int kBonuses = 3;
inline constexpr int kMonthTotalRow = 13;
inline constexpr int kBonusTotalRow = 17;
inline constexpr int kGrandTotalRow = 18;

enum Column : int {
    GrossPay = 1,
    SocialInsuranceWithheld = 2,
    PayAfterSocialInsurance = 3,
    WithholdingTax = 4,
    DependantCount = 5,
};

// The table row of bonus n (1–3): rows 14 to 16.
constexpr int bonusRow(int bonus)
{
    return kMonthTotalRow + bonus;
}
// The cells of a row are named "Text" and a number counted from the row's
// base: pay b, social insurance b+1, after insurance b+2, dependants b+3,
// tax b+4, year-end difference b+5, tax again b+6, pay day b-1.
constexpr int monthBase(int month)
{
    return 12 + 9 * (month - 1);
}
constexpr int bonusBase(int bonus)
{
    return 129 + 9 * (bonus - 1);
}

// Rows 1–18 by columns 1–5; row 0 and column 0 are never used.
struct LedgerRow {
    std::array<std::array<Amount, 6>, 19> entry{};

    Amount& at(int row, int column) { return entry.at(row).at(column); }
    Amount at(int row, int column) const { return entry.at(row).at(column); }
    bool operator==(const LedgerRow&) const = default;
};

// The pay days of January to December, then month and day of bonuses 1–3.
inline constexpr int kPayDayCount = 18;
using PayDayStrings = std::array<std::string, kPayDayCount>;

// The ledger rows of every employee number 0–999 the window has handled.
class LedgerTable
{
  public:
    LedgerTable() : rows_(1000) {}
    // Nothing for an employee number outside 0–999.
    LedgerRow* row(int employee)
    {
        return employee >= 0 && employee < static_cast<int>(rows_.size()) ? &rows_[employee]
                                                                          : nullptr;
    }

  private:
    std::vector<LedgerRow> rows_;
};

// A cell's text as the ledger takes it into its table: grouping commas,
// blanks around, a sign and a fraction (to the nearest yen, a half to the
// even one) are accepted; nothing for other text or a value beyond 32 bits.
// A blank cell is 0.
std::optional<Amount> parseCellAmount(const std::string& text);
// As parseCellAmount, with text that does not convert counting as 0.
Amount cellAmount(const std::string& text);
// A cell that holds something the ledger cannot take as an amount.
inline bool isBadAmount(const std::string& text)
{
    return !parseCellAmount(text).has_value();
}

// What the totals read from a row's cells.
struct RowCells {
    std::string socialInsurance, afterInsurance, dependants, tax;
};

// The month totals: columns 2–5 of months 1–12 from their cells, row 13
// (columns 1–4) the sum of the months. Nothing when a sum does not fit 32 bits.
std::optional<LedgerRow> withMonthTotals(const LedgerRow& row,
                                         const std::array<RowCells, kMonths>& cells);
// The bonus totals: columns 2–5 of rows 14–16 from their cells, row 17 their sum.
std::optional<LedgerRow> withBonusTotals(const LedgerRow& row,
                                         const std::array<RowCells, kBonuses>& cells);
// Row 18 = row 13 + row 17 in columns 1–4.
std::optional<LedgerRow> withGrandTotal(const LedgerRow& row);

// Months after `month` take its five values.
LedgerRow copiedForward(const LedgerRow& row, int month);

// The nine pay-day presets of "日" (1–9), the texts of January to December.
const std::array<std::string, kMonths>& payDayPreset(int preset);
// The preset after the one recorded in the state text: 1 after 9, after
// nothing and after text that is not a number.
int nextPreset(const std::string& state);

} // namespace ledger
