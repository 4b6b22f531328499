// The print buttons of the print window. Each sheet prints from what the
// last load left (loaded()) and, for the statement, the shift boxes.
#include "printing/form7.h"

#include "printing/formsheets.h"
#include "printing/printaction.h"
#include "printing/statement.h"

namespace printing
{

// Connects the six sheet buttons; each one's caption titles both its warnings and its print job.
void Form7::wirePrintButtons()
{
    Command12.onClick = [this] {
        const std::string title = Command12.caption().toStdString();
        const auto shift = statementShifts(title);
        // The checks run in order and stop at the first failure: an unusable shift is warned
        // before any unread file, and heldStatementPrints is asked last.
        if (!shift || !filesRead(title, true) || !heldStatementPrints(held_, title))
            return;
        // The complete statement adds the note, the shift and Text9's year digits; the data-only
        // print below takes the shift alone.
        const StatementOptions options{StatementNote::WithPension,
                                       StatementShift{shift->first, shift->second},
                                       Text9.text().toStdString()};
        printOnDefaultPrinter(title, employeeJob(kStatementSheet, loaded()),
                              [&](SheetWriter& w) { drawStatement(w, loaded(), options); });
    };
    Command11.onClick = [this] {
        const std::string title = Command11.caption().toStdString();
        const auto shift = statementShifts(title);
        if (!shift || !filesRead(title, true) || !heldStatementPrints(held_, title))
            return;
        printOnDefaultPrinter(
            title, employeeJob(kStatementDataSheet, loaded()), [&](SheetWriter& w) {
                drawStatementData(w, loaded(), StatementShift{shift->first, shift->second});
            });
    };
    // The blank form reads no employee data, so it runs no checks and its job carries no employee
    // keys.
    Command1.onClick = [this] {
        const std::string year = Text9.text().toStdString();
        printOnDefaultPrinter(Command1.caption().toStdString(), SheetJob{kBlankStatementSheet},
                              [&](SheetWriter& w) { drawBlankStatement(w, year); });
    };
    // The sheets over paper forms: the ledger, and the two declarations.
    for (const auto& [button, sheet] :
         {std::pair{&Command16, &kLedgerSheet}, std::pair{&Command17, &kDependantsSheet},
          std::pair{&Command18, &kInsuranceSheet}}) {
        // button and sheet are copied into the lambda: the pairs they come from last only for the
        // loop, while the pointers name a member of this form and a constant sheet. These sheets
        // use no shift and do not need the remarks read.
        button->onClick = [this, button = button, sheet = sheet] {
            if (!filesRead(button->caption().toStdString(), false))
                return;
            printOnDefaultPrinter(button->caption().toStdString(),
                                  employeeJob(sheet->name, loaded()),
                                  [&](SheetWriter& w) { sheet->draw(w, loaded()); });
        };
    }
}

} // namespace printing
