#include "ledger/form10.h"

namespace ledger {

Form10::Form10() : Form("Form10")
{
    setCaption(QStringLiteral("給与明細書"));
    setSizeTwips(9000, 3000);
}

} // namespace ledger
