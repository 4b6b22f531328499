// An exception that escapes a handler, under the program's application
// object: an error box titled by the program with the exception's text, and
// the program goes on. This test has its own main, for the application
// object is the program's and not the plain one of the other window tests.
#include "platform/application.h"
#include "platform/form.h"
#include "tests/support/tempdrive.h"

#include <QKeyEvent>
#include <QTimer>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

using namespace platform;

namespace
{

class Thrower : public Form
{
  public:
    Thrower() : Form("Thrower")
    {
        Command1.onClick = [] { throw std::runtime_error("個人名のファイルが読めません"); };
        Command2.onClick = [] { throw 42; };
        Command3.onClick = [this] { ++presses; };
        Command4.onClick = [] { host().endProgram(0); };
        Command5.onClick = [] { throw std::bad_alloc(); };
    }
    int presses = 0;
    CommandButton Command1{this, "Command1"};
    CommandButton Command2{this, "Command2"};
    CommandButton Command3{this, "Command3"};
    CommandButton Command4{this, "Command4"};
    CommandButton Command5{this, "Command5"};
};

// Enter on a button, delivered as the window system delivers a key.
void hitEnter(const std::string& button)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(ctl<CommandButton>("Thrower." + button).widget(), &press);
}

class EscapingException : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        registerForm("Thrower", [] { return std::make_unique<Thrower>(); });
        showForm("Thrower");
    }
    void TearDown() override { unloadAllForms(); }
    Thrower& window() { return formAs<Thrower>("Thrower"); }

    testing_support::TempDrive drive;
};

TEST_F(EscapingException, IsShownAsAnErrorAndTheWindowsGoOn)
{
    struct Case {
        const char* button;
        std::string box;
    } cases[] = {
        {"Command1",
         "box title=ラクモア text=予期しないエラーのため、この操作は途中で終わりました。"
         "\\n個人名のファイルが読めません buttons=OK icon=critical reply=OK"},
        {"Command2",
         "box title=ラクモア text=予期しないエラーのため、この操作は途中で終わりました。"
         "\\n原因の分からないエラーです。 buttons=OK icon=critical reply=OK"},
        {"Command5",
         "box title=ラクモア text=予期しないエラーのため、この操作は途中で終わりました。"
         "\\nメモリが足りません。 buttons=OK icon=critical reply=OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_NO_THROW(hitEnter(c.button));
        EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{c.box});
        // The same window answers the next key as before.
        hitEnter("Command3");
        EXPECT_TRUE(drive.host().takeEvents().empty());
    }
    EXPECT_EQ(window().presses, 3);
}

TEST_F(EscapingException, ThrownFromQueuedWorkLeavesTheEventLoopRunning)
{
    QTimer::singleShot(0, [] { throw std::runtime_error("遅れて起きたエラー"); });
    QTimer::singleShot(0, [] { hitEnter("Command3"); });
    QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    const auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("遅れて起きたエラー"), std::string::npos) << events[0];
    EXPECT_EQ(window().presses, 1);
}

TEST_F(EscapingException, TheScriptedEndOfTheProgramIsNoError)
{
    // The end does not go back into Qt: it is kept for the driver, which
    // stops where the program would end, and nothing runs meanwhile.
    ASSERT_NO_THROW(hitEnter("Command4"));
    hitEnter("Command3");
    EXPECT_EQ(window().presses, 0);
    EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{"exit 0"});
    try {
        rethrowProgramEnd();
        ADD_FAILURE() << "the end was not kept";
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.code, 0);
    }
    // Told once: the next run of the windows goes on.
    EXPECT_NO_THROW(rethrowProgramEnd());
    hitEnter("Command3");
    EXPECT_EQ(window().presses, 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
