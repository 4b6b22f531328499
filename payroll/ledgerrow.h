#pragma once
// What a calculation window posts into a row of the withholding ledger, and
// the small readings of typed text that both calculation windows share.

#include "payroll/rules/money.h"

#include <optional>
#include <string>
#include <vector>

namespace payroll
{

inline constexpr int kMaxDependants = 99;

// The ledger's amount cell of a month (1 to 12) or a bonus (1 to 3): the row
// runs from the pay-day cell before it to the second tax cell six after it.
int ledgerMonthCell(int month);
int ledgerBonusCell(int bonus);

struct LedgerRowValues {
    Yen pay = 0;
    Yen socialInsurance = 0;
    Yen payAfterInsurance = 0;
    Yen dependants = 0;
    Yen withholdingTax = 0;
};

struct LedgerCell {
    std::string control; // "Text12"
    std::string text;    // "#,###", empty for 0
};

// The six cells a posting writes, in the order they are written. The
// year-end difference cell (five after the amount) belongs to the ledger.
std::vector<LedgerCell> ledgerRowCells(int amountCell, const LedgerRowValues& values);

// A typed whole number from min to max; nothing for blank or other text.
std::optional<int> parseWholeNumber(const std::string& text, int min, int max);

// The dependants counter one step up or down, kept within 0 to 99; text that
// is not a number counts as 0.
int stepDependants(const std::string& text, int delta);

// "H" and two digits: the only year codes that name a year folder.
bool isYearCode(const std::string& text);

// The typed deductions of a manual posting. Blank boxes count as 0; a box
// that holds anything else than a number refuses the whole posting.
struct ManualEntry {
    std::string socialInsurance;
    std::string withholdingTax;
    std::string dependants;
};
struct ManualPosting {
    std::optional<LedgerRowValues> values;
    std::string problem; // the warning's text when values is empty
};
ManualPosting manualPosting(Yen amount, const ManualEntry& entry);

} // namespace payroll
