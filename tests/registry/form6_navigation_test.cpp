// Numbering, moving between employees and the keyboard of the employee window.
#include "form6_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>

using namespace form6_test;
using Lines = std::vector<std::string>;

namespace
{

// Sends a press and a release straight to the given widget, wherever the focus is, so a key can be
// aimed at a button that is not focused. autoRepeat marks the press as part of a held key.
void key(QWidget* target, int qtKey, const QString& text,
         Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text, autoRepeat);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text, autoRepeat);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace

TEST_F(EmployeeWindow, LastNumberProposesTheFirstGap)
{
    // Numbers 1, 2, 3 and 5 exist, so the proposal is the lowest gap, 4, and not 6 after the
    // highest.
    for (int n : {1, 2, 3, 5})
        seedEmployee(1, n);
    w->Command14.press();
    EXPECT_EQ(w->Text5.text(), "4");
    EXPECT_EQ(events(), Lines{});

    // Without a company nothing is probed.
    w->Text1.setText("");
    // With Text1 empty no company is known, so no files are looked at and the proposal starts from
    // 1.
    w->Command14.press();
    EXPECT_EQ(w->Text5.text(), "1");
}

TEST_F(EmployeeWindow, AllNumbersTakenIsSaidAndTheNumberBoxLeftAlone)
{
    // Company 1's keys are 100 plus the number, so keys 101 to 199 fill every slot from 1 to 99.
    for (int n = 1; n <= 99; ++n)
        drive.writeRecord(employeePath(100 + n), {std::to_string(n)});
    w->Text5.setText("12");
    w->Command14.press();
    auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("title=ラストナンバー text=個人コード 1 から 99 はすべて使われています。"),
              std::string::npos)
        << ev[0];
    EXPECT_EQ(w->Text5.text(), "12");

    // Registration's own proposal says the same and assigns nothing.
    w->Text5.setText("");
    w->Text7.setText(QStringLiteral("佐藤"));
    // With an empty number, registration first asks for a proposal. Because none is free, it shows
    // the same box and keeps the typed name.
    w->Command3.press();
    ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("title=ラストナンバー"), std::string::npos);
    EXPECT_EQ(w->Text5.text(), "");
    EXPECT_EQ(w->Text7.text(), QStringLiteral("佐藤"));
}

TEST_F(EmployeeWindow, PreviousAndNextRecallAndStopAtTheEnds)
{
    seedEmployee(1, 1, "一郎");
    seedEmployee(1, 2, "二郎");
    w->Text5.setText("1");
    w->Command16.press();
    EXPECT_EQ(w->Text5.text(), "2");
    EXPECT_EQ(w->Text7.text(), QStringLiteral("二郎"));
    EXPECT_TRUE(w->isVisible());
    w->Command15.press();
    EXPECT_EQ(w->Text7.text(), QStringLiteral("一郎"));
    // Each move hands the ledger company/number through the watched load button: 1/2, then 1/1.
    EXPECT_EQ(ledgerLog, (Lines{"データ呼出 1/2", "データ呼出 1/1"}));
    EXPECT_EQ(events(), Lines{});

    struct Case {
        const char* number;
        platform::CommandButton* button;
    };
    // Number 1 has no previous employee and 99 has no next one. Each press only beeps, leaving the
    // window and the ledger log untouched.
    for (const Case& c : {Case{"1", &w->Command15}, Case{"99", &w->Command16}}) {
        w->Text5.setText(c.number);
        w->Text7.setText(QStringLiteral("残る"));
        c.button->press();
        EXPECT_EQ(events(), Lines{"beep"}) << c.number;
        EXPECT_EQ(w->Text5.text(), c.number);
        EXPECT_EQ(w->Text7.text(), QStringLiteral("残る"));
    }
    EXPECT_EQ(ledgerLog.size(), 2u);

    // Past the last employee the window is cleared, the number box included.
    w->Text5.setText("2");
    w->Command16.press();
    EXPECT_EQ(w->Text5.text(), "");
    EXPECT_EQ(w->Text7.text(), "");
}

