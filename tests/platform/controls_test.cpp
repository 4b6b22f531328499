/*
 * Exercises the window layer through a probe window whose handlers append to the shared trace, so
 * tests can compare the order of loading and clicks. Windows are registered by name with a factory
 * and reached through name-based calls such as setText("Probe.Text1"), which create and load a
 * window on first reference. The fixture clears trace and the creation count before each test and
 * unloads every window after it.
 */
#include "platform/form.h"
#include "tests/support/tempdrive.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace platform;

namespace
{

// SetUp clears this before each test, so each trace begins with the "load" of that test's own
// Probe.
std::vector<std::string> trace;

class Probe : public Form
{
  public:
    Probe() : Form("Probe")
    {
        ++created;
        // Presses the hidden Command2 from inside its own handler; the inner click must run to its
        // end before the outer one resumes, even though Command2 is not visible.
        Command1.onClick = [this] {
            trace.push_back("outer begins");
            Command2.press();
            trace.push_back("outer ends");
        };
        Command2.setVisible(false);
        Command2.onClick = [] { trace.push_back("nested"); };
        Option1.onClick = [] { trace.push_back("Option1"); };
        Option2.onClick = [] { trace.push_back("Option2"); };
        Check1.onClick = [this] { trace.push_back("Check1=" + std::to_string(Check1.value())); };
        List1.onClick = [this] { trace.push_back("List1=" + std::to_string(List1.listIndex())); };
        // With enterAsTab, Enter moves focus along the tab order set below. The key comes by
        // reference, and setting it to 0 drops it, so 'x' never reaches the text.
        Text1.enterAsTab = true;
        Text1.onKeyPress = [](int& key) {
            if (key == 'x')
                key = 0;
        };
        setTabOrder({&Text1, &Text2});
    }
    void Form_Load() override { trace.push_back("load"); }
    // Counts constructions, so a test can tell a window built anew from one reused.
    static inline int created = 0;
    TextBox Text1{this, "Text1"};
    TextBox Text2{this, "Text2"};
    CommandButton Command1{this, "Command1"};
    CommandButton Command2{this, "Command2"};
    Frame Frame1{this, "Frame1"};
    OptionButton Option1{this, "Option1", &Frame1};
    OptionButton Option2{this, "Option2", &Frame1};
    OptionButton Option3{this, "Option3"}; // another group: the window itself
    CheckBox Check1{this, "Check1"};
    ListBox List1{this, "List1"};
};

class Controls : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        trace.clear();
        Probe::created = 0;
        registerForm("Probe", [] { return std::make_unique<Probe>(); });
    }
    void TearDown() override { unloadAllForms(); }
    testing_support::TempDrive drive;
};

} // namespace

// After unloadForm, the next reference builds a fresh Probe, so the text is empty and created
// reaches 2.
TEST_F(Controls, FirstReferenceCreatesTheWindowHiddenAndLoadsItOnce)
{
    setText("Probe.Text1", "abc");
    EXPECT_EQ(text("Probe.Text1"), "abc");
    hideForm("Probe");
    EXPECT_EQ(Probe::created, 1);
    EXPECT_EQ(trace, std::vector<std::string>{"load"});
    EXPECT_FALSE(form("Probe").isVisible());
    unloadForm("Probe");
    EXPECT_EQ(text("Probe.Text1"), "");
    EXPECT_EQ(Probe::created, 2);
}

