#include "app/startup.h"

#include "app/forms.h"
#include "ledger/forms.h"
#include "payroll/forms.h"
#include "platform/core/files.h"
#include "platform/core/host.h"
#include "platform/core/savetogether.h"
#include "platform/form.h"
#include "platform/printers.h"
#include "printing/forms.h"
#include "records/damage.h"
#include "records/paths.h"
#include "registry/forms.h"
#include "yearend/forms.h"

#include <filesystem>

namespace app
{

void registerAllForms()
{
    registerAppForms();
    registry::registerRegistryForms();
    ledger::registerLedgerForms();
    payroll::registerPayrollForms();
    yearend::registerYearEndForms();
    printing::registerPrintingForms();
}

namespace
{
// A save of several files that a kill or a power cut cut short is undone or
// completed before any window reads the data tree, and told once: its
// record goes with the recovery.
void recoverSaves()
{
    const auto recovery = platform::recoverInterruptedSaves(records::dataRoot());
    const std::string text = platform::recoveryText(recovery, records::fileName);
    if (!text.empty())
        platform::warning(text, "前回の保存");
}

// Temporary files that a write cut short by a crash left in the data tree,
// and a PDF cut short in the print folder.
void sweepTemporaries()
{
    platform::removeStaleTemporaries(platform::pdfFolder());
    const auto root = records::dataRoot();
    if (!platform::folderExists(root))
        return;
    platform::removeStaleTemporaries(root);
    for (const std::string& name : platform::folderEntries(root))
        if (platform::folderExists(root / name))
            platform::removeStaleTemporaries(root / name);
}
} // namespace

void startProgram()
{
    recoverSaves();
    sweepTemporaries();
    // Loading the main window runs the start-up sequence, which creates
    // every work window hidden before the main window first shows.
    platform::showForm("Form1");
}

} // namespace app
