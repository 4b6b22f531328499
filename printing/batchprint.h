#pragma once
// The rules of the batch print window: which employees of a company a run
// walks, how each one is loaded (through the print window's own load, from
// empty values, so that a batch sheet equals the one-employee sheet), and
// the warning that ends a run which could not print everyone. Plain C++.

#include "printing/employeeload.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace printing
{

// An employee's register record as a run finds it; a number that makes no
// key has none.
records::Load<registry::EmployeeRecord> employeeOnFile(int company, int employee);

// The highest employee number (1–99) of the company that has a register
// record, readable or not; 0 when there is none. Gaps below it are walked
// past, never a reason to stop.
int lastEmployeeNumber(int company);

// The first and last number of a range run from its two boxes: nothing when
// a box holds no employee number 1–99 (numbers beyond would name another
// company's employees). A start above the end walks no one.
std::optional<std::pair<int, int>> batchRange(const std::string& start, const std::string& end);

// The tax year's two digits as the statement prints them: "H18" → "18".
std::string yearDigits(const std::string& yearCode);

// One employee as the batch prints him: the print window's load from empty
// values, the remarks, and the spouse flag that the print window derives
// after its load.
EmployeePrintLoad loadBatchEmployee(const std::string& yearCode, int company, int employee);

// Why a sheet is not printed from files that did not read, named as every
// warning names them: "読み取れないファイルがあります: H18\12022.txt: …".
std::string unreadableFilesReason(const std::vector<std::string>& files);

// An employee a run could not print, and why.
struct BatchFailure {
    int employee = 0;
    std::string reason;
};
// The one warning at the end of a run; empty when everyone printed.
std::string batchFailureMessage(const std::vector<BatchFailure>& failures);

// An employee whose sheet printed with items cut to fit their boxes.
struct BatchCut {
    int employee = 0;
    std::string sheet;
    std::vector<std::string> items;
};
// The end of a run: who could not be printed, then whose sheets had items
// cut; empty when every sheet printed whole.
std::string batchRunMessage(const std::vector<BatchFailure>& failures,
                            const std::vector<BatchCut>& cuts);

// An employee whose sheet went out from a declaration that the dependants
// window's opening holds.
struct BatchHeld {
    int employee = 0;
    HeldDeclaration declaration;
    // The sheet was his statement, which prints the persons and marks the
    // declaration counts; the other sheets print what is stored.
    bool statement = false;
};
// Who of a run printed from a held declaration: those whose sheets print as
// recorded, then those whose statements do not, each with both totals;
// appended to the run's end, empty for none.
std::string batchHeldMessage(const std::vector<BatchHeld>& held);

// Where a run lost its printer (its print server does not answer), and why.
struct BatchStop : BatchFailure {
    // The server fell silent with this employee's whole job: his sheet may
    // still print.
    bool mayHavePrinted = false;
};
// The one warning of a run that lost its printer at an employee: that
// cause, where the run stopped (at that employee, or after him when his
// sheet may still print), then what the run had met before.
std::string batchStopMessage(const BatchStop& stop, const std::vector<BatchFailure>& failures,
                             const std::vector<BatchCut>& cuts);

} // namespace printing
