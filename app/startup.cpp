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
// completed before any window reads the data tree, and the temporaries that
// interrupted writes left there go; the clerk is told, and the words stay
// beside the data until the box is answered. While another running copy
// saves, the start waits and says so.
void recoverSaves()
{
    const platform::SaveTree tree = records::dataTree();
    for (;;) {
        const platform::SaveRecovery recovery = platform::recoverInterruptedSaves(tree);
        if (recovery.busy) {
            platform::warning(platform::busyTreeDescription() +
                                  "\n保存が終わってから「OK」を押してください。",
                              "データの保存中");
            continue;
        }
        const std::string text = platform::recoveryText(recovery, records::fileName);
        if (!text.empty())
            platform::warning(text, "前回の保存");
        platform::forgetToldNotes(recovery);
        return;
    }
}
} // namespace

void startProgram()
{
    recoverSaves();
    // A PDF cut short in the print folder.
    platform::removeStaleTemporaries(platform::pdfFolder());
    // Loading the main window runs the start-up sequence, which creates
    // every work window hidden before the main window first shows.
    platform::showForm("Form1");
}

} // namespace app
