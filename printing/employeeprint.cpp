#include "printing/employeeprint.h"

#include "yearend/rules/dependantsfile.h"

#include <algorithm>

namespace printing
{

std::int32_t otherDependants(const DependantsPrintValues& d, std::int32_t spouseFlag)
{
    std::int64_t n = d.categoryCounts[7];
    for (int k = 1; k <= 6; ++k)
        n -= d.categoryCounts[k];
    n -= spouseFlag;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, INT32_MAX));
}

bool DependantsPrintValues::spouseConditionByAmount() const
{
    return yearend::spouseConditionByAmount(deductionAmounts);
}

StatementCounts statementCounts(const DependantsPrintValues& d, std::int32_t spouseFlag)
{
    const auto& n = d.categoryCounts;
    StatementCounts c;
    c.specific = n[4];
    if (!d.spouseConditionByAmount()) {
        c.elderly = std::int64_t{n[5]} + n[6];
        c.specialDisabled = std::int64_t{n[2]} + n[3];
        c.otherDisabled = n[1];
        return c;
    }
    // A spouse whose condition one of her amounts holds is kept out of the
    // 合計 rows (her yen count once, by that amount), and those rows also
    // take the employee's own marks, which 障害者の数 leaves out. So the other
    // dependants come from the counts typed for them, and the spouse whom the
    // statement counts (有) joins them once, under the condition her amount
    // names; a spouse who is 老人 is marked in the spouse's own box instead.
    const auto typed = [&](int row) {
        return std::max<std::int64_t>(0, d.dependantCounts[std::size_t(row)]);
    };
    const auto& a = d.deductionAmounts;
    const bool counted = spouseFlag == 1;
    const bool special = counted && (a[7] > 0 || a[8] > 0);
    const bool disabled = counted && !special && a[6] > 0;
    c.elderly = typed(4) + n[6];
    c.specialDisabled = typed(2) + typed(3) + (special ? 1 : 0);
    c.otherDisabled = typed(1) + (disabled ? 1 : 0);
    return c;
}

bool spouseElderlyMark(const DependantsPrintValues& d, std::int32_t spouseFlag)
{
    return spouseFlag == 1 && d.deductionAmounts[9] > 0;
}

std::optional<int> parsePrintShift(const std::string& text)
{
    const std::optional<ledger::Amount> v = ledger::parseCellAmount(text);
    if (!v || *v < INT16_MIN || *v > INT16_MAX)
        return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace printing
