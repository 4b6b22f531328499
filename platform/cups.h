#pragma once
// The CUPS server as the program needs it: whether one is set up and which
// queue the user named (cupsconfig.h), the words its warnings use
// (cupswords.h), a print action's session with it (cupssession.h): which
// queues it has and which is the default, where an A4 landscape page lies on
// a queue's paper, handing a queue one job, and making a queue the user's
// default. Which printer the sheets go to is decided by a plain function of
// what CUPS answered.

#include "platform/cupsconfig.h"
#include "platform/cupssession.h"
#include "platform/cupswords.h"

#include <string>
#include <vector>

namespace platform
{

// The printer the sheets go to: "PDF" (the program's own) when the operator
// chose it or there is no CUPS to print to (none set up, or a server without
// queues); the default queue when it exists; otherwise nothing, which is the
// "no printer" message (naming the default when it is gone), never a PDF
// file the clerk did not ask for. A queue that CUPS itself calls "PDF"
// stands for the program's PDF printer.
std::string defaultPrinterFrom(const CupsAnswer& answer, bool pdfChosen);

// The printers offered for choice: the queues, then "PDF" once.
std::vector<std::string> offeredPrinters(const std::vector<std::string>& queues);

} // namespace platform
