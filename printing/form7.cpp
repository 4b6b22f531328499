#include "printing/form7.h"

namespace printing {

Form7::Form7() : Form("Form7")
{
    setCaption(QStringLiteral("年末調整印刷"));
    setSizeTwips(9000, 3000);
    Text9.hide();
    Text10.hide();
    Text161.hide();
    Text162.hide();
    Command7.setCaption(QStringLiteral("クリア"));
    Command7.place(240, 120, 2400, 360);
    Command36.setCaption(QStringLiteral("nenGO"));
    Command36.hide();
    Command5.setCaption(QStringLiteral("データ呼出"));
    Command5.place(240, 540, 2400, 360);
    Command3.setCaption(QStringLiteral("表示実行"));
    Command3.place(240, 960, 2400, 360);
    Command8.setCaption(QStringLiteral("特記事項呼出"));
    Command8.place(240, 1380, 2400, 360);
    Label24.place(2880, 120, 1800, 360);
    Label25.place(2880, 540, 1800, 360);
    Label26.place(2880, 960, 1800, 360);
    Label27.place(2880, 1380, 1800, 360);
    Command36.onClick = [this] {
        yearCode = Text10.text();
        changeYear = Text9.text();
    };
}

} // namespace printing
