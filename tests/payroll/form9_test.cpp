// The bonus window against a stand-in ledger: what it posts and what it
// refuses.

#include "payroll/form9.h"
#include "payroll/forms.h"
#include "records/paths.h"
#include "tests/payroll/fakeledger.h"
#include "tests/support/tempdrive.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace
{

using payroll::Form9;
using payroll_test::fakeLedger;

// Each test starts from freshly registered windows and the fake ledger, with the H18 folder
// present.
class BonusWindow : public ::testing::Test
{
  public:
    void SetUp() override
    {
        payroll::registerPayrollForms();
        payroll_test::registerFakeLedger();
        // The ledger holds an employee whose ledger file its save writes:
        // a posting is saved with that file.
        std::filesystem::create_directories(records::yearFolder("H18"));
        // The ledger's keys are set directly, because the bonus hand-off writes no year or
        // employee into the window.
        auto& ledger = fakeLedger();
        ledger.Text10.setText("H18");
        ledger.Text161.setText("1");
        ledger.Text162.setText("1");
    }
    void TearDown() override { platform::unloadAllForms(); }

    Form9& window() { return platform::formAs<Form9>("Form9"); }

    // What the ledger's bonus "計算実行" does before the operator acts.
    void handOff(int bonus, const QString& amount)
    {
        fakeLedger(); // the ledger is there before it hands anything over
        // Command10 empties Text8, Text2 and Text7 but keeps Text1, the previous pay (see
        // SmallButtonsEmptyOnlyTheirOwnBoxes).
        platform::press("Form9.Command10");
        platform::showForm("Form9");
        auto& w = window();
        w.Label3.setCaption(amount);
        // Text3 is the row number the automatic run reads, and Text28 the one the manual posting
        // reads; the refusal tests change one of them at a time.
        w.Text3.setText(QString::number(bonus));
        w.Text28.setText(QString::number(bonus));
    }

    platform::OptionButton& option(int dependants)
    {
        auto& w = window();
        // Counts 5 and 6 map to Option1 and Option2, and 7 to optFu5, which the "seven or more"
        // case uses.
        platform::OptionButton* options[] = {&w.optFu0, &w.optFu1,  &w.optFu2,  &w.optFu3,
                                             &w.optFu4, &w.Option1, &w.Option2, &w.optFu5};
        return *options[dependants];
    }

    std::vector<std::string> events() { return drive.host().takeEvents(); }

    testing_support::TempDrive drive;
};

bool isRefusal(const std::vector<std::string>& events)
{
    // The bonus window's refusals carry their own title, different from the monthly window's.
    return events.size() == 1 && events[0].rfind("box title=賞与計算", 0) == 0;
}

void typeKey(QWidget& target, Qt::Key key, const QString& text)
{
    // Only a key press is sent, with no release, which is enough for the handlers these tests
    // reach.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&target, &press);
}

TEST_F(BonusWindow, StartsWithNothingChargedAndNoDependants)
{
    auto& w = window();
    EXPECT_TRUE(w.optFu0.value());
    EXPECT_EQ(w.dependants, 0);
    EXPECT_EQ(w.chkKenkou.value() + w.chkKoho.value(), 0);
    EXPECT_EQ(w.caption(), "賞与の源泉所得税");
}

TEST_F(BonusWindow, PostsTheBonusThenTotalsAndSaves)
{
    handOff(1, "300,000");
    auto& w = window();
    // Previous pay typed without commas; after posting it shows grouped as "300,000".
    w.Text1.setText("300000");
    w.chkKenkou.setValue(1);
    w.chkKoho.setValue(1);
    fakeLedger().setCell(134, "500"); // year-end difference
    platform::press("Form9.Command1");

    auto& ledger = fakeLedger();
    // Worked: 2,100 is 0.7% of 300,000, and 297,900 = 300,000 − 2,100. 8% of 297,900 is 23,832,
    // and the row expects 23,830.
    EXPECT_EQ(ledger.row(129),
              (std::vector<std::string>{"300,000", "2,100", "297,900", "", "23,830", "23,830"}));
    EXPECT_EQ(ledger.cell(134), "500");
    // The bonus posting presses the totals button and then the save button, where the monthly
    // window presses only the month totals.
    EXPECT_EQ(ledger.pressedButtons(), (std::vector<std::string>{"Command21", "Command22"}));
    // The first press's snapshot already holds the tax, so the row is written before the totals
    // run.
    EXPECT_EQ(ledger.presses[0].cells.at("Text133"), "23,830");
    EXPECT_EQ(w.Text1.text(), "300,000");
    EXPECT_FALSE(w.visibleForm());
    EXPECT_TRUE(events().empty());
    ASSERT_TRUE(w.lastCalculation.has_value());
    EXPECT_EQ(w.lastCalculation->taxRate, 8);
}

TEST_F(BonusWindow, AutomaticRuns)
{
    struct Case {
        const char* name;
        int bonus; // row 1 to 3
        QString amount, previousPay;
        int dependants;
        bool health, employment;
        std::vector<std::string> row;
    };
    // Other worked cases: 0.7% of 500,000 is 3,500; 34,755,000 is 35% of 99,300,000. With six
    // dependants, a previous pay of 579,999 gives 10% and 580,000 gives 12%, and a typed 0 leaves
    // the tax cell empty.
    const std::vector<Case> cases = {
        {"two dependants",
         2,
         "500,000",
         "400,000",
         2,
         true,
         true,
         {"500,000", "3,500", "496,500", "2", "39,720", "39,720"}},
        {"nothing charged",
         3,
         "300,000",
         "300,000",
         0,
         false,
         false,
         {"300,000", "", "300,000", "", "24,000", "24,000"}},
        {"no bonus", 1, "", "300,000", 0, true, true, {"", "", "", "", "", ""}},
        {"a hundred million",
         1,
         "100,000,000",
         "2,000,000",
         0,
         true,
         true,
         {"100,000,000", "700,000", "99,300,000", "", "34,755,000", "34,755,000"}},
        {"seven or more, first bound",
         1,
         "100,000",
         "289,000",
         7,
         false,
         false,
         {"100,000", "", "100,000", "7", "2,000", "2,000"}},
        {"six, last 10 %",
         2,
         "100,000",
         "579,999",
         6,
         false,
         false,
         {"100,000", "", "100,000", "6", "10,000", "10,000"}},
        {"six, first 12 %",
         2,
         "100,000",
         "580,000",
         6,
         false,
         false,
         {"100,000", "", "100,000", "6", "12,000", "12,000"}},
        {"five",
         3,
         "100,000",
         "551,000",
         5,
         false,
         false,
         {"100,000", "", "100,000", "5", "12,000", "12,000"}},
        {"a typed 0 is taken as typed",
         1,
         "100,000",
         "0",
         0,
         false,
         false,
         {"100,000", "", "100,000", "", "", ""}},
    };
    // Rows 1 to 3 start 9 cells apart at 129, 138 and 147; index 0 is unused so the bonus number
    // can index directly.
    const int firstCell[] = {0, 129, 138, 147};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handOff(c.bonus, c.amount);
        auto& w = window();
        w.Text1.setText(c.previousPay);
        // Each case sets the previous pay, the option and both ticks again, because they carry
        // over between hand-offs.
        option(c.dependants).setValue(true);
        w.chkKenkou.setValue(c.health);
        w.chkKoho.setValue(c.employment);
        platform::press("Form9.Command1");
        EXPECT_EQ(fakeLedger().row(firstCell[c.bonus]), c.row);
        // The window's dependants field follows the chosen option.
        EXPECT_EQ(w.dependants, c.dependants);
        EXPECT_TRUE(events().empty());
    }
    // After the last case, the typed 0 is shown as "0", not emptied.
    EXPECT_EQ(window().Text1.text(), "0");
}

