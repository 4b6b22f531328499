#include "ledger/form2.h"

namespace ledger {

Form2::Form2() : Form("Form2")
{
    setCaption(QStringLiteral("源泉徴収簿"));
    setSizeTwips(9000, 3000);
    Text10.hide();
    Command36.setCaption(QStringLiteral("nenGO"));
    Command36.hide();
    Command36.onClick = [this] { yearCode = Text10.text(); };
}

} // namespace ledger
