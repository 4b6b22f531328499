#pragma once
// Reading one employee's records of one tax year into the print window's
// state. Plain C++: the window shows what comes back and reports the files
// that could not be read.

#include "printing/employeeprint.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace printing
{

// A dependants declaration that the dependants window's opening holds at
// its stored total, as the sheets print it all the same.
struct HeldDeclaration {
    // Its name, as every warning gives it: "H18\12022.txt".
    std::string file;
    // Its stored total (line 17).
    std::int32_t recordedTotal = 0;
    // What the persons and marks of the statement printed from it are worth
    // (statementDeductionTotal).
    std::int64_t statementTotal = 0;
    bool statementAsRecorded() const { return statementTotal == recordedTotal; }
    bool operator==(const HeldDeclaration&) const = default;
};

struct EmployeePrintLoad {
    EmployeePrint state;
    // The files that exist but could not be read whole, each by its one
    // name and why ("H18\2012.txt: 壊れているか、途中で切れています。");
    // what they hold stays empty.
    std::vector<std::string> unreadable;
    // The dependants declaration read, where the dependants window's
    // opening holds it (yearend::openingHolds).
    std::optional<HeldDeclaration> heldDeclaration;
    // The files behind `unreadable`, in its order.
    std::vector<std::filesystem::path> unreadablePaths;
    // The remarks, where they are read with the rest (the batch's load) and
    // did not read whole: only a statement prints them.
    std::vector<std::string> unreadableRemarks;
};

// Every record of the employee but the remarks, which are read apart
// (readPrintRemarks): company, employee, ledger and the four year-end files.
// company and employee must be a valid key; a missing file leaves its part
// empty, as a new record is.
EmployeePrintLoad loadEmployeePrint(const std::string& yearCode, int company, int employee);

struct PrintRemarksLoad {
    registry::Remarks remarks;
    std::vector<std::string> unreadable;
};
PrintRemarksLoad readPrintRemarks(const std::string& yearCode, std::int32_t personKey);

// What the print window says of a declaration the dependants window's
// opening holds: that it shows and prints it as stored where its statement
// is worth the stored total, else both figures.
std::string heldDeclarationMessage(const HeldDeclaration& held);

// What a press that prints the statement of such a declaration says, every
// time: that the statement is what the record holds, or both figures and
// the question whether to print it all the same (`asks`).
struct HeldStatementWords {
    std::string text;
    bool asks = false;
};
HeldStatementWords heldStatementWords(const HeldDeclaration& held);

// The warning that lists unreadable files, one a line after its lead-in.
std::string unreadableMessage(const std::vector<std::string>& files);

} // namespace printing
