#include "yearend/rules/dependantsreading.h"

#include <algorithm>

namespace yearend
{

DependantsReading interpretDeclaration(const DependantsRecord& stored, const OwnConditions& own)
{
    using Why = DependantsReading::SetAside::Why;
    DependantsReading out;
    Amounts& a = out.amounts;
    a = stored.amounts;
    const EmployeeAmountKind kind = employeeAmountKind(own);
    const RegisteredSelection registered = registeredSelection(own);
    auto setAside = [&](int index, std::int32_t amount, Why why) {
        out.unexplained.push_back({index, amount, why});
        a[std::size_t(index)] -= amount;
    };
    // No selector writes 1 to 10 yen, and the window shows no condition for
    // it: such an amount (a file edited by hand) is no one's condition.
    for (int i :
         {kEmployeeDisabled, kEmployeeSpecialDisabled, kEmployeeSpecialWidow, kSpouseDisabled,
          kSpouseSpecialDisabled, kSpouseLivingSpecialDisabled, kSpouseElderly})
        if (a[std::size_t(i)] > 0 && a[std::size_t(i)] <= kLeastConditionAmount)
            setAside(i, a[std::size_t(i)], Why::NoCondition);

    // What his amounts hold as stored: amount 3 is his 特別障害者 by the
    // file itself; amount 2 is what a register condition reads it as, or
    // nothing the file can say.
    const bool specialStored = a[kEmployeeSpecialDisabled] > 0;
    const bool amount2Stored = a[kEmployeeDisabled] > 0;
    const bool amount2Read = own.has(kOwnDisabled) || own.has(kOwnWidow) || own.has(kOwnWidower) ||
                             own.has(kOwnWorkingStudent);
    const bool amount2Disabled =
        amount2Stored && amount2Read && kind == EmployeeAmountKind::Disability;
    const bool amount2Beside =
        amount2Stored && amount2Read && kind != EmployeeAmountKind::Disability;

    // The file does not say which condition his amount 2, 3 or 5 holds;
    // today's register does, or nothing does. What they held as stored
    // decides his shares all the same.
    if (a[kEmployeeDisabled] > 0 && !amount2Read)
        setAside(kEmployeeDisabled, a[kEmployeeDisabled], Why::Register);
    if (a[kEmployeeSpecialDisabled] > 0 && !own.has(kOwnSpecialDisabled))
        setAside(kEmployeeSpecialDisabled, a[kEmployeeSpecialDisabled], Why::Register);
    if (a[kEmployeeSpecialWidow] > 0 && !own.has(kOwnSpecialWidow))
        setAside(kEmployeeSpecialWidow, a[kEmployeeSpecialWidow], Why::Register);

    // Her amounts are hers as stored: she is declared by her name or by one.
    const bool spouseDeclared =
        !stored.grid[std::size_t(gridCell(1, 1))].empty() || spouseConditionByAmount(a);
    auto spouseHolds = [&](int row) {
        if (row == kRowElderly)
            return spouseConditionByAmount(a, kRowElderly);
        for (int r = kRowDisabled; r <= kRowLivingSpecialDisabled; ++r)
            if (spouseConditionByAmount(a, r))
                return true;
        return false;
    };
    static_assert(kSpouseElderly - kSpouseDisabled == kRowElderly - kRowDisabled);
    // Rows 1 and 2 hold his 〇 as well as hers: a share there is the
    // spouse's only where the file declares her. Rows 3 and 4 hold no 〇 but hers.
    auto spouseCanTake = [&](int row) {
        const bool sharedRow = row == kRowDisabled || row == kRowSpecialDisabled;
        return (spouseDeclared || !sharedRow) && !spouseHolds(row) &&
               a[std::size_t(kSpouseDisabled + row - kRowDisabled)] == 0;
    };
    // A share leaves its row for the amount of the person who holds it.
    auto move = [&](int from, int to, std::int32_t rate) {
        a[std::size_t(to)] = rate;
        a[std::size_t(from)] -= rate;
        out.moved.push_back({from, to, rate});
    };
    // A share moves into his amount only where it is 0; else it is counted in it.
    auto intoHisAmount = [&](int index, int amountIndex, std::int32_t rate) {
        if (a[std::size_t(index)] == 0)
            move(amountIndex, index, rate);
    };

    // His 障害者, registered and stored in amount 2, is his one disability:
    // he is no 特別障害者 beside it (the window, raising him, stores amount
    // 2 as 0), and a special share the spouse can take is hers.
    const bool disabledByAmount2 = amount2Disabled && registered.counted[kOwnDisabled];

    // The special row before the other: of two, he is 特別障害者.
    bool tookSpecial = false;
    for (int row : {kRowSpecialDisabled, kRowDisabled, kRowLivingSpecialDisabled, kRowElderly}) {
        const int amountIndex = kRowAmountFirst + categoryOfRow(row) - 1;
        const std::int32_t rate = rowRate(row);
        std::int64_t beyond =
            a[amountIndex] / rate - std::max<std::int64_t>(0, stored.dependantCounts[row]);
        if (beyond <= 0)
            continue;
        if (row == kRowSpecialDisabled && !specialStored &&
            !(disabledByAmount2 && spouseCanTake(row))) {
            if (registered.amounts[kEmployeeSpecialDisabled] > 0)
                intoHisAmount(kEmployeeSpecialDisabled, amountIndex, rate);
            else
                out.employeeMark = row;
            tookSpecial = true;
            --beyond;
        } else if (row == kRowDisabled && !specialStored && !tookSpecial) {
            if (amount2Stored && !amount2Beside && spouseCanTake(row)) {
                setAside(amountIndex, rate, Why::Unplaceable);
                --beyond;
            } else if (!amount2Disabled) {
                if (registered.counted[kOwnSpecialDisabled])
                    setAside(amountIndex, rate, Why::ExcludedByRegister);
                else if (registered.disabilityRow == 0 &&
                         registered.amounts[kEmployeeDisabled] > 0 &&
                         kind != EmployeeAmountKind::Widowhood)
                    // His 障害者 or 勤労学生, which the register holds by amount 2.
                    intoHisAmount(kEmployeeDisabled, amountIndex, rate);
                else
                    out.employeeMark = row;
                --beyond;
            }
        }
        const int spouseAmount = kSpouseDisabled + row - kRowDisabled;
        if (beyond > 0 && spouseCanTake(row))
            move(amountIndex, spouseAmount, rate);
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
            // One disability a person: his special 〇 is the grade that counts.
            marked[kOwnDisabled] = !marked[kOwnSpecialDisabled];
            break;
        }
    }
    return out;
}

