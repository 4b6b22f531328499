#include "yearend/form5.h"

namespace yearend {

Form5::Form5() : Form("Form5")
{
    setCaption(QStringLiteral("扶養控除等"));
    setSizeTwips(9000, 4500);
    Text73.hide();
    Command36.setCaption(QStringLiteral("nenGO"));
    Command36.hide();
    Text161.hide();
    Text162.hide();
    Command10.setCaption(QStringLiteral("クリア"));
    Command10.place(240, 120, 2400, 360);
    Command9.setCaption(QStringLiteral("データ呼出"));
    Command9.place(240, 540, 2400, 360);
    Command22.setCaption(QStringLiteral("表示"));
    Command22.place(240, 960, 2400, 360);
    Text48.place(240, 1380, 2400, 360);
    Command3.setCaption(QStringLiteral("計算実行"));
    Command3.place(240, 1800, 2400, 360);
    Option1.setCaption(QStringLiteral("障害・寡婦学生等"));
    Option1.place(240, 2220, 2400, 360);
    Option2.setCaption(QStringLiteral("特別障害者"));
    Option2.place(240, 2640, 2400, 360);
    Option12.setCaption(QStringLiteral("特別寡婦"));
    Option12.place(240, 3060, 2400, 360);
    Option7.setCaption(QStringLiteral("老年者"));
    Option7.place(240, 3480, 2400, 360);
    Command36.onClick = [this] { yearCode = Text73.text(); };
    Command10.onClick = [this] { Text48.setText(QString()); };
    // The employee's own condition: one of four, each setting the amounts
    // the dependants computation adds for it.
    Option1.onClick = [this] {
        showOwnCondition(QStringLiteral("障害者"), &Option1);
        ownConditionDeduction = 270000;
        specialDisability = 0;
        specialWidow = 0;
    };
    Option2.onClick = [this] {
        showOwnCondition(QStringLiteral("特別障害者"), &Option2);
        specialDisability = 400000;
        specialWidow = 0;
    };
    Option12.onClick = [this] {
        showOwnCondition(QStringLiteral("特別寡婦"), &Option12);
        specialWidow = 350000;
        specialDisability = 0;
    };
    Option7.onClick = [this] {
        showOwnCondition(QString(), &Option7);
        specialDisability = 0;
        specialWidow = 0;
    };
}

} // namespace yearend
