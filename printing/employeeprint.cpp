#include "printing/employeeprint.h"

#include "yearend/rules/dependants.h"
#include "yearend/rules/dependantsreading.h"

#include <algorithm>

namespace printing
{

namespace
{

// A count typed below 0 counts no one.
std::int64_t typed(const DependantsPrintValues& d, int row)
{
    return std::max<std::int64_t>(0, d.dependantCounts[std::size_t(row)]);
}

// The spouse's amounts as the dependants window gives them back on opening.
yearend::Amounts readAmounts(const DependantsPrintValues& d)
{
    yearend::DependantsRecord r;
    r.amounts = d.deductionAmounts;
    r.categoryCounts = d.categoryCounts;
    r.grid = d.grid;
    r.spouseIncome = d.spouseIncome;
    r.reservedZero = d.keptZero;
    r.dependantCounts = d.dependantCounts;
    return yearend::readDeclaration(r, d.registerConditions).amounts;
}

} // namespace

StatementCounts statementCounts(const DependantsPrintValues& d, std::int32_t spouseFlag)
{
    using namespace yearend;
    // Not the 合計 rows: they hold the employee's own marks, which no box of
    // the statement counts. The dependants are what was typed for them; the
    // spouse's condition is what her amount holds once the file is read.
    const auto a = readAmounts(d);
    const bool counted = spouseFlag == 1;
    const bool special = counted && (spouseConditionByAmount(a, kRowSpecialDisabled) ||
                                     spouseConditionByAmount(a, kRowLivingSpecialDisabled));
    const bool disabled = counted && !special && spouseConditionByAmount(a, kRowDisabled);
    StatementCounts c;
    c.specific = typed(d, kRowSpecific);
    c.elderly = typed(d, kRowElderly) + typed(d, kRowLivingParents);
    const std::int64_t others =
        std::int64_t{d.categoryCounts[kHeadCountCategory]} - c.specific - c.elderly - spouseFlag;
    c.other = std::clamp<std::int64_t>(others, 0, INT32_MAX);
    c.specialDisabled =
        typed(d, kRowSpecialDisabled) + typed(d, kRowLivingSpecialDisabled) + (special ? 1 : 0);
    c.otherDisabled = typed(d, kRowDisabled) + (disabled ? 1 : 0);
    return c;
}

bool spouseElderlyMark(const DependantsPrintValues& d, std::int32_t spouseFlag)
{
    return spouseFlag == 1 &&
           yearend::spouseConditionByAmount(readAmounts(d), yearend::kRowElderly);
}

std::optional<int> parsePrintShift(const std::string& text)
{
    const std::optional<ledger::Amount> v = ledger::parseCellAmount(text);
    if (!v || *v < INT16_MIN || *v > INT16_MAX)
        return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace printing
