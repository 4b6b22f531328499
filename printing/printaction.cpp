#include "printing/printaction.h"

#include "platform/printers.h"

namespace printing
{

bool printOnDefaultPrinter(const std::string& caption, const SheetJob& job,
                           const std::function<void(SheetWriter&)>& sheet)
{
    auto printer = platform::openDefaultPrinter(caption);
    if (!printer)
        return false;
    const bool printed = printSheet(*printer, caption, job, sheet);
    platform::tellPdfFiles(*printer, caption, platform::PrintScope::OneSheet);
    return printed;
}

} // namespace printing