DependantsInput openingInput(const DependantsRecord& stored, const OwnConditions& own)
{
    const DependantsReading reading = interpretDeclaration(stored, own);
    DependantsInput in;
    Amounts& a = in.selectorAmounts;
    a = reading.amounts;
    // His selectors: each restored one leaves its amount alone, the last
    // standing; then the register's, as "表示" chooses it.
    auto selectOwn = [&a](int index) {
        static constexpr std::int32_t kWrites[6] = {
            0, 0, kDisabledAmount, kSpecialDisabledAmount, 0, kSpecialWidowAmount};
        for (int i : kEmployeeAmounts)
            a[std::size_t(i)] = 0;
        a[std::size_t(index)] = kWrites[index];
    };
    for (int i : {kEmployeeDisabled, kEmployeeSpecialDisabled, kEmployeeSpecialWidow})
        if (reading.amounts[std::size_t(i)] > kLeastConditionAmount)
            selectOwn(i);
    const RegisteredSelection registered = registeredSelection(own);
    if (registered.names)
        for (int i : kEmployeeAmounts)
            a[std::size_t(i)] = registered.amounts[std::size_t(i)];
    in.registeredDisabilityRow = registered.disabilityRow;
    // His 〇s: the register's disability, and the one the file gives back.
    if (own.has(kOwnSpecialDisabled))
        in.employeeMarks[kRowSpecialDisabled] = 1;
    else if (own.has(kOwnDisabled) || own.has(kOwnWorkingStudent))
        in.employeeMarks[kRowDisabled] = 1;
    if (reading.employeeMark != 0)
        in.employeeMarks[std::size_t(reading.employeeMark)] = 1;

    // Her selectors: of her disabilities the last, her age beside it, each
    // at the amount its selector writes; their 〇s restored.
    static constexpr std::int32_t kSpouseWrites[4] = {kDisabledAmount, kSpecialDisabledAmount,
                                                      kLivingSpecialDisabledAmount,
                                                      kElderlySpouseAmount};
    int disability = -1;
    for (int i = 0; i < 3; ++i)
        if (reading.amounts[std::size_t(kSpouseDisabled + i)] > kLeastConditionAmount)
            disability = i;
    if (reading.amounts[kSpouseElderly] > kLeastConditionAmount) {
        a[kSpouseElderly] = kSpouseWrites[3];
        in.spouseMarks[kRowElderly] = in.restoredSpouseMarks[kRowElderly] = 1;
    }
    if (disability >= 0) {
        for (int i = 0; i < 3; ++i)
            a[std::size_t(kSpouseDisabled + i)] = 0;
        a[std::size_t(kSpouseDisabled + disability)] = kSpouseWrites[disability];
        in.spouseMarks[std::size_t(disability + 1)] = 1;
        in.restoredSpouseMarks[std::size_t(disability + 1)] = 1;
    }
    for (int row = 1; row <= kConditionRows; ++row)
        in.dependantCounts[std::size_t(row)] = stored.dependantCounts[std::size_t(row)];
    in.headCount = stored.categoryCounts[kHeadCountCategory];
    in.employeeAmountKind = employeeAmountKind(own);
    in.spouseNamed = !stored.grid[std::size_t(gridCell(1, 1))].empty();
    return in;
}

bool openingHolds(const DependantsRecord& stored, const OwnConditions& own)
{
    if (!interpretDeclaration(stored, own).unexplained.empty())
        return true;
    const DependantsResult r = computeDependants(openingInput(stored, own));
    return r.status != DependantsResult::Status::Ok ||
           r.amounts[kTotalAmount] != stored.amounts[kTotalAmount];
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
