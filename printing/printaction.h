#pragma once
// A print button's action on the system's default printer: no printer is
// an error message and nothing is drawn; otherwise the sheet prints as one
// job, and a failure discards it with a warning titled by the caption. A
// sheet that went into a PDF file ends with a box that names the file.

#include "printing/employeeload.h"
#include "printing/sheetwriter.h"

#include <optional>

namespace printing
{

bool printOnDefaultPrinter(const std::string& caption, const SheetJob& job,
                           const std::function<void(SheetWriter&)>& sheet);

// Whether a press prints the statement of the loaded employee, whose
// dependants declaration the dependants window's opening may hold (`held`):
// at every press, whoever told the file before, it is said under `title`
// that the statement is what the record holds, or both figures are given
// and the clerk is asked whether to print it all the same.
bool heldStatementPrints(const std::optional<HeldDeclaration>& held, const std::string& title);

} // namespace printing
