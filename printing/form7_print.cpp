// The print buttons of the print window. Each sheet prints from what the
// last load left (loaded()) and, for the statement, the shift boxes.
#include "printing/form7.h"

#include "printing/formsheets.h"
#include "printing/printaction.h"
#include "printing/statement.h"

namespace printing {

void Form7::wirePrintButtons()
{
    Command12.onClick = [this] {
        const std::string title = Command12.caption().toStdString();
        const auto shift = statementShifts(title);
        if (!shift)
            return;
        const StatementOptions options{StatementNote::WithPension,
                                       StatementShift{shift->first, shift->second},
                                       Text9.text().toStdString()};
        printOnDefaultPrinter(title, [&](SheetWriter& w) { drawStatement(w, loaded(), options); });
    };
    Command11.onClick = [this] {
        const std::string title = Command11.caption().toStdString();
        const auto shift = statementShifts(title);
        if (!shift)
            return;
        printOnDefaultPrinter(title, [&](SheetWriter& w) {
            drawStatementData(w, loaded(), StatementShift{shift->first, shift->second});
        });
    };
    Command1.onClick = [this] {
        const std::string year = Text9.text().toStdString();
        printOnDefaultPrinter(Command1.caption().toStdString(),
                              [&](SheetWriter& w) { drawBlankStatement(w, year); });
    };
    // The sheets over paper forms: the ledger, and the two declarations.
    using Draw = void (*)(SheetWriter&, const EmployeePrint&);
    const std::pair<platform::CommandButton*, Draw> sheets[] = {
        {&Command16, drawLedgerSheet},
        {&Command17, drawDependantsDeclaration},
        {&Command18, drawInsuranceDeclaration},
    };
    for (const auto& [button, draw] : sheets) {
        button->onClick = [this, button = button, draw = draw] {
            printOnDefaultPrinter(button->caption().toStdString(),
                                  [&](SheetWriter& w) { draw(w, loaded()); });
        };
    }
}

} // namespace printing
