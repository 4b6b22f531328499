/*
 * Builds the bonus window: it captions and places each control, maps the eight dependants options
 * to counts and wires the buttons to the automatic and manual postings. Its holding is the
 * ledger's holding, copied when the hidden row box Text28 is filled, so postable can later tell
 * whether the ledger still holds that employee and year. Label3 shows the bonus.
 */
#include "payroll/form9.h"

#include "payroll/ledgerrow.h"

namespace payroll
{

Form9::Form9() : Form("Form9")
{
    setCaption(QStringLiteral("賞与の源泉所得税"));
    Label1.setCaption(QStringLiteral(" 賞　  与"));
    Label4.setCaption(QStringLiteral("前月給与額"));
    chkKenkou.setCaption(QStringLiteral("健康保険あり"));
    chkKoho.setCaption(QStringLiteral("雇用保険あり"));
    Frame1.setCaption(QStringLiteral("扶養家族数"));
    optFu0.setCaption(QStringLiteral("なし"));
    optFu1.setCaption(QStringLiteral(" １人"));
    optFu2.setCaption(QStringLiteral("2人"));
    optFu3.setCaption(QStringLiteral("３人"));
    optFu4.setCaption(QStringLiteral("４人"));
    Option1.setCaption(QStringLiteral("５人"));
    Option2.setCaption(QStringLiteral("６人"));
    optFu5.setCaption(QStringLiteral("７人以上"));
    Command1.setCaption(QStringLiteral("計算実行"));
    Frame3.setCaption(QStringLiteral("手動計算"));
    Command8.setCaption(QStringLiteral("社会保険等入力"));
    Command9.setCaption(QStringLiteral("源泉所得税入力"));
    Command6.setCaption(QStringLiteral("減少"));
    Command7.setCaption(QStringLiteral("扶養家族数"));
    Command10.setCaption(QStringLiteral("クリア"));
    Command4.setCaption(QStringLiteral("手動計算実行"));
    Label2.setCaption(QStringLiteral("1)雇用保険の率は、平成４年４月改訂版"));
    Command3.setCaption(QStringLiteral("END"));
    // With the first option checked, dependants keeps its starting 0 until another option is
    // clicked.
    optFu0.setChecked(true);
    layOut();

    int count = 0;
    for (platform::OptionButton* option :
         {&optFu0, &optFu1, &optFu2, &optFu3, &optFu4, &Option1, &Option2, &optFu5}) {
        // Each option captures its own index: optFu0 through optFu4 give 0 to 4, Option1 gives 5,
        // Option2 gives 6 and optFu5 gives 7.
        option->onClick = [this, count] { dependants = count; };
        ++count;
    }
    Command1.onClick = [this] { Command1_Click(); };
    Command4.onClick = [this] { Command4_Click(); };
    // The small button beside Text1 clears the previous month's pay; the heading buttons Command8
    // and Command9 each clear the entry beside them.
    Command2.onClick = [this] { Text1.setText(QString()); };
    Command8.onClick = [this] { Text8.setText(QString()); };
    Command9.onClick = [this] { Text2.setText(QString()); };
    Command7.onClick = [this] {
        Text7.setText(QString::number(stepDependants(Text7.text().toStdString(), +1)));
    };
    Command6.onClick = [this] {
        Text7.setText(QString::number(stepDependants(Text7.text().toStdString(), -1)));
    };
    Command10.onClick = [this] {
        Text8.setText(QString());
        Text2.setText(QString());
        Text7.setText(QString());
    };
    Command3.onClick = [this] { hideForm(); };
    for (platform::TextBox* box : {&Text8, &Text2, &Text7})
        box->enterAsTab = true;
    // The ledger writes the row box last at every hand-off.
    Text28.onChange = [this] {
        // An emptied row box keeps the earlier holding; only a new row refreshes it.
        if (!Text28.text().isEmpty())
            handedOff_ = platform::heldBy("Form2");
    };
    // Letting go drops the copied holding, so postable refuses every posting until the next
    // hand-off.
    platform::declareHolder(
        *this, [this] { return handedOff_; }, [this] { handedOff_.reset(); });
}

void Form9::layOut()
{
    setSizeTwips(8400, 4740);
    Label1.place(240, 240, 1080, 300);
    Label3.place(1380, 180, 1800, 360);
    Label3.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label4.place(240, 720, 1080, 300);
    Text1.place(1380, 660, 1800, 360);
    Text1.setRightAligned(true);
    // Click focus keeps Tab off the previous-pay box, which is not in the tab order either.
    Text1.setFocusPolicy(Qt::ClickFocus);
    Command2.place(3240, 690, 300, 300);
    // Text3 and Text28 are hidden row boxes the ledger writes; the automatic posting reads Text3
    // and the manual one reads Text28.
    Text3.hide();
    Text28.hide();

    chkKenkou.place(240, 1200, 2000, 300);
    chkKoho.place(240, 1560, 2000, 300);
    Frame1.place(240, 1980, 3300, 1680);
    int index = 0;
    for (platform::OptionButton* option :
         {&optFu0, &optFu1, &optFu2, &optFu3, &optFu4, &Option1, &Option2, &optFu5}) {
        // Two columns of four: indexes 0 to 3 sit at left 120 and 4 to 7 at 1680, with tops 300 +
        // 330 × (index mod 4); Option1, index 5, lands at 1680, 630.
        option->place(index < 4 ? 120 : 1680, 300 + 330 * (index % 4), 1440, 300);
        ++index;
    }
    Command1.place(240, 3840, 3300, 540);

    Frame3.place(3840, 180, 4320, 3120);
    Command8.place(120, 360, 1800, 360);
    Text8.place(2040, 375, 2100, 330);
    Command9.place(120, 780, 1800, 360);
    Text2.place(2040, 795, 2100, 330);
    Command6.place(120, 1200, 780, 360);
    Command7.place(960, 1200, 1020, 360);
    Text7.place(2040, 1215, 2100, 330);
    for (platform::TextBox* entry : {&Text8, &Text2, &Text7})
        entry->setRightAligned(true);
    Command10.place(120, 1800, 1200, 480);
    Command4.place(1440, 1800, 2700, 480);
    Label2.place(3840, 3480, 4320, 270);
    Command3.place(6660, 3840, 1500, 540);

    setTabOrder({&chkKenkou, &chkKoho,  &optFu0,   &optFu1,    &optFu2,   &optFu3,   &optFu4,
                 &Option1,   &Option2,  &optFu5,   &Command1,  &Text8,    &Text2,    &Text7,
                 &Command4,  &Command6, &Command7, &Command10, &Command8, &Command9, &Command3});
}

} // namespace payroll
