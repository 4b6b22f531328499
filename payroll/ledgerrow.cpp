/*
 * Builds the cells a calculation window writes into one ledger row and reads the typed text that
 * both calculation windows share. Row cells are derived from a month's or bonus's amount cell, and
 * manualPosting turns typed deductions into the values that ledgerRowCells writes.
 */
#include "payroll/ledgerrow.h"

#include "records/amounts.h"

#include <algorithm>

namespace payroll
{

int ledgerMonthCell(int month)
{
    // Rows are nine cells apart: month 1 gives Text12 and month 12 gives Text111.
    return 12 + 9 * (month - 1);
}
int ledgerBonusCell(int bonus)
{
    // Bonus rows follow the month rows: bonus 1 gives Text129 and bonus 3 gives Text147.
    return 129 + 9 * (bonus - 1);
}

std::vector<LedgerCell> ledgerRowCells(int amountCell, const LedgerRowValues& values)
{
    auto cell = [amountCell](int offset, Yen amount) {
        return LedgerCell{"Text" + std::to_string(amountCell + offset),
                          records::formatAmount(amount)};
    };
    // Offset 5, the year-end difference, is skipped, and the tax goes into both offsets 4 and 6.
    // For amount cell 12 the writes are Text12 to Text16, then Text18.
    return {
        cell(0, values.pay),
        cell(1, values.socialInsurance),
        cell(2, values.payAfterInsurance),
        cell(3, values.dependants),
        cell(4, values.withholdingTax),
        cell(6, values.withholdingTax),
    };
}

std::optional<int> parseWholeNumber(const std::string& text, int min, int max)
{
    if (records::isBlank(text))
        return std::nullopt;
    const std::optional<Yen> value = records::tryParseAmount(text);
    // A number outside min to max is refused like text that is not a number. That keeps the value
    // within int, so the cast keeps it unchanged.
    if (!value || *value < min || *value > max)
        return std::nullopt;
    return static_cast<int>(*value);
}

int stepDependants(const std::string& text, int delta)
{
    // The typed count is clamped before stepping, so a typed 150 stepped by −1 gives 98, not 149.
    const Yen typed = std::clamp<Yen>(records::parseAmount(text), 0, kMaxDependants);
    return static_cast<int>(std::clamp<Yen>(typed + delta, 0, kMaxDependants));
}

bool isYearCode(const std::string& text)
{
    // "H05" passes; "h05", "H5" and "H051" do not.
    return text.size() == 3 && text[0] == 'H' && text[1] >= '0' && text[1] <= '9' &&
           text[2] >= '0' && text[2] <= '9';
}

ManualPosting manualPosting(Yen amount, const ManualEntry& entry)
{
    const std::optional<Yen> socialInsurance =
        records::tryParseAmount(entry.socialInsurance, records::Fraction::HalfToEven);
    // The boxes are checked in this order, so only the first refused box is named in the warning.
    if (!socialInsurance || !fitsInt32(*socialInsurance))
        return {std::nullopt, "「社会保険等入力」の金額を数字で入力してください。"};
    const std::optional<Yen> tax =
        records::tryParseAmount(entry.withholdingTax, records::Fraction::HalfToEven);
    if (!tax || !fitsInt32(*tax))
        return {std::nullopt, "「源泉所得税入力」の金額を数字で入力してください。"};
    const std::optional<Yen> dependants =
        records::tryParseAmount(entry.dependants, records::Fraction::HalfToEven);
    if (!dependants || *dependants < 0 || *dependants > kMaxDependants)
        return {std::nullopt, "扶養家族数は 0 から 99 までの数で入力してください。"};
    // The difference is checked on its own because a deduction can push it beyond 32 bits even
    // when the pay fits.
    if (!fitsInt32(amount) || !fitsInt32(amount - *socialInsurance))
        return {std::nullopt, "金額が大きすぎて計算できません。"};

    return {LedgerRowValues{
                .pay = amount,
                .socialInsurance = *socialInsurance,
                .payAfterInsurance = amount - *socialInsurance,
                .dependants = *dependants,
                .withholdingTax = *tax,
            },
            {}};
}

} // namespace payroll
