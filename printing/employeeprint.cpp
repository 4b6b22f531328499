#include "printing/employeeprint.h"

namespace printing
{

DependantsPrintValues dependantsPrintValues(const yearend::DependantsRecord& stored,
                                            const yearend::OwnConditions& own)
{
    DependantsPrintValues v;
    v.grid = stored.grid;
    v.spouseIncome = stored.spouseIncome;
    v.reading = yearend::interpretDeclaration(stored, own);
    v.declared = true;
    return v;
}

yearend::OwnConditions ownConditionsOf(const registry::EmployeeRecord& employee)
{
    yearend::OwnConditions own;
    for (int s = 1; s <= yearend::kOwnConditionCount; ++s)
        own.status[std::size_t(s)] = employee.status[std::size_t(s)];
    return own;
}

bool statusMarked(const EmployeePrint& e, int slot)
{
    if (slot < 1 || slot > registry::kStatusSlots)
        return false;
    // The conditions the deduction total counts are marked as the
    // declaration counts them, whatever the register says today; his age
    // (老年者) and the rest of the register stand as registered.
    if (e.dependants.declared && slot <= yearend::kOwnConditionCount &&
        slot != yearend::kOwnElderly)
        return e.dependants.reading.ownConditions[std::size_t(slot)];
    if (e.employee.status[std::size_t(slot)] == registry::kStatusLiteral[std::size_t(slot)] &&
        *registry::kStatusLiteral[std::size_t(slot)] != '\0')
        return true;
    return slot <= yearend::kOwnConditionCount &&
           e.dependants.reading.ownConditions[std::size_t(slot)];
}

std::optional<int> parsePrintShift(const std::string& text)
{
    const std::optional<ledger::Amount> v = ledger::parseCellAmount(text);
    if (!v || *v < INT16_MIN || *v > INT16_MAX)
        return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace printing
