#include "yearend/rules/dependantsreading.h"

#include <algorithm>

namespace yearend
{

namespace
{

// Whether the register names the condition of row 1 (障害者/勤労学生) or 2.
bool namesRowCondition(const OwnConditions& own, int row)
{
    return row == kRowDisabled ? own.has(kOwnDisabled) || own.has(kOwnWorkingStudent)
                               : own.has(kOwnSpecialDisabled);
}

} // namespace

EmployeeAmountKind employeeAmountKind(const OwnConditions& own)
{
    if (own.has(kOwnWorkingStudent))
        return EmployeeAmountKind::WorkingStudent;
    if (own.has(kOwnWidow) || own.has(kOwnWidower))
        return EmployeeAmountKind::Widowhood;
    return EmployeeAmountKind::Disability;
}

DependantsReading interpretDeclaration(const DependantsRecord& stored, const OwnConditions& own)
{
    DependantsReading out;
    Amounts& a = out.amounts;
    a = stored.amounts;
    const EmployeeAmountKind kind = employeeAmountKind(own);
    auto employeeDisabled = [&] {
        return out.employeeMark != 0 || a[kEmployeeSpecialDisabled] > 0 ||
               (a[kEmployeeDisabled] > 0 && kind == EmployeeAmountKind::Disability) ||
               own.has(kOwnSpecialDisabled) || own.has(kOwnDisabled);
    };
    auto spouseHolds = [&](int row) {
        if (row == kRowElderly)
            return spouseConditionByAmount(a, kRowElderly);
        for (int r = kRowDisabled; r <= kRowLivingSpecialDisabled; ++r)
            if (spouseConditionByAmount(a, r))
                return true;
        return false;
    };

    // The special row before the other, so that of two the employee is
    // 特別障害者, as the register has it.
    for (int row : {kRowSpecialDisabled, kRowDisabled, kRowLivingSpecialDisabled, kRowElderly}) {
        const int amountIndex = kRowAmountFirst + categoryOfRow(row) - 1;
        const std::int32_t rate = rowRate(row);
        std::int64_t beyond =
            a[amountIndex] / rate - std::max<std::int64_t>(0, stored.dependantCounts[row]);
        if (beyond <= 0)
            continue;
        if (row == kRowDisabled || row == kRowSpecialDisabled) {
            const int ownAmount =
                row == kRowDisabled ? kEmployeeDisabled : kEmployeeSpecialDisabled;
            if (namesRowCondition(own, row)) {
                // His, by the register: given back as its amount, or not at all.
                if (a[ownAmount] == 0) {
                    a[ownAmount] = rate;
                    a[amountIndex] -= rate;
                }
                --beyond;
            } else if (!employeeDisabled()) {
                out.employeeMark = row;
                --beyond;
            }
        }
        static_assert(kSpouseElderly - kSpouseDisabled == kRowElderly - kRowDisabled);
        const int spouseAmount = kSpouseDisabled + row - kRowDisabled;
        if (beyond > 0 && !spouseHolds(row) && a[spouseAmount] == 0) {
            a[spouseAmount] = rate;
            a[amountIndex] -= rate;
        }
    }

    for (int row = 1; row <= kConditionRows; ++row)
        out.typed[std::size_t(row)] = std::max(0, stored.dependantCounts[std::size_t(row)]);
    out.headCount = std::max(0, stored.categoryCounts[kHeadCountCategory]);
    out.spouseNamed = !stored.grid[std::size_t(gridCell(1, 1))].empty();

    auto& marked = out.ownConditions;
    marked[kOwnElderly] = a[kEmployeeElderly] > 0;
    marked[kOwnSpecialDisabled] =
        a[kEmployeeSpecialDisabled] > 0 || out.employeeMark == kRowSpecialDisabled;
    marked[kOwnSpecialWidow] = a[kEmployeeSpecialWidow] > 0;
    marked[kOwnDisabled] = out.employeeMark == kRowDisabled;
    if (a[kEmployeeDisabled] > 0) {
        switch (kind) {
        case EmployeeAmountKind::WorkingStudent:
            marked[kOwnWorkingStudent] = true;
            break;
        case EmployeeAmountKind::Widowhood:
            marked[own.has(kOwnWidow) ? kOwnWidow : kOwnWidower] = true;
            break;
        case EmployeeAmountKind::Disability:
            marked[kOwnDisabled] = true;
            break;
        }
    }
    return out;
}

bool declaresSpouse(const DependantsReading& reading)
{
    return reading.spouseNamed || spouseConditionByAmount(reading.amounts);
}

StatementCounts statementCounts(const DependantsReading& reading, bool spouseCounted)
{
    // Not the 合計 rows: they hold the employee's own 〇, which no box of
    // the statement counts. The dependants are what was typed for them; the
    // spouse's condition is what her amount holds as read.
    const auto& a = reading.amounts;
    const auto& typed = reading.typed;
    const bool special = spouseCounted && (spouseConditionByAmount(a, kRowSpecialDisabled) ||
                                           spouseConditionByAmount(a, kRowLivingSpecialDisabled));
    const bool disabled = spouseCounted && !special && spouseConditionByAmount(a, kRowDisabled);
    StatementCounts c;
    c.specific = typed[kRowSpecific];
    c.elderly = std::int64_t{typed[kRowElderly]} + typed[kRowLivingParents];
    const std::int64_t others =
        std::int64_t{reading.headCount} - c.specific - c.elderly - (spouseCounted ? 1 : 0);
    c.other = std::max<std::int64_t>(others, 0);
    c.specialDisabled = std::int64_t{typed[kRowSpecialDisabled]} +
                        typed[kRowLivingSpecialDisabled] + (special ? 1 : 0);
    c.otherDisabled = std::int64_t{typed[kRowDisabled]} + (disabled ? 1 : 0);
    return c;
}

bool spouseElderlyMark(const DependantsReading& reading, bool spouseCounted)
{
    return spouseCounted && spouseConditionByAmount(reading.amounts, kRowElderly);
}

} // namespace yearend
