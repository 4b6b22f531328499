#include "yearend/form4.h"

namespace yearend {

Form4::Form4() : Form("Form4")
{
    setCaption(QStringLiteral("保険等"));
    setSizeTwips(9000, 3000);
    Text85.hide();
    Command36.setCaption(QStringLiteral("nenGO"));
    Command36.hide();
    Text161.hide();
    Text162.hide();
    Command3.setCaption(QStringLiteral("クリア"));
    Command3.place(240, 120, 2400, 360);
    Command2.setCaption(QStringLiteral("データ呼出"));
    Command2.place(240, 540, 2400, 360);
    Command5.setCaption(QStringLiteral("給与控除社保料呼出"));
    Command5.place(240, 960, 2400, 360);
    Text91.place(240, 1380, 2400, 360);
    Command1.setCaption(QStringLiteral("計　算　実　行"));
    Command1.place(240, 1800, 2400, 360);
    Command36.onClick = [this] { yearCode = Text85.text(); };
    Command3.onClick = [this] { Text91.setText(QString()); };
}

} // namespace yearend
