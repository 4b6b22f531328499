// The print buttons of the print window. Each sheet prints from what the
// last load left (loaded()) and, for the statement, the shift boxes.
#include "printing/form7.h"

#include "platform/host.h"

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
    for (platform::CommandButton* statement : {&Command12, &Command11}) {
        statement->onClick = [this, statement] {
            if (statementShifts(statement->caption().toStdString()))
                notAvailable(*statement);
        };
    }
    for (platform::CommandButton* sheet : {&Command1, &Command16, &Command17, &Command18})
        sheet->onClick = [sheet] { notAvailable(*sheet); };
}

} // namespace printing
