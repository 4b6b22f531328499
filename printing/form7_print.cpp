// The print buttons of the print window. Each sheet prints from what the
// last load left (loaded()) and, for the statement, the shift boxes.
#include "printing/form7.h"

#include "platform/host.h"
#include "printing/printaction.h"
#include "printing/statement.h"

namespace printing {

namespace {
// A sheet whose printing is not built yet says so instead of doing nothing.
void notAvailable(const platform::CommandButton& button)
{
    platform::host().messageBox("この帳票の印刷はまだ用意されていません。",
                                button.caption().toStdString(), platform::Buttons::OK,
                                platform::Icon::Information);
}
} // namespace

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
    for (platform::CommandButton* sheet : {&Command16, &Command17, &Command18})
        sheet->onClick = [sheet] { notAvailable(*sheet); };
}

} // namespace printing