TEST_F(BonusWindow, RefusesAndKeepsEverythingAsItWas)
{
    struct Case {
        const char* name;
        QString amount, previousPay, row;
    };
    const std::vector<Case> cases = {
        {"no previous pay", "300,000", "", "1"},
        {"previous pay not a number", "300,000", "三十万", "1"},
        {"previous pay beyond 32 bits", "300,000", "2,147,483,648", "1"},
        {"bonus beyond 32 bits", "2,147,483,648", "300,000", "1"},
        {"row 4", "300,000", "300,000", "4"},
        {"no row", "300,000", "300,000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handOff(1, c.amount);
        auto& w = window();
        // Text3 is overwritten after the hand-off, so the row cases test the automatic run's own
        // row check.
        w.Text3.setText(c.row);
        w.Text1.setText(c.previousPay);
        // The tick and the option are set so the test can check that a refusal keeps them.
        w.chkKenkou.setValue(1);
        w.optFu2.setValue(true);
        platform::press("Form9.Command1");
        EXPECT_TRUE(isRefusal(events()));
        EXPECT_TRUE(fakeLedger().presses.empty());
        EXPECT_EQ(fakeLedger().row(129), std::vector<std::string>(6));
        EXPECT_TRUE(w.visibleForm());
        EXPECT_EQ(w.Text1.text(), c.previousPay);
        EXPECT_EQ(w.chkKenkou.value(), 1);
        EXPECT_TRUE(w.optFu2.value());
        // No calculation is stored on a refusal.
        EXPECT_FALSE(w.lastCalculation.has_value());
    }
}

TEST_F(BonusWindow, ChoicesAndPreviousPayCarryOverToTheNextHandOff)
{
    handOff(1, "500,000");
    auto& w = window();
    w.Text1.setText("400,000");
    w.optFu2.setValue(true);
    w.chkKenkou.setValue(1);
    w.chkKoho.setValue(1);
    // Text8 is given a value so the next hand-off can be seen emptying it.
    w.Text8.setText("1");
    platform::press("Form9.Command1");

    handOff(2, "500,000");
    EXPECT_EQ(w.Text1.text(), "400,000");
    EXPECT_TRUE(w.optFu2.value());
    EXPECT_EQ(w.chkKenkou.value() + w.chkKoho.value(), 2);
    EXPECT_TRUE(w.Text8.text().isEmpty());
    platform::press("Form9.Command1");
    // Row 2's automatic result equals row 1's, because every input carried over.
    EXPECT_EQ(fakeLedger().row(138), fakeLedger().row(129));
}

TEST_F(BonusWindow, ManualPostings)
{
    handOff(2, "500,000");
    auto& w = window();
    // The manual posting ignores the automatic inputs.
    w.Text1.setText("");
    w.chkKenkou.setValue(1);
    w.Text8.setText("3,500");
    w.Text2.setText("39,720");
    w.Text7.setText("2");
    platform::press("Form9.Command4");
    // 496,500 = 500,000 − 3,500, and the typed tax fills both tax cells.
    EXPECT_EQ(fakeLedger().row(138),
              (std::vector<std::string>{"500,000", "3,500", "496,500", "2", "39,720", "39,720"}));
    EXPECT_EQ(fakeLedger().pressedButtons(), (std::vector<std::string>{"Command21", "Command22"}));
    // Unlike the monthly window, the manual bonus posting leaves its boxes filled.
    EXPECT_EQ(w.Text8.text(), "3,500");
    EXPECT_EQ(w.Text2.text(), "39,720");
    EXPECT_EQ(w.Text7.text(), "2");
    EXPECT_FALSE(w.visibleForm());

    // The hand-off emptied Text2, so the tax cells stay empty and the insurance may exceed the
    // amount.
    handOff(3, "10,000");
    w.Text8.setText("12,500");
    w.Text7.setText("9");
    platform::press("Form9.Command4");
    EXPECT_EQ(fakeLedger().row(147),
              (std::vector<std::string>{"10,000", "12,500", "-2,500", "9", "", ""}));
    EXPECT_TRUE(events().empty());
}

// The ledger's data deletion hands each bonus row over empty and posts it
// through the manual button.
TEST_F(BonusWindow, ZeroRowsForTheLedgersDataDeletion)
{
    // Cells 129 to 153 cover all three bonus rows together with their year-end cells 134, 143 and
    // 152.
    auto& ledger = fakeLedger();
    for (int cell = 129; cell <= 153; ++cell)
        ledger.setCell(cell, "1");
    // The hand-off's Command10 empties this box again, so every row is posted with no deductions.
    window().Text8.setText("3,500");
    for (int bonus = 1; bonus <= 3; ++bonus) {
        handOff(bonus, "");
        platform::press("Form9.Command4");
    }
    for (int amountCell : {129, 138, 147})
        EXPECT_EQ(ledger.row(amountCell), std::vector<std::string>(6));
    // A posting leaves the year-end cell alone even when it empties the row around it.
    EXPECT_EQ(ledger.cell(134), "1");
    EXPECT_EQ(ledger.pressedButtons(),
              (std::vector<std::string>{"Command21", "Command22", "Command21", "Command22",
                                        "Command21", "Command22"}));
    EXPECT_FALSE(window().visibleForm());
}

TEST_F(BonusWindow, ManualPostingRefusesWhatItCannotRead)
{
    struct Case {
        const char* name;
        QString row, socialInsurance, tax, dependants;
    };
    const std::vector<Case> cases = {
        {"insurance not a number", "1", "3,500円", "", ""},
        {"tax not a number", "1", "", "abc", ""},
        {"dependants above 99", "1", "", "", "100"},
        {"row not a number", "", "3,500", "", ""},
        {"row 0", "0", "3,500", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handOff(1, "500,000");
        auto& w = window();
        // Text28 is the row the manual button reads; empty or 0 is refused.
        w.Text28.setText(c.row);
        w.Text8.setText(c.socialInsurance);
        w.Text2.setText(c.tax);
        w.Text7.setText(c.dependants);
        platform::press("Form9.Command4");
        EXPECT_TRUE(isRefusal(events()));
        EXPECT_TRUE(fakeLedger().presses.empty());
        EXPECT_EQ(fakeLedger().cell(129), "");
        EXPECT_TRUE(w.visibleForm());
        EXPECT_EQ(w.Text8.text(), c.socialInsurance);
    }
}

TEST_F(BonusWindow, ManualButtonPostsOnEnterOrSpaceOnly)
{
    handOff(1, "500,000");
    auto& w = window();
    for (auto [key, text] : std::vector<std::pair<Qt::Key, QString>>{{Qt::Key_A, "a"},
                                                                     {Qt::Key_1, "1"},
                                                                     {Qt::Key_Escape, "\x1b"},
                                                                     {Qt::Key_Backspace, "\b"}})
        typeKey(w.Command4, key, text);
    EXPECT_TRUE(fakeLedger().presses.empty());
    EXPECT_TRUE(w.visibleForm());

    typeKey(w.Command4, Qt::Key_Return, "\r");
    // One posting makes two presses; the window is then hidden, so it is handed off again before
    // trying Space.
    EXPECT_EQ(fakeLedger().presses.size(), 2u);
    handOff(1, "500,000");
    typeKey(w.Command4, Qt::Key_Space, " ");
    EXPECT_EQ(fakeLedger().presses.size(), 4u);
}

TEST_F(BonusWindow, SmallButtonsEmptyOnlyTheirOwnBoxes)
{
    auto& w = window();
    struct Case {
        const char* button;
        std::vector<QString> after; // Text1, Text8, Text2, Text7
    };
    const std::vector<Case> cases = {
        {"Form9.Command8", {"1", "", "3", "4"}},  {"Form9.Command9", {"1", "2", "", "4"}},
        {"Form9.Command10", {"1", "", "", ""}},   {"Form9.Command2", {"", "2", "3", "4"}},
        {"Form9.Command3", {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        w.Text1.setText("1");
        w.Text8.setText("2");
        w.Text2.setText("3");
        w.Text7.setText("4");
        platform::press(c.button);
        EXPECT_EQ(
            (std::vector<QString>{w.Text1.text(), w.Text8.text(), w.Text2.text(), w.Text7.text()}),
            c.after);
    }
    // None of the small buttons posts; this test hands nothing off at all.
    EXPECT_TRUE(fakeLedger().presses.empty());
}

TEST_F(BonusWindow, DependantsCounterStaysWithinZeroTo99)
{
    auto& w = window();
    // Command7 counts up and Command6 counts down, within 0..99, and unreadable text counts as 0.
    const std::vector<std::tuple<QString, const char*, QString>> cases = {
        {"", "Form9.Command7", "1"},   {"", "Form9.Command6", "0"},    {"0", "Form9.Command6", "0"},
        {"9", "Form9.Command7", "10"}, {"99", "Form9.Command7", "99"}, {"x", "Form9.Command6", "0"},
    };
    for (const auto& [before, button, after] : cases) {
        w.Text7.setText(before);
        platform::press(button);
        EXPECT_EQ(w.Text7.text(), after) << before.toStdString() << " " << button;
    }
    // The counter does not move the options.
    EXPECT_EQ(w.dependants, 0);
}

TEST_F(BonusWindow, EnterInTheEntryBoxesMovesOn)
{
    handOff(1, "500,000");
    auto& w = window();
    w.Text8.setFocus();
    // Enter moves on from Text8 to Text2 and then to Text7 without posting.
    typeKey(w.Text8, Qt::Key_Return, "\r");
    EXPECT_EQ(w.focusWidget(), &w.Text2);
    typeKey(w.Text2, Qt::Key_Return, "\r");
    EXPECT_EQ(w.focusWidget(), &w.Text7);
    EXPECT_TRUE(fakeLedger().presses.empty());
}

} // namespace
