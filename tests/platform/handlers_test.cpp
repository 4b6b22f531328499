// Where Qt calls a control's handler: what the handler throws stays in our
// own frames (this test runs under a plain QApplication, which catches
// nothing, so an exception that went back into Qt would come out of the
// call that delivered the event); and a key held down presses a button once.
#include "platform/application.h"
#include "platform/form.h"
#include "platform/heldwait.h"
#include "platform/keytracker.h"
#include "tests/support/tempdrive.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform;

namespace
{

std::vector<std::string> trace;

[[noreturn]] void fail(const std::string& where)
{
    trace.push_back(where);
    throw std::runtime_error(where + "で失敗しました");
}

class Failing : public Form
{
  public:
    Failing() : Form("Failing")
    {
        Command1.onClick = [] { fail("Command1"); };
        Command2.onKeyPress = [](int&) { fail("Command2.KeyPress"); };
        Text1.onKeyPress = [](int&) { fail("Text1.KeyPress"); };
        Text2.onChange = [this] {
            if (Text2.text() == QStringLiteral("例外"))
                fail("Text2.Change");
        };
        Text3.onLostFocus = [] { fail("Text3.LostFocus"); };
        Text3.onGotFocus = [] { fail("Text3.GotFocus"); };
        Label1.onClick = [] { fail("Label1"); };
        Check1.onClick = [] { fail("Check1"); };
        Option1.onClick = [] { fail("Option1"); };
        List1.addItem(QStringLiteral("01 : 甲"));
        List1.onClick = [] { fail("List1.Click"); };
        List1.onDblClick = [] { fail("List1.DblClick"); };
        Drive1.setDrives({"/mnt/usb"});
        Drive1.onChange = [] { fail("Drive1"); };
        // A handler that sets another box's text by code: its change
        // handler's failure cuts this one short, as a handler it called.
        Command3.onClick = [this] {
            trace.push_back("Command3 begins");
            Text2.setText(QStringLiteral("例外"));
            trace.push_back("Command3 ends");
        };
    }
    void Form_QueryUnload(int&, int) override { fail("QueryUnload"); }

    CommandButton Command1{this, "Command1"};
    CommandButton Command2{this, "Command2"};
    CommandButton Command3{this, "Command3"};
    TextBox Text1{this, "Text1"};
    TextBox Text2{this, "Text2"};
    TextBox Text3{this, "Text3"};
    Label Label1{this, "Label1"};
    CheckBox Check1{this, "Check1"};
    OptionButton Option1{this, "Option1"};
    ListBox List1{this, "List1"};
    DriveList Drive1{this, "Drive1"};
};

void sendKey(QWidget* to, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
}

std::string errorBox(const std::string& what)
{
    return "box title=ラクモア text=予期しないエラーのため、この操作は途中で終わりました。\\n" +
           what + " buttons=OK icon=critical reply=OK";
}

class Handlers : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        trace.clear();
        registerForm("Failing", [] { return std::make_unique<Failing>(); });
        showForm("Failing");
    }
    void TearDown() override { unloadAllForms(); }
    Failing& window() { return formAs<Failing>("Failing"); }

    testing_support::TempDrive drive;
};

} // namespace

