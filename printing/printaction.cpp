/*
 * Runs a sheet as one job on the default printer, then names any PDF file it went into, whether
 * printing returns or throws; also decides from a held declaration whether a statement prints.
 */
#include "printing/printaction.h"

#include "platform/core/host.h"
#include "platform/printers.h"

namespace printing
{

bool printOnDefaultPrinter(const std::string& caption, const SheetJob& job,
                           const std::function<void(SheetWriter&)>& sheet)
{
    // No printer: nothing is drawn and false is returned.
    auto printer = platform::openDefaultPrinter(caption);
    if (!printer)
        return false;
    bool printed = false;
    try {
        printed = printSheet(*printer, caption, job, sheet);
    } catch (...) {
        // A sheet that went into its file is named, whatever failed after.
        platform::tellPdfFiles(*printer, caption, platform::PrintScope::OneSheet);
        throw;
    }
    platform::tellPdfFiles(*printer, caption, platform::PrintScope::OneSheet);
    return printed;
}

bool heldStatementPrints(const std::optional<HeldDeclaration>& held, const std::string& title)
{
    if (!held)
        return true;
    const HeldStatementWords words = heldStatementWords(*held);
    // A statement that only informs prints after the warning; otherwise the clerk's OK or Cancel
    // decides.
    if (!words.asks) {
        platform::warning(words.text, title);
        return true;
    }
    return platform::askOkCancel(words.text, title);
}

} // namespace printing
