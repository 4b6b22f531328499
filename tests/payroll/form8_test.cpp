// The monthly pay window against a stand-in ledger: what it posts, the
// payslip file it writes, and what it refuses.

#include "payroll/form8.h"
#include "payroll/forms.h"
#include "records/paths.h"
#include "tests/payroll/fakeledger.h"
#include "tests/support/tempdrive.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace
{

using payroll::Form8;
using payroll_test::fakeLedger;

// The key a hand-off carries and the ledger's boxes hold; the defaults, company 1 and employee 1,
// are the ones the fixture opens the ledger with, so a plain handOff matches it.
struct Employee {
    int company = 1;
    int employee = 1;
};

// Each test starts from freshly registered windows, with the fake ledger in place of the real one
// and only the H18 year folder on the temporary drive, so anything naming H17 finds no folder.
class MonthlyWindow : public ::testing::Test
{
  public:
    void SetUp() override
    {
        payroll::registerPayrollForms();
        payroll_test::registerFakeLedger();
        // The year folder must exist for a posting to go through; the "no year folder" refusal
        // depends on H17 never being created here.
        std::filesystem::create_directories(records::yearFolder("H18"));
        // Opening the ledger on company 1, employee 1 and H18 matches handOff's defaults, so a
        // test that changes neither side posts without a refusal.
        openLedger({1, 1}, "H18");
    }
    // Unloading every form makes the next test see a window in its initial state, which
    // StartsOnNoDependantsAndNothingTicked checks.
    void TearDown() override { platform::unloadAllForms(); }

    Form8& window() { return platform::formAs<Form8>("Form8"); }

    // The ledger's key boxes, as the main window's selection leaves them.
    void openLedger(Employee who, const std::string& year)
    {
        auto& ledger = fakeLedger();
        ledger.Text10.setText(QString::fromStdString(year));
        ledger.Text161.setText(QString::number(who.company));
        ledger.Text162.setText(QString::number(who.employee));
    }

    // What the ledger's month "計算実行" does before the operator acts.
    void handOff(int month, const QString& pay, Employee who = {}, const QString& year = "H18")
    {
        // Command7 empties the three manual entry boxes but keeps Label3, the options and the
        // ticks (ClearAndEnd and OptionsAndTicksCarryOverToTheNextHandOff rely on both halves), so
        // each hand-off starts with empty boxes.
        platform::press("Form8.Command7");
        platform::showForm("Form8");
        auto& w = window();
        // The pay arrives as the ledger shows it, grouped with commas; the window parses it back,
        // and a value above 2,147,483,647 is refused.
        w.Label3.setCaption(pay);
        // Month, year and key go into the window's own boxes; a posting compares the year and key
        // with the ledger's Text10, Text161 and Text162 and refuses on any difference.
        w.Text3.setText(QString::number(month));
        w.Text11.setText(year);
        w.Text161.setText(QString::number(who.company));
        w.Text162.setText(QString::number(who.employee));
    }

    std::string payFile(const std::string& name) const
    {
        // The expected names in these tests, 1010001.txt for company 1, employee 1, month 1 and
        // 327670012.txt for company 327, employee 67, month 12, all sit under the H18 folder.
        return drive.readBytes("年末調整/H18年末調整/" + name);
    }

    // The events recorded since the last call.
    std::vector<std::string> events() { return drive.host().takeEvents(); }

    // The drive's host records every message box and input prompt as a text event and answers
    // prompts from replies queued in advance.
    testing_support::TempDrive drive;
};

const std::string kRefusal = "box title=給与計算";

bool isRefusal(const std::vector<std::string>& events)
{
    // Exactly one event, and it must start with the title; a second box or an extra prompt fails
    // the check.
    return events.size() == 1 && events[0].rfind(kRefusal, 0) == 0;
}

TEST_F(MonthlyWindow, StartsOnNoDependantsAndNothingTicked)
{
    auto& w = window();
    EXPECT_TRUE(w.optFu0.value());
    EXPECT_EQ(w.chkKoho.value() + w.chkNenkin.value() + w.chkKenkou.value(), 0);
    EXPECT_EQ(w.caption(), "毎月の給与計算");
    // The window stays hidden until a hand-off shows it.
    EXPECT_FALSE(w.visibleForm());
}

TEST_F(MonthlyWindow, PostsTheMonthWritesThePayslipThenTotalsAndSaves)
{
    // Month 1's row starts at ledger cell 12, so row(12) reads cells 12 to 16 and 18.
    handOff(1, "250,000");
    auto& ledger = fakeLedger();
    // Cell 11 lies before the row and cell 17 inside it; the posting must leave both as they were.
    ledger.setCell(11, "25");  // pay day
    ledger.setCell(17, "120"); // year-end difference
    // Option optFu2 gives 2 dependants, which shows as "2" in the row's fourth cell.
    window().optFu2.setValue(true);
    platform::press("Form8.Command1");

    // Worked: insurance 28,314 = 10,660 + 17,654 + 0, the payslip's third to fifth lines; 221,686
    // = 250,000 − 28,314; the tax 3,610 appears twice because the row holds it in its fifth and
    // seventh cells.
    EXPECT_EQ(ledger.row(12),
              (std::vector<std::string>{"250,000", "28,314", "221,686", "2", "3,610", "3,610"}));
    EXPECT_EQ(ledger.cell(11), "25");
    EXPECT_EQ(ledger.cell(17), "120");
    // Eight CRLF lines: month, gross pay, three insurance amounts, tax, total deductions 31,924 =
    // 28,314 + 3,610, and net pay 218,076 = 250,000 − 31,924.
    EXPECT_EQ(payFile("1010001.txt"),
              "1\r\n250000\r\n10660\r\n17654\r\n0\r\n3610\r\n31924\r\n218076\r\n");
    // The month totals save the ledger; a save press after them would write
    // the same file twice.
    EXPECT_EQ(ledger.pressedButtons(), (std::vector<std::string>{"Command17"}));
    // The cells stand before the ledger totals them.
    EXPECT_EQ(ledger.presses[0].cells.at("Text16"), "3,610");
    EXPECT_FALSE(window().visibleForm());
    EXPECT_TRUE(events().empty());
    // The table is indexed by month; the entry for month 1 keeps the net pay that was written to
    // the payslip.
    ASSERT_TRUE(window().monthlyPayTable[1].has_value());
    EXPECT_EQ(window().monthlyPayTable[1]->netPay, 218'076);
}

TEST_F(MonthlyWindow, AutomaticRuns)
{
    struct Case {
        const char* name;
        QString pay;
        int dependants; // option optFu0..optFu4
        bool care;
        bool employment, noPension, noHealth;
        std::vector<std::string> row;
        std::string file;
    };
    // The first-grade pair marks the boundary: 8,907 draws no insurance, while 8,908 draws 10,672,
    // more than the pay, so the pay after insurance is −1,764. A zero pay leaves every cell empty,
    // and the payslip still gets its eight lines of zeros.
    const std::vector<Case> cases = {
        {"care and employment",
         "400,000",
         2,
         true,
         true,
         false,
         false,
         {"400,000", "49,770", "350,230", "2", "11,210", "11,210"},
         "1\r\n400000\r\n19085\r\n27839\r\n2846\r\n11210\r\n60980\r\n339020\r\n"},
        {"no pay",
         "",
         0,
         false,
         false,
         false,
         false,
         {"", "", "", "", "", ""},
         "1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"},
        {"no pay keeps the dependants",
         "",
         3,
         false,
         true,
         false,
         false,
         {"", "", "", "3", "", ""},
         "1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"},
        {"below the first grade",
         "8,907",
         0,
         false,
         false,
         false,
         false,
         {"8,907", "", "8,907", "", "", ""},
         "1\r\n8907\r\n0\r\n0\r\n0\r\n0\r\n0\r\n8907\r\n"},
        {"first grade: more insurance than pay",
         "8,908",
         0,
         false,
         false,
         false,
         false,
         {"8,908", "10,672", "-1,764", "", "", ""},
         "1\r\n8908\r\n4018\r\n6654\r\n0\r\n0\r\n10672\r\n-1764\r\n"},
        {"employment, without care",
         "300,000",
         0,
         false,
         true,
         false,
         false,
         {"300,000", "34,774", "265,226", "", "11,110", "11,110"},
         "1\r\n300000\r\n12300\r\n20370\r\n2104\r\n11110\r\n45884\r\n254116\r\n"},
        {"employment, with care",
         "300,000",
         0,
         true,
         true,
         false,
         false,
         {"300,000", "36,439", "263,561", "", "11,020", "11,020"},
         "1\r\n300000\r\n13965\r\n20370\r\n2104\r\n11020\r\n47459\r\n252541\r\n"},
        {"a million with care",
         "1,000,000",
         3,
         true,
         true,
         false,
         false,
         {"1,000,000", "94,717", "905,283", "3", "72,660", "72,660"},
         "1\r\n1000000\r\n45619\r\n42098\r\n7000\r\n72660\r\n167377\r\n832623\r\n"},
        {"no health, no pension",
         "300,000",
         0,
         false,
         true,
         true,
         true,
         {"300,000", "2,104", "297,896", "", "12,940", "12,940"},
         "1\r\n300000\r\n0\r\n0\r\n2104\r\n12940\r\n15044\r\n284956\r\n"},
        {"health at grade 340 with care",
         "330,000",
         0,
         true,
         false,
         true,
         false,
         {"330,000", "15,827", "314,173", "", "13,970", "13,970"},
         "1\r\n330000\r\n15827\r\n0\r\n0\r\n13970\r\n29797\r\n300203\r\n"},
    };
    // Every case posts month 1, so each one overwrites row 12 and 1010001.txt, and each sets the
    // options and all three ticks again so that choices carried over from the previous case do not
    // leak into it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handOff(1, c.pay);
        auto& w = window();
        // The index is the dependants count, 0 to 4, and picks the matching option.
        platform::OptionButton* options[] = {&w.optFu0, &w.optFu1, &w.optFu2, &w.optFu3, &w.optFu4};
        options[c.dependants]->setValue(true);
        w.chkKoho.setValue(c.employment);
        w.chkNenkin.setValue(c.noPension);
        w.chkKenkou.setValue(c.noHealth);
        // A case with care posts through Command3 instead of Command1; the care cases show higher
        // insurance on the same pay, 36,439 against 34,774 at 300,000.
        platform::press(c.care ? "Form8.Command3" : "Form8.Command1");
        EXPECT_EQ(fakeLedger().row(12), c.row);
        EXPECT_EQ(payFile("1010001.txt"), c.file);
        EXPECT_TRUE(events().empty());
    }
}

TEST_F(MonthlyWindow, TheLastMonthOfTheLargestKeyOfTheOldNumbering)
{
    // The ledger is reopened on the largest key before the hand-off, so the keys on both sides
    // agree.
    openLedger({327, 67}, "H18");
    handOff(12, "250,000", {327, 67});
    platform::press("Form8.Command1");
    // Month 12's row starts at cell 111 = 12 + 11 × 9. The fourth cell is empty because no option
    // besides the default optFu0 is set.
    EXPECT_EQ(fakeLedger().row(111),
              (std::vector<std::string>{"250,000", "28,314", "221,686", "", "8,680", "8,680"}));
    // The payslip's first line is the month number.
    EXPECT_EQ(payFile("327670012.txt").substr(0, 4), "12\r\n");
    // Month 1's row stays empty, so the posting touched only month 12's row.
    EXPECT_EQ(fakeLedger().cell(12), "");
}

// Every refusal shows one warning and leaves the ledger, the files and the
// window as they were.
TEST_F(MonthlyWindow, RefusesWithoutPostingAnything)
{
    struct Case {
        const char* name;
        std::function<void(MonthlyWindow&)> arrange;
    };
    const std::vector<Case> cases = {
        {"month 13", [](MonthlyWindow& t) { t.window().Text3.setText("13"); }},
        {"month 0", [](MonthlyWindow& t) { t.window().Text3.setText("0"); }},
        {"month not a number", [](MonthlyWindow& t) { t.window().Text3.setText("一月"); }},
        {"no employee handed over", [](MonthlyWindow& t) { t.window().Text162.setText(""); }},
        {"employee out of range", [](MonthlyWindow& t) { t.window().Text162.setText("100"); }},
        {"year code that names no year",
         [](MonthlyWindow& t) { t.window().Text11.setText("../H18"); }},
        {"the ledger holds another employee",
         [](MonthlyWindow& t) {
             // Here the ledger moves to employee 2, while the window still carries employee 1, so
             // the keys differ.
             t.openLedger({1, 2}, "H18");
         }},
        {"the ledger holds another company",
         [](MonthlyWindow& t) {
             t.openLedger({2, 1}, "H18");
         }},
        {"the ledger holds another year",
         [](MonthlyWindow& t) {
             t.openLedger({1, 1}, "H17");
         }},
        {"no year folder",
         [](MonthlyWindow& t) {
             // The window and the ledger both name H17, so the keys agree and only the missing
             // year folder can cause the refusal.
             t.window().Text11.setText("H17");
             t.openLedger({1, 1}, "H17");
         }},
        {"pay beyond 32 bits",
         [](MonthlyWindow& t) { t.window().Label3.setCaption("2,147,483,648"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases change the ledger's keys or the window's boxes, so each case reopens the ledger
        // and hands off again before arranging its own fault.
        openLedger({1, 1}, "H18");
        handOff(1, "250,000");
        c.arrange(*this);
        platform::press("Form8.Command1");
        EXPECT_TRUE(isRefusal(events()));
        EXPECT_TRUE(fakeLedger().presses.empty());
        // Row 12 must still hold six empty cells.
        EXPECT_EQ(fakeLedger().row(12), std::vector<std::string>(6));
        EXPECT_FALSE(drive.exists("年末調整/H18年末調整/1010001.txt"));
        // A refusal must not create the missing H17 folder either.
        EXPECT_FALSE(drive.exists("年末調整/H17年末調整"));
        // The window stays open with its inputs, so the operator can correct them.
        EXPECT_TRUE(window().visibleForm());
    }
}

TEST_F(MonthlyWindow, FiveOrMoreAsksAtEveryRun)
{
    auto& w = window();
    // The option is set before the hand-off and survives it, because Command7 leaves the options
    // alone.
    w.optFu5.setValue(true);

    handOff(1, "250,000");
    drive.host().queueText("7");
    platform::press("Form8.Command1");
    // Cell 15 = 12 + 3 is month 1's dependants cell and takes the answer.
    EXPECT_EQ(fakeLedger().cell(15), "7");
    EXPECT_EQ(events(), (std::vector<std::string>{
                            "input prompt=扶養家族は何人ですか(配偶者を含む）？ reply=text 7"}));

    // Answers that are not a count from 0 to 99 are asked again.
    handOff(2, "250,000");
    // The empty string, the non-digit text, 100 and −1 are each asked again; the fifth answer, 5,
    // is accepted, so five prompts are recorded.
    drive.host().queueText("");
    drive.host().queueText("三");
    drive.host().queueText("100");
    drive.host().queueText("-1");
    drive.host().queueText("5");
    platform::press("Form8.Command1");
    EXPECT_EQ(events().size(), 5u);
    // Month 2's row starts at 21, so its dependants cell is 24.
    EXPECT_EQ(fakeLedger().cell(24), "5");
}

TEST_F(MonthlyWindow, FiveOrMoreCancelledPostsNothing)
{
    window().optFu5.setValue(true);
    handOff(1, "250,000");
    // Cancelling the prompt must stop the whole posting before anything is written.
    drive.host().queueReply(platform::Reply::Cancel);
    platform::press("Form8.Command1");
    EXPECT_TRUE(fakeLedger().presses.empty());
    EXPECT_EQ(fakeLedger().cell(12), "");
    EXPECT_FALSE(drive.exists("年末調整/H18年末調整/1010001.txt"));
    EXPECT_TRUE(window().visibleForm());
}

TEST_F(MonthlyWindow, OptionsAndTicksCarryOverToTheNextHandOff)
{
    // Month 3's row starts at 30 and month 4's at 39.
    handOff(3, "300,000");
    window().optFu3.setValue(true);
    window().chkKoho.setValue(1);
    platform::press("Form8.Command1");

    handOff(4, "300,000");
    EXPECT_TRUE(window().optFu3.value());
    EXPECT_EQ(window().chkKoho.value(), 1);
    platform::press("Form8.Command1");
    // The same pay, option and tick give identical rows, which shows that the choices carried
    // over.
    EXPECT_EQ(fakeLedger().row(39), fakeLedger().row(30));
    EXPECT_EQ(fakeLedger().cell(42), "3");
    // Cell 42 = 39 + 3 holds the dependants and cell 40 the insurance: 34,774, the same as the
    // employment-without-care case at 300,000.
    EXPECT_EQ(fakeLedger().cell(40), "34,774");
}

TEST_F(MonthlyWindow, ManualPostings)
{
    struct Case {
        const char* name;
        QString pay, socialInsurance, tax, dependants;
        std::vector<std::string> row;
    };
    // "plain digits" shows that amounts typed without commas are posted grouped, while the
    // dependants count 12 is not grouped.
    const std::vector<Case> cases = {
        {"typed deductions",
         "300,000",
         "35,000",
         "5,000",
         "2",
         {"300,000", "35,000", "265,000", "2", "5,000", "5,000"}},
        {"nothing typed", "300,000", "", "", "", {"300,000", "", "300,000", "", "", ""}},
        {"no pay", "", "", "", "", {"", "", "", "", "", ""}},
        {"more insurance than pay",
         "10,000",
         "12,500",
         "",
         "",
         {"10,000", "12,500", "-2,500", "", "", ""}},
        {"plain digits",
         "300,000",
         "35000",
         "5000",
         "12",
         {"300,000", "35,000", "265,000", "12", "5,000", "5,000"}},
    };
    // Every case posts month 5, whose row starts at 48, and overwrites the previous case's row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handOff(5, c.pay);
        auto& w = window();
        w.Text1.setText(c.socialInsurance);
        w.Text2.setText(c.tax);
        w.Text7.setText(c.dependants);
        platform::press("Form8.Command2");
        EXPECT_EQ(fakeLedger().row(48), c.row);
        // A manual posting also ends with the month totals press, one press per case.
        EXPECT_EQ(fakeLedger().pressedButtons().back(), "Command17");
        // After a manual posting succeeds, the three boxes are emptied.
        EXPECT_TRUE(w.Text1.text().isEmpty() && w.Text2.text().isEmpty() &&
                    w.Text7.text().isEmpty());
        EXPECT_FALSE(w.visibleForm());
        EXPECT_TRUE(events().empty());
    }
    EXPECT_EQ(fakeLedger().presses.size(), cases.size());
    // A manual posting leaves no payslip.
    EXPECT_FALSE(drive.exists("年末調整/H18年末調整/1010005.txt"));
    // No calculation is stored, unlike the automatic run.
    EXPECT_FALSE(window().lastCalculation.has_value());
}

TEST_F(MonthlyWindow, ManualPostingRefusesWhatItCannotRead)
{
    struct Case {
        const char* name;
        QString socialInsurance, tax, dependants;
    };
    // The last case: 300,000 − (−2,147,483,000) = 2,147,783,000, which exceeds 2,147,483,647 even
    // though each input fits.
    const std::vector<Case> cases = {
        {"insurance not a number", "35,000円", "5,000", "2"},
        {"tax not a number", "35,000", "五千", "2"},
        {"dependants not a number", "35,000", "5,000", "two"},
        {"dependants above 99", "35,000", "5,000", "100"},
        {"dependants below 0", "35,000", "5,000", "-1"},
        {"insurance beyond 32 bits", "3,000,000,000", "", ""},
        {"pay after insurance beyond 32 bits", "-2,147,483,000", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handOff(5, "300,000");
        auto& w = window();
        w.Text1.setText(c.socialInsurance);
        w.Text2.setText(c.tax);
        w.Text7.setText(c.dependants);
        platform::press("Form8.Command2");
        EXPECT_TRUE(isRefusal(events()));
        EXPECT_TRUE(fakeLedger().presses.empty());
        EXPECT_EQ(fakeLedger().cell(48), "");
        // On a refusal, the typed text stays as the operator left it.
        EXPECT_EQ(w.Text1.text(), c.socialInsurance);
        EXPECT_TRUE(w.visibleForm());
    }

    // The month and the employee are checked as for the automatic run.
    handOff(13, "300,000");
    platform::press("Form8.Command2");
    EXPECT_TRUE(isRefusal(events()));
    handOff(5, "300,000");
    // The second hand-off matches the ledger, so only the ledger's employee 2 differs.
    openLedger({1, 2}, "H18");
    platform::press("Form8.Command2");
    EXPECT_TRUE(isRefusal(events()));
    EXPECT_TRUE(fakeLedger().presses.empty());
}

TEST_F(MonthlyWindow, DependantsCounterStaysWithinZeroTo99)
{
    struct Case {
        QString before;
        const char* button;
        QString after;
    };
    // Command5 counts up and Command6 counts down, clamped to 0..99; empty or unreadable text
    // counts as 0, and 32767 + 1 is held at 99.
    const std::vector<Case> cases = {
        {"", "Form8.Command5", "1"},       {"", "Form8.Command6", "0"},
        {"0", "Form8.Command6", "0"},      {"4", "Form8.Command5", "5"},
        {"4", "Form8.Command6", "3"},      {"99", "Form8.Command5", "99"},
        {"abc", "Form8.Command5", "1"},    {"abc", "Form8.Command6", "0"},
        {"32767", "Form8.Command5", "99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " " + c.button);
        window().Text7.setText(c.before);
        platform::press(c.button);
        EXPECT_EQ(window().Text7.text(), c.after);
    }
}

TEST_F(MonthlyWindow, ClearAndEnd)
{
    handOff(6, "300,000");
    auto& w = window();
    w.Text1.setText("1");
    w.Text2.setText("2");
    w.Text7.setText("3");
    // Command4 hides the window without emptying the boxes or posting.
    platform::press("Form8.Command4");
    EXPECT_FALSE(w.visibleForm());
    EXPECT_EQ(w.Text1.text(), "1");
    EXPECT_TRUE(fakeLedger().presses.empty());

    platform::press("Form8.Command7");
    EXPECT_TRUE(w.Text1.text().isEmpty() && w.Text2.text().isEmpty() && w.Text7.text().isEmpty());
    // Command7 empties the boxes but leaves the pay caption.
    EXPECT_EQ(w.Label3.caption(), "300,000");
}

TEST_F(MonthlyWindow, EnterInTheEntryBoxesMovesOn)
{
    handOff(6, "300,000");
    auto& w = window();
    w.Text1.setFocus();
    // Return with the text "\r", the same key event the bonus tests send.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(&w.Text1, &enter);
    EXPECT_EQ(w.focusWidget(), &w.Text2);
    QCoreApplication::sendEvent(&w.Text2, &enter);
    EXPECT_EQ(w.focusWidget(), &w.Text7);
    // Moving the focus posts nothing.
    EXPECT_TRUE(fakeLedger().presses.empty());
}

} // namespace