TEST_F(Handlers, AnExceptionWhereQtCallsAHandlerIsShownThere)
{
    Failing& w = window();
    const QPointF at(2, 2);
    QMouseEvent click(QEvent::MouseButtonPress, at, w.Label1.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QFocusEvent focusIn(QEvent::FocusIn), focusOut(QEvent::FocusOut);
    struct Case {
        const char* handler;
        std::function<void()> byHand;
    } cases[] = {
        {"Command1", [&] { w.Command1.click(); }},
        {"Command1", [&] { sendKey(&w.Command1, Qt::Key_Return, QStringLiteral("\r")); }},
        {"Command2.KeyPress", [&] { sendKey(&w.Command2, Qt::Key_A, QStringLiteral("a")); }},
        {"Text1.KeyPress", [&] { sendKey(&w.Text1, Qt::Key_A, QStringLiteral("a")); }},
        // Typed as the operator types, through the box's own editing.
        {"Text2.Change", [&] { w.Text2.insert(QStringLiteral("例外")); }},
        {"Text3.GotFocus", [&] { QCoreApplication::sendEvent(&w.Text3, &focusIn); }},
        {"Text3.LostFocus", [&] { QCoreApplication::sendEvent(&w.Text3, &focusOut); }},
        {"Label1", [&] { QCoreApplication::sendEvent(&w.Label1, &click); }},
        {"Check1", [&] { w.Check1.click(); }},
        {"Option1", [&] { w.Option1.click(); }},
        {"List1.Click", [&] { emit w.List1.itemClicked(w.List1.item(0)); }},
        {"List1.DblClick", [&] { emit w.List1.itemDoubleClicked(w.List1.item(0)); }},
        {"Drive1", [&] { emit w.Drive1.activated(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        trace.clear();
        ASSERT_NO_THROW(c.byHand());
        EXPECT_EQ(trace, std::vector<std::string>{c.handler});
        EXPECT_EQ(drive.host().takeEvents(),
                  std::vector<std::string>{errorBox(std::string(c.handler) + "で失敗しました")});
    }
    // A key whose handler failed is not typed.
    EXPECT_EQ(w.Text1.text(), QString());
}

TEST_F(Handlers, AnExceptionInTheApplicationsEventFilterStaysThere)
{
    // What keeps events from their windows (the held wait, a box) is asked
    // by the application's one event filter, for every event.
    struct FailingGate : InputGate {
        FailingGate() { keyTracker().addGate(*this); }
        ~FailingGate() { keyTracker().removeGate(*this); }
        bool holdsBack(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                fail("InputGate");
            return false;
        }
    };
    Failing& w = window();
    {
        FailingGate gate;
        ASSERT_NO_THROW(sendKey(&w.Text2, Qt::Key_A, QStringLiteral("a")));
    }
    EXPECT_EQ(trace, std::vector<std::string>{"InputGate"});
    EXPECT_EQ(drive.host().takeEvents(),
              std::vector<std::string>{errorBox("InputGateで失敗しました")});
    // The key goes on to its box, and the next as well.
    sendKey(&w.Text2, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(w.Text2.text(), QStringLiteral("ab"));
}

TEST_F(Handlers, AWindowWhoseUnloadFailsStaysOpen)
{
    bool closed = true;
    ASSERT_NO_THROW(closed = window().close());
    EXPECT_FALSE(closed);
    EXPECT_NE(existingForm("Failing"), nullptr);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(drive.host().takeEvents(),
              std::vector<std::string>{errorBox("QueryUnloadで失敗しました")});
}

TEST_F(Handlers, AFailureOfAHandlerThatCodeSetOffComesOutOfThatCode)
{
    Failing& w = window();
    // Set by code, the change handler's exception reaches the caller...
    EXPECT_THROW(w.Text2.setText(QStringLiteral("例外")), std::runtime_error);
    EXPECT_THROW(w.Check1.setValue(1), std::runtime_error);
    EXPECT_TRUE(drive.host().takeEvents().empty());

    // ...which, run by hand, is cut short there and shows it once.
    w.Text2.setText(QString());
    trace.clear();
    ASSERT_NO_THROW(w.Command3.click());
    EXPECT_EQ(trace, (std::vector<std::string>{"Command3 begins", "Text2.Change"}));
    EXPECT_EQ(drive.host().takeEvents(),
              std::vector<std::string>{errorBox("Text2.Changeで失敗しました")});

    // A press by code is the caller's own, as before.
    EXPECT_THROW(w.Command1.press(), std::runtime_error);
}

namespace
{

struct KeyStep {
    QEvent::Type type;
    quint64 at; // the window system's clock, in ms
    bool repeated = false;
};

int pressesOf(CommandButton& button, Qt::Key key, const std::vector<KeyStep>& steps)
{
    int presses = 0;
    button.onClick = [&] { ++presses; };
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    for (const KeyStep& s : steps) {
        QKeyEvent e(s.type, key, Qt::NoModifier, text, s.repeated);
        e.setTimestamp(s.at);
        QCoreApplication::sendEvent(&button, &e);
    }
    button.onClick = nullptr;
    return presses;
}

constexpr auto P = QEvent::KeyPress;
constexpr auto R = QEvent::KeyRelease;

} // namespace

TEST_F(Handlers, AKeyHeldDownPressesOnce)
{
    struct Case {
        const char* name;
        std::vector<KeyStep> steps;
        int presses;
    } cases[] = {
        {"repeats flagged by the window system",
         {{P, 100}, {R, 600, true}, {P, 600, true}, {R, 633, true}, {P, 633, true}, {R, 700}},
         1},
        // XTEST under Xvfb: plain pairs at the same instant.
        {"repeats as plain release and press pairs",
         {{P, 100}, {R, 600}, {P, 600}, {R, 633}, {P, 633}, {R, 666}, {P, 666}, {R, 700}},
         1},
        {"two strokes", {{P, 100}, {R, 180}, {P, 400}, {R, 480}}, 2},
        {"a stroke after a held key",
         {{P, 100}, {R, 600}, {P, 600}, {R, 700}, {P, 900}, {R, 950}},
         2},
    };
    CommandButton& button = window().Command1;
    quint64 clock = 0;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        for (Case c : cases) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Space ? " (Space)" : " (Return)"));
            // Each sequence at a later time than the last.
            clock += 10000;
            for (KeyStep& s : c.steps)
                s.at += clock;
            EXPECT_EQ(pressesOf(button, key, c.steps), c.presses);
        }
    }
}

TEST_F(Handlers, AHeldKeyWhoseRepeatTheWaitCutInTwoPressesOnce)
{
    CommandButton& button = window().Command1;
    const QString enter = QStringLiteral("\r");
    int presses = 0;
    button.onClick = [&] {
        ++presses;
        // The print server answers just after X sent the release half of a
        // repeat: the wait drops it, and its press comes after the wait.
        int asked = 0;
        waitHoldingInput(
            [&] {
                if (++asked < 3)
                    return false;
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, enter);
                release.setTimestamp(5600);
                QCoreApplication::sendEvent(&button, &release);
                return true;
            },
            Clock::now() + std::chrono::seconds(5));
    };
    auto send = [&](QEvent::Type type, quint64 at) {
        QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, enter);
        e.setTimestamp(at);
        QCoreApplication::sendEvent(&button, &e);
    };
    send(P, 5100);
    EXPECT_EQ(presses, 1);
    send(P, 5600);
    send(R, 5633);
    EXPECT_EQ(presses, 1);
    // The next stroke presses again.
    send(P, 6000);
    EXPECT_EQ(presses, 2);
}
