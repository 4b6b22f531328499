#include "app/startup.h"

#include "app/forms.h"
#include "ledger/forms.h"
#include "payroll/forms.h"
#include "platform/core/files.h"
#include "platform/core/host.h"
#include "platform/core/saverecovery.h"
#include "platform/form.h"
#include "platform/printers.h"
#include "printing/forms.h"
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

void startProgram()
{
    // A save that a kill or a power cut cut short is undone or completed
    // before any window reads the data tree, the clerk told; a tree that
    // another copy holds ends this one.
    platform::settleAtStart(records::dataTree());
    // A PDF cut short in the print folder.
    platform::removeStaleTemporaries(platform::pdfFolder());
    // Loading the main window runs the start-up sequence, which creates
    // every work window hidden before the main window first shows.
    platform::showForm("Form1");
}

} // namespace app
