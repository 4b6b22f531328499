#pragma once
// A print button's action on the system's default printer: no printer is
// an error message and nothing is drawn; otherwise the sheet prints as one
// job, and a failure discards it with a warning titled by the caption. A
// sheet that went into a PDF file ends with a box that names the file.

#include "printing/sheetwriter.h"

namespace printing
{

bool printOnDefaultPrinter(const std::string& caption, const SheetJob& job,
                           const std::function<void(SheetWriter&)>& sheet);

} // namespace printing
