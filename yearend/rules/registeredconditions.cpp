#include "yearend/rules/registeredconditions.h"

namespace yearend
{

EmployeeAmountKind employeeAmountKind(const OwnConditions& own)
{
    if (own.has(kOwnWorkingStudent))
        return EmployeeAmountKind::WorkingStudent;
    if (own.has(kOwnWidow) || own.has(kOwnWidower))
        return EmployeeAmountKind::Widowhood;
    return EmployeeAmountKind::Disability;
}

RegisteredSelection registeredSelection(const OwnConditions& own)
{
    RegisteredSelection s;
    for (int status = 1; status <= kOwnConditionCount; ++status)
        s.names = s.names || own.has(status);
    auto notCounted = [&s](int status, int instead, bool noLine) {
        s.notCounted.push_back({status, instead, noLine});
    };
    // One disability a person, the higher grade.
    const int disability = own.has(kOwnSpecialDisabled) ? kOwnSpecialDisabled
                           : own.has(kOwnDisabled)      ? kOwnDisabled
                                                        : 0;
    if (own.has(kOwnSpecialDisabled) && own.has(kOwnDisabled))
        notCounted(kOwnDisabled, kOwnSpecialDisabled, false);
    // One of 特別寡婦, 寡婦 and 寡夫: the special one, else 寡婦 (the
    // statement marks 寡婦 where amount 2 holds one of the two).
    int widowhood = 0;
    for (int status : {kOwnSpecialWidow, kOwnWidow, kOwnWidower})
        if (own.has(status)) {
            if (widowhood)
                notCounted(status, widowhood, false);
            else
                widowhood = status;
        }
    const bool student = own.has(kOwnWorkingStudent);
    // 寡婦 or 寡夫 and 勤労学生 may count together, but each is amount 2:
    // the file keeps the 勤労学生, as it always read amount 2 beside one.
    if (student && (widowhood == kOwnWidow || widowhood == kOwnWidower)) {
        notCounted(widowhood, kOwnWorkingStudent, true);
        widowhood = 0;
    }

    if (widowhood == kOwnSpecialWidow)
        s.amounts[kEmployeeSpecialWidow] = kSpecialWidowAmount;
    else if (widowhood || student)
        s.amounts[kEmployeeDisabled] = kDisabledAmount;
    if (student && widowhood == kOwnSpecialWidow)
        s.amounts[kEmployeeDisabled] = kDisabledAmount;
    // A disability alone is its amount, as its selector writes it; beside
    // an amount, it is his 〇 in its row.
    if (disability && (s.amounts[kEmployeeDisabled] > 0 || s.amounts[kEmployeeSpecialWidow] > 0))
        s.disabilityRow = disability == kOwnSpecialDisabled ? kRowSpecialDisabled : kRowDisabled;
    else if (disability == kOwnSpecialDisabled)
        s.amounts[kEmployeeSpecialDisabled] = kSpecialDisabledAmount;
    else if (disability == kOwnDisabled)
        s.amounts[kEmployeeDisabled] = kDisabledAmount;

    for (int status : {disability, widowhood})
        if (status)
            s.counted[std::size_t(status)] = true;
    s.counted[kOwnWorkingStudent] = student;
    return s;
}

std::string notCountedWords(const RegisteredSelection& selection)
{
    if (selection.notCounted.empty())
        return {};
    std::string words;
    for (const auto& n : selection.notCounted) {
        const std::string status = kOwnConditionWords[std::size_t(n.status)];
        const std::string instead = kOwnConditionWords[std::size_t(n.instead)];
        words += "社員登録の本人の条件の" + status + "は、" + instead +
                 (n.noLine ? "と同じ行（2行目）の控除で、申告に両方は記録できないため"
                           : "と重ねて数えられないため") +
                 "、数えていません（" + instead + "を数えます）。\n";
    }
    return words + "社員登録の本人の条件を確かめてください。\n";
}

} // namespace yearend