TEST_F(EmployeeWindow, DataRecallsTheEmployeeChosenInTheMainWindow)
{
    seedEmployee(1, 2, "二郎");
    // Text2 holds the employee chosen in the main window. Command1 recalls that employee into the
    // number box and the fields.
    w->Text2.setText("2");
    w->Command1.press();
    EXPECT_EQ(w->Text5.text(), "2");
    EXPECT_EQ(w->Text7.text(), QStringLiteral("二郎"));
    // The year box shows 18, read from status slot 14 of the seeded record.
    EXPECT_EQ(w->Text12.text(), "18");

    // No employee chosen: nothing happens.
    w->Text2.setText("");
    w->Command1.press();
    EXPECT_EQ(w->Text7.text(), QStringLiteral("二郎"));
}

TEST_F(EmployeeWindow, SmallButtonsEmptyTheirBoxes)
{
    fillRealisticEmployee("3");
    w->Command17.press();
    w->Command18.press();
    // Command17 and Command18 empty the two address lines and Command11 empties the number, so the
    // name survives.
    w->Command11.press();
    EXPECT_EQ(w->Text8.text() + w->Text15.text() + w->Text5.text(), "");
    EXPECT_EQ(w->Text7.text(), QStringLiteral("佐藤　花子"));

    fillRealisticEmployee("3");
    // The partial clear keeps the number and the second address line, empties the other boxes and
    // resets the choices to Option9, Option22 and Option24.
    w->Command12.press();
    EXPECT_EQ(w->Text5.text(), "3");
    EXPECT_EQ(w->Text15.text(), QStringLiteral("芝パークハイツ305号"));
    for (auto* box : {&w->Text6, &w->Text7, &w->Text8, &w->Text9, &w->Text13, &w->Text20})
        EXPECT_EQ(box->text(), "") << box->name();
    EXPECT_TRUE(w->Option9.value() && w->Option22.value() && w->Option24.value());
}

TEST_F(EmployeeWindow, EnterLeadsFromTheNumberToRegistration)
{
    fillRealisticEmployee("3");
    w->Text5.setFocus();
    // Each Return moves the focus one box along this list. It passes over Text15 and Text12 to
    // Text14 and ends on the registration button.
    const platform::TextBox* chain[] = {&w->Text6,  &w->Text7,  &w->Text8,  &w->Text9,
                                        &w->Text10, &w->Text11, &w->Text20, &w->Text21};
    for (const platform::TextBox* next : chain) {
        key(w->focusWidget(), Qt::Key_Return, "\r");
        EXPECT_EQ(w->focusWidget(), next) << next->name();
    }
    key(w->focusWidget(), Qt::Key_Return, "\r");
    ASSERT_EQ(w->focusWidget(), &w->Command3);

    // Keys that are not a deliberate press do not register.
    key(&w->Command3, Qt::Key_Shift, QString(), Qt::ShiftModifier);
    key(&w->Command3, Qt::Key_Down, QString());
    key(&w->Command3, Qt::Key_Return, "\r", Qt::NoModifier, true);
    // Shift, an arrow, an auto-repeated Return and a letter all reach Command3 without registering
    // employee 3.
    key(&w->Command3, Qt::Key_A, "a");
    EXPECT_FALSE(drive.exists(employeePath(103)));

    key(&w->Command3, Qt::Key_Return, "\r");
    EXPECT_EQ(events(), Lines{"beep"});
    EXPECT_TRUE(drive.exists(employeePath(103)));
    // The focus is back on the number: another Enter only moves on.
    EXPECT_EQ(w->focusWidget(), &w->Text5);
    key(w->focusWidget(), Qt::Key_Return, "\r");
    EXPECT_EQ(events(), Lines{});
    EXPECT_FALSE(drive.exists(employeePath(101)));

    // Space presses as well.
    fillRealisticEmployee("7");
    // Space reaches the button's press the same way Return does, registering employee 7 under key
    // 107.
    key(&w->Command3, Qt::Key_Space, " ");
    EXPECT_TRUE(drive.exists(employeePath(107)));
}
