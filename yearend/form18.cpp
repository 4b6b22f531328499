/*
 * Shows a fixed notice of dependant birth-date limits in five stacked labels on a pale yellow
 * window. The constructor lays the window out, Form_Load fills in the captions, and the END button
 * unloads the window.
 */
#include "yearend/form18.h"

namespace yearend
{

Form18::Form18() : Form("Form18")
{
    setCaption(QStringLiteral("Form18"));
    setSizeTwips(6600, 3300);
    setBackColor(0x00C0FFFF); // pale yellow
    const QString gothic = QStringLiteral("ＭＳ Ｐゴシック");
    int top = 180;
    // Tops run 180, 630, 1080, 1530 and 1980; the first label is the bold, larger heading.
    for (auto* l : {&Label1, &Label2, &Label3, &Label4, &Label5}) {
        l->place(240, top, 6120, 330);
        l->setVbFont(gothic, l == &Label1 ? 11.25 : 9.75, l == &Label1);
        top += 450;
    }
    Command1.setCaption(QStringLiteral("ＥＮＤ"));
    Command1.place(5160, 2520, 1200, 420);
    // The notice is made again on its next opening.
    Command1.onClick = [] { platform::unloadForm("Form18"); };
}

void Form18::Form_Load()
{
    Label1.setCaption(QStringLiteral("平成１７年分の扶養控除の参照・抄"));
    Label2.setCaption(QStringLiteral("老人配偶者：昭和１１年１月１日生まれ以前"));
    Label3.setCaption(QStringLiteral("特定扶養家族：昭和５８年１月２日～平成２年１月１日"));
    Label4.setCaption(QStringLiteral("老人扶養：昭和１１年１月１日生まれ以前"));
    Label5.setCaption(QStringLiteral("老年者控除は廃止されました。"));
}

} // namespace yearend
