/*
 * Turns the dependants window's marks, typed counts and selector amounts into the stored amounts
 * 1–17 and category counts. computeDependants first settles which conditions the spouse's and
 * employee's amounts already hold. It then adds each person's counting mark to the typed row
 * counts and prices each row by rowRate into its category's amount. Finally it adds the basic
 * amount and the total, and checks the typed age and disability counts against the head count.
 * Sums are taken in 64 bits and checked against the 32-bit range before they are stored.
 */
#include "yearend/rules/dependants.h"

#include <algorithm>
#include <limits>

namespace yearend
{

namespace
{

// Per-head rate of each screen row, index 0 unused; rows 1–4 equal kDisabledAmount,
// kSpecialDisabledAmount, kLivingSpecialDisabledAmount and kElderlySpouseAmount.
constexpr std::int32_t kRowRates[kConditionRows + 1] = {0,      270000, 400000, 750000,
                                                        100000, 250000, 200000};
// Screen rows 老人扶養 and 特定扶養家族 are stored the other way round.
constexpr int kCategoryOfRow[kConditionRows + 1] = {0, 1, 2, 3, 5, 4, 6};

bool fits(std::int64_t v)
{
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

// Any positive flag is one mark and zero or negative none, so a mark adds at most 1 to a row.
std::int64_t present(std::int64_t mark)
{
    return mark > 0 ? 1 : 0;
}

} // namespace

std::int32_t rowRate(int row)
{
    return row >= 1 && row <= kConditionRows ? kRowRates[row] : 0;
}

int categoryOfRow(int row)
{
    return row >= 1 && row <= kConditionRows ? kCategoryOfRow[row] : 0;
}

std::int64_t totalOfLines(const Amounts& amounts)
{
    std::int64_t total = 0;
    for (int i = 1; i <= kBasicAmount; ++i)
        if (i != kUnusedAmount)
            total += amounts[std::size_t(i)];
    return total;
}

bool employeeConditionByAmount(const Amounts& amounts)
{
    for (int i : kEmployeeAmounts)
        if (amounts[std::size_t(i)] > 0)
            return true;
    return false;
}

bool spouseConditionByAmount(const Amounts& amounts, int row)
{
    static_assert(kSpouseElderly - kSpouseDisabled == kRowElderly - kRowDisabled);
    if (row < kRowDisabled || row > kRowElderly)
        return false;
    // Rows 1–4 map to amounts 6–9, e.g. row 3 reads amount 8; the static_assert keeps both ranges
    // the same length.
    return amounts[std::size_t(kSpouseDisabled + row - kRowDisabled)] > 0;
}

bool employeeMarkCounts(const Amounts& amounts, EmployeeAmountKind kind, int row)
{
    // His special-disability amount already holds his one disability, so no mark of his counts in
    // any row.
    if (amounts[kEmployeeSpecialDisabled] > 0)
        return false;
    if (amounts[kEmployeeDisabled] <= 0)
        return true;
    // With amount 2 set, both marks count beside widowhood, but only the special-grade mark beside
    // a working student or a disability.
    switch (kind) {
    case EmployeeAmountKind::Widowhood:
        return true;
    case EmployeeAmountKind::WorkingStudent:
        return row == kRowSpecialDisabled;
    case EmployeeAmountKind::Disability:
        // His 特別障害者 〇 raises the register's 障害者: one grade, the higher.
        return row == kRowSpecialDisabled;
    }
    return false;
}

int employeeDisabilityRow(const Amounts& amounts, EmployeeAmountKind kind,
                          const std::array<std::int64_t, 3>& marks, int registeredRow)
{
    if (amounts[kEmployeeSpecialDisabled] > 0)
        return 0;
    if ((present(marks[kRowSpecialDisabled]) &&
         employeeMarkCounts(amounts, kind, kRowSpecialDisabled)) ||
        registeredRow == kRowSpecialDisabled)
        return kRowSpecialDisabled;
    // Amount 2 holding his 障害者 is his one disability already.
    const bool disabledByAmount =
        kind == EmployeeAmountKind::Disability && amounts[kEmployeeDisabled] > 0;
    if ((present(marks[kRowDisabled]) && employeeMarkCounts(amounts, kind, kRowDisabled)) ||
        (registeredRow == kRowDisabled && !disabledByAmount))
        return kRowDisabled;
    return 0;
}

bool spouseConditionByAmount(const Amounts& amounts)
{
    for (int row = kRowDisabled; row <= kRowElderly; ++row)
        if (spouseConditionByAmount(amounts, row))
            return true;
    return false;
}

DependantsResult computeDependants(const DependantsInput& in)
{
    DependantsResult out;
    Amounts amounts = in.selectorAmounts;
    // Dropped before anything reads it, so amount 6 neither holds her disability nor reaches the
    // total.
    if (in.spouseWorkingStudent)
        amounts[kSpouseDisabled] = 0;

    // The spouse's marks count where no amount of hers holds a condition of
    // their kind: rows 1–3 her disability (amounts 6–8), row 4 her age (9).
    bool spouseDisabledByAmount = false;
    for (int row = kRowDisabled; row <= kRowLivingSpecialDisabled; ++row)
        spouseDisabledByAmount = spouseDisabledByAmount || spouseConditionByAmount(amounts, row);
    const bool spouseElderlyByAmount = spouseConditionByAmount(amounts, kRowElderly);
    bool spouseByCondition = spouseDisabledByAmount || spouseElderlyByAmount;

    // His 特別障害者 〇 beside the 障害者 his amount 2 holds: the special
    // grade counts, in its row, and the 障害者 goes, as one person holds
    // one disability.
    const int ownRow = employeeDisabilityRow(in.selectorAmounts, in.employeeAmountKind,
                                             in.employeeMarks, in.registeredDisabilityRow);
    out.employeeDisabilityRow = ownRow;
    // Example: kind Disability, amount 2 at 270,000 and his 特別障害者 〇. Row 2 comes back, amount 2 is
    // zeroed here, and row 2 gains him, so 400,000 in amount 11 replaces the 270,000.
    if (in.employeeAmountKind == EmployeeAmountKind::Disability && amounts[kEmployeeDisabled] > 0 &&
        ownRow == kRowSpecialDisabled) {
        amounts[kEmployeeDisabled] = 0;
        out.disabledRaisedBySpecialMark = true;
    }

    std::array<std::int64_t, kConditionRows + 1> totals{};
    for (int row = 1; row <= kConditionRows; ++row) {
        // Negative counts count 0; these clamped counts, without the employee's and spouse's
        // additions, are what the age and disability checks use.
        const std::int64_t typed = std::max<std::int64_t>(0, in.dependantCounts[row]);
        // Every Overflow return sets only the status; all amounts and counts stay at their default
        // 0.
        if (!fits(typed))
            return {DependantsResult::Status::Overflow};
        out.dependantCounts[row] = static_cast<std::int32_t>(typed);
        totals[row] = typed;
    }
    if (ownRow)
        totals[ownRow] += 1;
    for (int row = kRowDisabled; row <= kRowElderly; ++row) {
        if (row == kRowDisabled && in.spouseWorkingStudent)
            continue;
        // An amount of the same kind holds her condition already: amount 9 keeps her row-4 mark
        // out, any of amounts 6–8 her row 1–3 marks.
        if (row == kRowElderly ? spouseElderlyByAmount : spouseDisabledByAmount)
            continue;
        // The window's flag and the restored one are ORed, so a mark present in both still adds
        // one.
        const std::int64_t mark =
            present(in.spouseMarks[row]) | present(in.restoredSpouseMarks[row]);
        totals[row] += mark;
        spouseByCondition = spouseByCondition || mark != 0;
    }

    const std::int64_t headCount = std::max<std::int64_t>(0, in.headCount);
    if (!fits(headCount))
        return {DependantsResult::Status::Overflow};
    std::int64_t grand = 0;
    for (int row = 1; row <= kConditionRows; ++row) {
        if (!fits(totals[row]))
            return {DependantsResult::Status::Overflow};
        const int category = categoryOfRow(row);
        out.rowTotals[row] = static_cast<std::int32_t>(totals[row]);
        out.categoryCounts[category] = out.rowTotals[row];
        const std::int64_t amount = totals[row] * rowRate(row);
        if (!fits(amount))
            return {DependantsResult::Status::Overflow};
        // Example: a total of 2 in row 4 (category 5) stores 2 × 100,000 = 200,000 in amount 14.
        amounts[kRowAmountFirst + category - 1] = static_cast<std::int32_t>(amount);
        grand += totals[row];
    }
    out.categoryCounts[kHeadCountCategory] = static_cast<std::int32_t>(headCount);
    // The employee counts one beside the head count: a head count of 2 gives 3 × 380,000 =
    // 1,140,000.
    const std::int64_t basic = (headCount + 1) * kPerHeadAmount;
    if (!fits(basic) || !fits(grand))
        return {DependantsResult::Status::Overflow};
    amounts[kBasicAmount] = static_cast<std::int32_t>(basic);
    out.grandCount = static_cast<std::int32_t>(grand);

    const std::int64_t total = totalOfLines(amounts);
    if (!fits(total))
        return {DependantsResult::Status::Overflow};
    amounts[kTotalAmount] = static_cast<std::int32_t>(total);
    out.amounts = amounts;

    // Each kind against the persons who can hold it: the employee holds his
    // own, the spouse hers; the typed rows are the other dependants'.
    const auto& typed = out.dependantCounts;
    out.typedAge =
        std::int64_t{typed[kRowElderly]} + typed[kRowSpecific] + typed[kRowLivingParents];
    out.typedDisabled = std::int64_t{typed[kRowDisabled]} + typed[kRowSpecialDisabled] +
                        typed[kRowLivingSpecialDisabled];
    // Set before the checks, as dependantsBesideSpouse reads headCount and spouseCounted from the
    // result.
    out.headCount = headCount;
    out.spouseCounted = spouseByCondition || in.spouseNamed;
    out.spouseByNameAlone = !spouseByCondition && in.spouseNamed;
    // Only the first failure in this order is reported, and the amounts above stay filled in.
    // Example: head count 2, spouse named, one each typed in rows 4 and 5: typedAge 2 exceeds 2 −
    // 1 = 1, so Age.
    if (out.spouseCounted && headCount < 1)
        out.exceeded = DependantsResult::Exceeded::Spouse;
    else if (out.typedAge > out.dependantsBesideSpouse())
        out.exceeded = DependantsResult::Exceeded::Age;
    else if (out.typedDisabled > out.dependantsBesideSpouse())
        out.exceeded = DependantsResult::Exceeded::Disability;
    if (out.exceeded != DependantsResult::Exceeded::None)
        out.status = DependantsResult::Status::TooManyConditions;
    return out;
}

} // namespace yearend