// existingForm is already null right after close(), but the widget is deleted later, so posted
// deferred deletes are run before the window is referenced again.
TEST_F(Controls, ClosingFromTheFrameUnloads)
{
    setText("Probe.Text1", "abc");
    showForm("Probe");
    EXPECT_TRUE(form("Probe").close());
    EXPECT_EQ(existingForm("Probe"), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(text("Probe.Text1"), "");
    EXPECT_EQ(Probe::created, 2);
}

// Hiding the front window hands the front back to the one shown before it; with nothing loaded,
// frontForm is null.
TEST_F(Controls, TheWindowShownLastIsInFront)
{
    struct Plain : Form {
        using Form::Form;
    };
    for (const char* name : {"A", "B"})
        registerForm(name, [name] { return std::make_unique<Plain>(name); });
    EXPECT_EQ(frontForm(), nullptr);
    showForm("A");
    showForm("B");
    EXPECT_EQ(frontForm(), &form("B"));
    // Showing a window already shown brings it to the front again.
    showForm("A");
    EXPECT_EQ(frontForm(), &form("A"));
    hideForm("A");
    EXPECT_EQ(frontForm(), &form("B"));
    unloadAllForms();
    EXPECT_EQ(frontForm(), nullptr);
}

TEST_F(Controls, ANestedPressRunsBeforeTheCallerGoesOn)
{
    press("Probe.Command1");
    EXPECT_EQ(trace, (std::vector<std::string>{"load", "outer begins", "nested", "outer ends"}));
}

// setValue(true) clicks on every call, even twice on Option1, while setValue(false) clicks not at
// all. Selecting Option2 clears only Option1, which shares its frame.
TEST_F(Controls, OptionsRunTheirClickEvenWhenAlreadySelectedAndStayInTheirFrame)
{
    auto& p = formAs<Probe>("Probe");
    p.Option3.setValue(true);
    p.Option1.setValue(true);
    p.Option1.setValue(true);
    p.Option2.setValue(true);
    EXPECT_FALSE(p.Option1.value());
    EXPECT_TRUE(p.Option2.value());
    EXPECT_TRUE(p.Option3.value()); // other group untouched
    p.Option2.setValue(false);
    EXPECT_FALSE(p.Option1.value() || p.Option2.value()); // all may be unselected
    EXPECT_EQ(trace, (std::vector<std::string>{"load", "Option1", "Option1", "Option2"}));
}

TEST_F(Controls, CheckBoxClicksOnEveryChangeOnly)
{
    auto& p = formAs<Probe>("Probe");
    p.Check1.setValue(1);
    p.Check1.setValue(1);
    p.Check1.setValue(0);
    EXPECT_EQ(trace, (std::vector<std::string>{"load", "Check1=1", "Check1=0"}));
}

// Only selecting a row clicks; setting -1 clears it silently.
TEST_F(Controls, ListSelectionByCodeClicks)
{
    auto& p = formAs<Probe>("Probe");
    p.List1.addItem("a");
    p.List1.addItem("b");
    p.List1.setListIndex(1);
    p.List1.setListIndex(-1);
    EXPECT_EQ(p.List1.listIndex(), -1);
    EXPECT_EQ(trace, (std::vector<std::string>{"load", "List1=1"}));
}

// listIndex reports the chosen row, not the current one.
TEST_F(Controls, AListTakingTheFocusHasNothingChosen)
{
    auto& p = formAs<Probe>("Probe");
    p.List1.addItem("a");
    p.List1.addItem("b");
    // What the list does when it first takes the focus: the first item
    // becomes current without being chosen.
    p.List1.setCurrentRow(0, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(p.List1.listIndex(), -1);
    p.List1.setListIndex(1);
    EXPECT_EQ(p.List1.listIndex(), 1);
}

TEST_F(Controls, EnterMovesOnAndKeyPressCanSwallow)
{
    auto& p = formAs<Probe>("Probe");
    p.Text1.setFocus();
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QCoreApplication::sendEvent(&p.Text1, &x);
    EXPECT_EQ(p.Text1.text(), "");
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&p.Text1, &a);
    EXPECT_EQ(p.Text1.text(), "a");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(&p.Text1, &enter);
    EXPECT_EQ(p.focusWidget(), &p.Text2);
}

// The shown label follows the given lines only when they rebuild the caption exactly, with each
// break dropping a blank or standing between characters; otherwise it breaks at every blank.
// caption() keeps the unbroken text either way.
TEST_F(Controls, AWrappedCaptionBreaksWhereItsLinesSayWhileTheyBelongToIt)
{
    auto& p = formAs<Probe>("Probe");
    p.Command1.setGeometry(0, 0, 300, 60);
    struct Case {
        QString caption, lines, shown;
    } cases[] = {
        // Breaks put in between characters, as Japanese has no blanks.
        {"配偶者特別控除住宅取得控除", "配偶者特別控除\n住宅取得控除",
         "配偶者特別控除\n住宅取得控除"},
        // A break standing for a blank takes it; the other blanks stay.
        {"保険控除 兼 配偶者特別控除申告書", "保険控除 兼\n配偶者特別控除申告書",
         "保険控除 兼\n配偶者特別控除申告書"},
        // No lines, or lines of another caption: a break at every blank.
        {"保険控除 兼 配偶者", "", "保険控除\n兼\n配偶者"},
        {"保険控除 兼 配偶者", "保険控除兼\n配偶者", "保険控除\n兼\n配偶者"},
        {"保険控除 兼 配偶者", "保険控除 兼\n配偶者特別", "保険控除\n兼\n配偶者"},
    };
    for (const Case& c : cases) {
        p.Command1.setCaption(c.caption);
        p.Command1.setWordWrap(true, c.lines);
        auto* shown = p.Command1.findChild<QLabel*>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), c.shown) << c.lines.toStdString();
        EXPECT_EQ(p.Command1.caption(), c.caption);
    }
}

// vbColor reads the lowest byte as red and the third as blue, so 0x00FF0000 is blue. fontFamily
// maps full- and half-width spellings to one family, and twips converts 15 to 1.
TEST(Colours, VbOrderIsBlueGreenRed)
{
    EXPECT_EQ(vbColor(0x00C0FFC0), QColor(192, 255, 192));
    EXPECT_EQ(vbColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(fontFamily("ＭＳ 明朝"), "IPAMincho");
    EXPECT_EQ(fontFamily("MS 明朝"), "IPAMincho");
    EXPECT_EQ(fontFamily("ＭＳ Ｐゴシック"), "IPAPGothic");
    EXPECT_EQ(twips(1500), 100);
}
