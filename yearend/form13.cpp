#include "yearend/form13.h"

namespace yearend {

Form13::Form13() : Form("Form13")
{
    setCaption(QStringLiteral("集計表"));
    setSizeTwips(9000, 3000);
    Text10.hide();
    Command36.setCaption(QStringLiteral("nenGO"));
    Command36.hide();
    Text161.place(240, 120, 2400, 360);
    Text4.place(240, 540, 2400, 360);
    Text162.hide();
    Command5.setCaption(QStringLiteral("集計"));
    Command5.place(240, 960, 2400, 360);
    Command36.onClick = [this] { yearCode = Text10.text(); };
}

} // namespace yearend
