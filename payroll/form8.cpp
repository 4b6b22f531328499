/*
 * Builds the monthly pay window: it captions and places each control, wires the buttons to the
 * automatic and manual postings, and declares whom the window holds. Text3, Label3 and the hidden
 * Text161, Text162 and Text11 are filled by the ledger's hand-off and read back by the postings.
 * Both automatic buttons share runAutomatic and differ only in the nursing-care flag they pass.
 */
#include "payroll/form8.h"

#include "platform/holding.h"
#include "records/keys.h"

#include "payroll/ledgerrow.h"

namespace payroll
{

namespace
{
// Back colour of the two heading boxes, Text4 and Text5, so that they read as labels rather than
// as entries.
constexpr std::uint32_t kGrey = 0x00C0C0C0;
}

Form8::Form8() : Form("Form8")
{
    setCaption(QStringLiteral("毎月の給与計算"));
    Label2.setCaption(QStringLiteral("月分の給与"));
    Frame2.setCaption(QStringLiteral("自動計算"));
    Command1.setCaption(QStringLiteral("介護保険なし"));
    Command3.setCaption(QStringLiteral("介護保険あり"));
    Frame1.setCaption(QStringLiteral("扶養家族数"));
    optFu0.setCaption(QStringLiteral("なし"));
    optFu1.setCaption(QStringLiteral(" １人"));
    optFu2.setCaption(QStringLiteral("2人"));
    optFu3.setCaption(QStringLiteral("３人"));
    optFu4.setCaption(QStringLiteral("４人"));
    optFu5.setCaption(QStringLiteral("５人以上"));
    chkKoho.setCaption(QStringLiteral("雇用保険あり"));
    chkNenkin.setCaption(QStringLiteral("厚生年金なし"));
    chkKenkou.setCaption(QStringLiteral("健康保険なし"));
    Label1.setCaption(QStringLiteral("1)社会保険・厚生年金の率は、平成１６年１０月改訂版"));
    Label4.setCaption(QStringLiteral("2)雇用保険の率は、平成１４年１０月改訂版"));
    Label5.setCaption(QStringLiteral("3)源泉所得税の税額表は、平成１２年４月現在版"));
    Frame3.setCaption(QStringLiteral("手動計算"));
    Text4.setText(QStringLiteral("社会保険等入力"));
    Text5.setText(QStringLiteral("源泉所得税入力"));
    Command6.setCaption(QStringLiteral("減少"));
    Command5.setCaption(QStringLiteral("扶養家族数"));
    Command7.setCaption(QStringLiteral("クリア"));
    Command2.setCaption(QStringLiteral("手動計算実行"));
    Command4.setCaption(QStringLiteral("END"));
    // With the first option checked, chosenDependants returns 0 until another option is picked.
    optFu0.setChecked(true);
    layOut();

    Command1.onClick = [this] { runAutomatic(false); };
    Command3.onClick = [this] { runAutomatic(true); };
    Command2.onClick = [this] { Command2_Click(); };
    Command5.onClick = [this] {
        // Steps the dependants count in Text7 by one from whatever the box holds; stepDependants
        // decides how empty or odd text is read.
        Text7.setText(QString::number(stepDependants(Text7.text().toStdString(), +1)));
    };
    Command6.onClick = [this] {
        Text7.setText(QString::number(stepDependants(Text7.text().toStdString(), -1)));
    };
    Command7.onClick = [this] {
        // Clears the three manual entries; a manual posting that the ledger saved presses this
        // button to empty them.
        Text1.setText(QString());
        Text2.setText(QString());
        Text7.setText(QString());
    };
    Command4.onClick = [this] { hideForm(); };
    for (platform::TextBox* box : {&Text1, &Text2, &Text7})
        box->enterAsTab = true;
    // The key boxes that the ledger's hand-off wrote name whom the window
    // posts for; letting go empties them, so that nothing can be posted.
    platform::declareHolder(
        *this,
        [this]() -> std::optional<platform::Holding> {
            // Only the two number boxes are emptied on release; with either unparsable the window
            // holds nothing, and postingTarget refuses before the year box matters.
            auto company = records::parseCompanyCode(Text161.text().toStdString());
            auto employee = records::parseEmployeeNumber(Text162.text().toStdString());
            if (!company || !employee)
                return std::nullopt;
            return platform::Holding{*company, *employee, Text11.text().toStdString()};
        },
        [this] {
            Text161.setText(QString());
            Text162.setText(QString());
        });
}

void Form8::layOut()
{
    // Sizes and positions are in twips, each place call taking left, top, width and height.
    setSizeTwips(9360, 4800);
    Text3.place(240, 180, 480, 360);
    Text3.setRightAligned(true);
    Text3.setFocusPolicy(Qt::ClickFocus);
    // Only the ledger names the month a calculation posts into.
    Text3.setLocked(true);
    Label2.place(780, 240, 1200, 300);
    // Label3 shows the gross pay that grossPay parses, so the automatic and manual postings both
    // start from it.
    Label3.place(2040, 180, 1800, 360);
    Label3.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    for (platform::TextBox* hidden : {&Text161, &Text162, &Text11})
        hidden->hide();

    Frame2.place(240, 720, 4560, 2760);
    Frame1.place(120, 300, 2040, 2280);
    int top = 300;
    // Options stack 330 apart from 300, with tops 300, 630 and so on to 1950, so the sixth ends at
    // 2250, inside the frame's height of 2280.
    for (platform::OptionButton* option : {&optFu0, &optFu1, &optFu2, &optFu3, &optFu4, &optFu5}) {
        option->place(180, top, 1740, 300);
        top += 330;
    }
    chkKoho.place(2400, 360, 2040, 300);
    chkNenkin.place(2400, 720, 2040, 300);
    chkKenkou.place(2400, 1080, 2040, 300);
    Command1.place(2400, 1680, 1980, 480);
    Command3.place(2400, 2280, 1980, 480);

    Frame3.place(4980, 720, 4140, 2760);
    Text4.place(120, 360, 1800, 330);
    Text1.place(2040, 360, 1920, 330);
    Text5.place(120, 780, 1800, 330);
    Text2.place(2040, 780, 1920, 330);
    for (platform::TextBox* heading : {&Text4, &Text5}) {
        // Text4 and Text5 are text boxes made to act as headings: grey, read-only and skipped by
        // focus.
        heading->setBackColor(kGrey);
        heading->setLocked(true);
        heading->setFocusPolicy(Qt::NoFocus);
    }
    for (platform::TextBox* entry : {&Text1, &Text2, &Text7})
        entry->setRightAligned(true);
    Command6.place(120, 1200, 780, 360);
    Command5.place(960, 1200, 1020, 360);
    Text7.place(2040, 1215, 1920, 330);
    Command7.place(120, 1800, 1200, 480);
    Command2.place(1440, 1800, 2520, 480);

    Label1.place(240, 3660, 6960, 270);
    Label4.place(240, 3960, 6960, 270);
    Label5.place(240, 4260, 6960, 270);
    Command4.place(7620, 3780, 1500, 480);

    // Tab runs from the automatic buttons through the options and checks to the manual entries and
    // buttons, with END last.
    setTabOrder({&Command1, &Command3, &optFu0, &optFu1, &optFu2, &optFu3, &optFu4, &optFu5,
                 &chkKoho, &chkNenkin, &chkKenkou, &Text1, &Text2, &Text7, &Command2, &Command6,
                 &Command5, &Command7, &Command4});
}

} // namespace payroll
