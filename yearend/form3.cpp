#include "yearend/form3.h"

namespace yearend {

Form3::Form3() : Form("Form3")
{
    setCaption(QStringLiteral("年末調整"));
    setSizeTwips(9000, 5340);
    Text16.hide();
    Text161.hide();
    Text162.hide();
    Text40.hide();
    Text2.place(240, 120, 2400, 360);
    Text22.place(240, 540, 2400, 360);
    Text23.place(240, 960, 2400, 360);
    Text24.place(240, 1380, 2400, 360);
    Text25.place(240, 1800, 2400, 360);
    Text26.place(240, 2220, 2400, 360);
    Text29.place(240, 2640, 2400, 360);
    Command6.setCaption(QStringLiteral("ク    リ   ア"));
    Command6.place(240, 3060, 2400, 360);
    Command10.setCaption(QStringLiteral("データ呼出"));
    Command10.place(240, 3480, 2400, 360);
    Command1.setCaption(QStringLiteral("年末調整実行"));
    Command1.place(240, 3900, 2400, 360);
    Command7.setCaption(QStringLiteral("年末調整しない"));
    Command7.place(240, 4320, 2400, 360);
    Command6.onClick = [this] {
        for (auto* t : {&Text2, &Text22, &Text23, &Text24, &Text25, &Text26, &Text29})
            t->setText(QString());
    };
}

} // namespace yearend
