#pragma once
// How a stored dependants file is read back: what the dependants window
// shows on opening it and what the statement counts from it. One reading
// for both, so that a file never opened prints what opening it would show.

#include "yearend/rules/dependants.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/employeeconditions.h"

namespace yearend
{

// What the register's condition makes of the employee's amount 2.
EmployeeAmountKind employeeAmountKind(const OwnConditions& own);

struct DependantsReading {
    // The stored amounts 1–17, each row's counted share beyond its typed
    // dependants moved to the amount of the person who takes it.
    Amounts amounts{};
    // The row (1 or 2) of the employee's own 〇 that a share gives back,
    // 0 for none.
    int employeeMark = 0;
};

// A row's amount (lines 10–15) divided by its rate is how many the row
// counted; what it counted beyond the typed dependants (lines 75–80) goes
// to a person who can hold it and holds no amount of that kind. Rows 1 and
// 2: first the employee, to his amount 2 or 3 where the register names the
// row's condition (if that amount is not 0, the share is not given back),
// else as his own 〇 where he holds no disability; a further share the
// spouse. Rows 3 and 4: the spouse. A spouse's share moves from the row to
// her amount 6–9; the employee's to his amount, or stays in the row for his
// 〇. So lines 1–16 change only by a share moving, and what no amount backs
// (a mark, a count) or no one can hold is not given back.
DependantsReading readDeclaration(const DependantsRecord& stored, const OwnConditions& own);

} // namespace yearend
