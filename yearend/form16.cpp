#include "yearend/form16.h"

namespace yearend {

Form16::Form16() : Form("Form16")
{
    setCaption(QStringLiteral("配偶者特別控除・住宅取得控除"));
    setSizeTwips(9000, 3000);
    Text85.hide();
    Command36.setCaption(QStringLiteral("nenGO"));
    Command36.hide();
    Text161.hide();
    Text162.hide();
    Command10.setCaption(QStringLiteral("クリア"));
    Command10.place(240, 120, 2400, 360);
    Command5.setCaption(QStringLiteral("DATA"));
    Command5.place(240, 540, 2400, 360);
    Command3.setCaption(QStringLiteral("計算実行"));
    Command3.place(240, 960, 2400, 360);
    Command36.onClick = [this] { yearCode = Text85.text(); };
}

} // namespace yearend
