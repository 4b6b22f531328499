#include "app/startup.h"

#include "app/forms.h"
#include "ledger/forms.h"
#include "payroll/forms.h"
#include "platform/form.h"
#include "printing/forms.h"
#include "registry/forms.h"
#include "yearend/forms.h"

namespace app {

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
    // Loading the main window runs the start-up sequence, which creates
    // every work window hidden before the main window first shows.
    platform::showForm("Form1");
}

} // namespace app
