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

DependantsReading readDeclaration(const DependantsRecord& stored, const OwnConditions& own)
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
        if (beyond > 0 && !spouseHolds(row)) {
            static_assert(kSpouseElderly - kSpouseDisabled == kRowElderly - kRowDisabled);
            a[kSpouseDisabled + row - kRowDisabled] = rate;
            a[amountIndex] -= rate;
        }
    }
    return out;
}

} // namespace yearend
