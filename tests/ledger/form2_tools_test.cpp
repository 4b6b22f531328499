// The ledger's row tools over the fixture ledger: hand-offs, copy forward,
// row clear, zeroing, pay-day presets and the payslip.

#include "ledger/monthlypay.h"
#include "tests/ledger/ledger_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>

using namespace ledger_test;

namespace
{

// Sends one key press straight to the named box, without focus and without a release, so the box's
// own key handling runs as if the key were typed.
void typeKey(const std::string& path, int qtKey, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&platform::ctl<platform::TextBox>(path), &press);
}
// Whether the form is visible, as the platform layer reports it.
bool shown(const char* form)
{
    return platform::form(form).visibleForm();
}

// Every test here starts with the fixture stored and company 1, employee 1 loaded, so the window
// is bound to key 101.
class LedgerTools : public LedgerWindow
{
  protected:
    void SetUp() override
    {
        LedgerWindow::SetUp();
        storeFixture();
        load("1", "1");
    }
    // Reads the stored ledger and returns its record without checking the load status.
    LedgerRecord saved(int key = 101) { return readLedgerFile(ledgerPath(key)).record; }
    // Writes a payslip record as key 101's monthly pay file for the month; a failed ASSERT in this
    // void helper returns from the helper only, not from the test.
    void storePayslip(int month, MonthlyPay pay)
    {
        ASSERT_TRUE(monthlyPayRecord(pay).writeTo(records::monthlyPayPath("H18", 101, month)));
    }
};

} // namespace

TEST_F(LedgerTools, EnterInAPayCellHandsTheMonthToTheMonthlyWindow)
{
    set("Form2.Text161", "01");
    set("Form2.Text75", "250,000");
    set("Form8.Text1", "9");
    typeKey("Form2.Text75", 'x', "x"); // other keys type as usual
    EXPECT_FALSE(shown("Form8"));
    set("Form2.Text75", "123.5");
    // Text75 is 12 plus 9 times 7, the pay cell of month 8, so Form8.Text3 shows 8; the typed
    // 123.5 arrives as 124 and the leading zero of 01 is dropped.
    typeKey("Form2.Text75", Qt::Key_Return, "\r");
    ASSERT_TRUE(shown("Form8"));
    EXPECT_EQ(get("Form8.Label3"), "124");
    EXPECT_EQ(get("Form8.Text3"), "8");
    EXPECT_EQ(get("Form8.Text11"), "H18");
    EXPECT_EQ(get("Form8.Text161"), "1");
    EXPECT_EQ(get("Form8.Text162"), "1");
    EXPECT_EQ(get("Form8.Text1"), "");
    EXPECT_TRUE(platform::ctl<platform::TextBox>("Form8.Text3").isReadOnly());
    // The pay is stored though the calculation is left: the next save has it.
    platform::press("Form8.Command4");
    platform::press("Form2.Command22");
    EXPECT_EQ(saved().row.at(8, GrossPay), 124);
}

TEST_F(LedgerTools, HandOffsThatWouldPostIntoTheWrongLedgerAreRefused)
{
    struct Case {
        const char* company;
        const char* employee;
        const char* pay;
    } cases[] = {
        {"1", "2", "300,000"}, // the key boxes name another employee
        {"2", "1", "300,000"},
        {"1", "", "300,000"},
    };
    // Each case moves the key boxes away from the bound ledger; January's calculation (Command1)
    // and bonus 1's (Command18) must each beep once and open neither window.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.company) + "/" + c.employee + "/" + c.pay);
        set("Form2.Text161", c.company);
        set("Form2.Text162", c.employee);
        set("Form2.Text12", c.pay);
        set("Form2.Text129", c.pay);
        for (const char* calc : {"Form2.Command1", "Form2.Command18"})
            platform::press(calc);
        EXPECT_EQ(drive.host().takeEvents(), (std::vector<std::string>{"beep", "beep"}));
        EXPECT_FALSE(shown("Form8"));
        EXPECT_FALSE(shown("Form9"));
    }
    set("Form2.Text161", "1");
    set("Form2.Text162", "1");
    // With the keys restored, the save must leave the file equal to the fixture, though Text12 and
    // Text129 still hold the 300,000 typed above.
    platform::press("Form2.Command22");
    EXPECT_EQ(saved(), fixture());
}

TEST_F(LedgerTools, AHandOffOfACellThatHoldsNoAmountNamesTheCell)
{
    // A typo must not reach the calculation as a zero month over real pay,
    // and the clerk must learn which cell to mend.
    const std::string before = drive.readBytes("年末調整/H18年末調整/1010.txt");
    struct Case {
        const char* cell;
        const char* text;
        const char* button;
        const char* name;
    } cases[] = {
        {"Form2.Text12", "3O0,000", "Form2.Command1", "1月の給与支給額"},
        {"Form2.Text12", "99,999,999,999", "Form2.Command1", "1月の給与支給額"},
        {"Form2.Text129", "abc", "Form2.Command18", "賞与1の給与支給額"},
        {"Form2.Text30", "2６O,000", "Form2.Command26", "3月の給与支給額"},
        {"Form2.Text14", "abc", "Form2.Command24", "1月の差引金額"},
    };
    // The cases cover a letter O among digits, full-width digits, letters and an amount beyond 32
    // bits, in a pay cell, a bonus cell and a difference cell; each button must name its cell in
    // one exclamation box and open no calculation window.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Kept so the fixture's value returns before the next case presses another button.
        const QString old = get(c.cell);
        set(c.cell, c.text);
        platform::press(c.button);
        EXPECT_EQ(drive.host().takeEvents(),
                  std::vector<std::string>{"box title=源泉徴収簿 text=「" + std::string(c.name) +
                                           "」の金額を数字で入力してください。 buttons=OK "
                                           "icon=exclamation reply=OK"});
        EXPECT_FALSE(shown("Form8"));
        EXPECT_FALSE(shown("Form9"));
        set(c.cell, old.toUtf8().constData());
    }
    // No refused hand-off writes the ledger file.
    EXPECT_EQ(drive.readBytes("年末調整/H18年末調整/1010.txt"), before);
}

TEST_F(LedgerTools, BonusHandOffAndTheRoundTripBack)
{
    set("Form2.Text138", "300,000");
    // Text138 is bonus 2's pay, so Command19 opens Form9 with 300,000 and bonus number 2.
    platform::press("Form2.Command19");
    ASSERT_TRUE(shown("Form9"));
    EXPECT_EQ(get("Form9.Label3"), "300,000");
    EXPECT_EQ(get("Form9.Text3"), "2");
    EXPECT_EQ(get("Form9.Text28"), "2");
    set("Form9.Text8", "2,100");
    set("Form9.Text2", "23,830");
    // Returning with insurance 2,100 and tax 23,830 posts the difference, 300,000 less 2,100 or
    // 297,900, into Text140, and adds 300,000 to the bonus total (500,000 to 800,000) and the
    // grand total (3,500,000 to 3,800,000).
    platform::press("Form9.Command4");
    EXPECT_FALSE(shown("Form9"));
    EXPECT_EQ(get("Form2.Text140"), "297,900");
    EXPECT_EQ(get("Form2.Text154"), "800,000");
    EXPECT_EQ(get("Form2.Text165"), "3,800,000");
    // The return saves too: row 15 of the file holds the 23,830 tax.
    EXPECT_EQ(saved().row.at(15, WithholdingTax), 23830);
}

TEST_F(LedgerTools, AnyLoadOrClearClosesAnOpenCalculation)
{
    // Command2 loads and Command3 clears; both must hide the month and bonus calculation windows
    // opened just before.
    for (const char* closer : {"Form2.Command2", "Form2.Command3"}) {
        platform::press("Form2.Command1");
        platform::press("Form2.Command18");
        ASSERT_TRUE(shown("Form8") && shown("Form9"));
        platform::press(closer);
        EXPECT_FALSE(shown("Form8")) << closer;
        EXPECT_FALSE(shown("Form9")) << closer;
    }
}

TEST_F(LedgerTools, CopyForwardFillsTheLaterMonthsAndSaves)
{
    // Member "3" takes March's pay from its cell; the table feeds the rest.
    set("Form2.Text30", "260,000");
    set("Form2.Text31", "1"); // shown over, but the table's value is copied
    // Two months at 250,000 and ten at 260,000 give the year's 3,100,000 in Text120 and in row 13.
    platform::press("Form2.Command26");
    for (int m : {4, 12})
        EXPECT_EQ(get(cell(monthBase(m))), "260,000") << m;
    // Text31 ends at 28,314, so the typed 1 reaches no later month.
    EXPECT_EQ(get("Form2.Text31"), "28,314");
    EXPECT_EQ(get("Form2.Text21"), "250,000");
    EXPECT_EQ(get("Form2.Text120"), "3,100,000");
    auto r = saved().row;
    EXPECT_EQ(r.at(2, GrossPay), 250000);
    EXPECT_EQ(r.at(12, GrossPay), 260000);
    EXPECT_EQ(r.at(13, GrossPay), 3100000);
    // December's saved row keeps a dependant count of 2.
    EXPECT_EQ(r.at(12, DependantCount), 2);

    const std::string before = drive.readBytes("年末調整/H18年末調整/1010.txt");
    set("Form2.Text111", "1");
    platform::press("Form2.Command35"); // "12" does nothing
    // Text111 is 12 plus 9 times 11, December's pay cell, so there is no later month to fill and
    // the typed 1 stays.
    EXPECT_EQ(get("Form2.Text111"), "1");
}

TEST_F(LedgerTools, AClearedDisplayCannotBeSavedOverTheFile)
{
    // The clear unbinds the ledger: the February calculation, the totals and the save are all
    // refused.
    platform::press("Form2.Command3");
    set("Form2.Text21", "300,000");
    platform::press("Form2.Command6"); // February's calculation
    EXPECT_FALSE(shown("Form8"));
    platform::press("Form2.Command17");
    platform::press("Form2.Command22");
    auto events = drive.host().takeEvents();
    // Three boxes: two refusals asking for a reload, then the save's memory box.
    ASSERT_EQ(events.size(), 3u);
    // Each refusal says that the ledger must be called up again.
    for (int i : {0, 1})
        EXPECT_NE(events[i].find("「データ呼出」で呼び出して"), std::string::npos) << events[i];
    EXPECT_NE(events[2].find("title=メモリー不足により登録不可"), std::string::npos);
    EXPECT_EQ(saved(), fixture());
    // Reloading binds it again.
    platform::press("Form2.Command2");
    // After Command2 reloads, the same February button opens Form8 again.
    platform::press("Form2.Command6");
    EXPECT_TRUE(shown("Form8"));
}

TEST_F(LedgerTools, RowClearBlanksTheScreenOnly)
{
    set("Form2.Text101", "30");
    // Text101 is November's pay day, one below its pay cell at 102; Command23 blanks 101 to 108
    // but leaves December's pay day in 110 and the year total in Text121.
    platform::press("Form2.Command23"); // November
    for (int c = 101; c <= 108; ++c)
        EXPECT_EQ(get(cell(c)), "") << c;
    EXPECT_EQ(get("Form2.Text110"), "31");
    EXPECT_EQ(get("Form2.Text121"), "339,768");
    // The next totals take the blank cells as 0, but keep the pay.
    platform::press("Form2.Command17");
    // Totals save November with tax 0 and an empty pay day, index 10 being November, while its
    // gross pay stays 250,000 though cell 102 was blanked.
    auto r = saved().row;
    EXPECT_EQ(r.at(11, GrossPay), 250000);
    EXPECT_EQ(r.at(11, WithholdingTax), 0);
    EXPECT_EQ(saved().payDays[10], "");
}

TEST_F(LedgerTools, ZeroingAsksAndThenZeroesEveryAmount)
{
    const std::string before = drive.readBytes("年末調整/H18年末調整/1010.txt");
    // The queued reply answers the next question box; Cancel yields the one question and no change
    // on screen or on disk.
    drive.host().queueReply(platform::Reply::Cancel);
    platform::press("Form2.Command59");
    EXPECT_EQ(drive.host().takeEvents().size(), 1u);
    EXPECT_EQ(get("Form2.Text12"), "250,000");
    EXPECT_EQ(drive.readBytes("年末調整/H18年末調整/1010.txt"), before);

    drive.host().queueReply(platform::Reply::OK);
    // On OK: question, beep, a default ledger on disk, January's monthly file rewritten as month 1
    // with every amount zero, both calculation windows closed and every displayed cell empty.
    platform::press("Form2.Command59");
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(
        events[0].find("title=源泉徴収簿データ削除 text=本当に源泉徴収簿のデータを削除しますか ？"),
        std::string::npos);
    EXPECT_EQ(events[1], "beep");
    EXPECT_EQ(saved(), LedgerRecord{});
    auto jan = readMonthlyPayFile(records::monthlyPayPath("H18", 101, 1));
    ASSERT_EQ(jan.status, records::LoadStatus::Ok);
    EXPECT_EQ(jan.record, (MonthlyPay{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(shown("Form8") || shown("Form9"));
    for (int c : displayedCells())
        EXPECT_EQ(get(cell(c)), "") << c;
}

TEST_F(LedgerTools, ZeroingNeedsTheLoadedLedgerAndStopsAtAFailedSave)
{
    set("Form2.Text162", "2");
    // With the employee box naming 2 the bound ledger does not match, so zeroing beeps once and
    // asks nothing.
    platform::press("Form2.Command59");
    EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{"beep"});

    // A folder where the ledger file should be: every save of it fails.
    set("Form2.Text162", "1");
    std::filesystem::remove(ledgerPath(101));
    std::filesystem::create_directory(ledgerPath(101));
    drive.host().queueReply(platform::Reply::OK);
    // The events run: question, beep, one or more failed-save boxes, then the reload box.
    platform::press("Form2.Command59");
    auto events = drive.host().takeEvents();
    // The question, the beep, the failed saves of January's posting, and
    // the ledger called up again as its file stands (here: unreadable).
    ASSERT_GE(events.size(), 4u);
    // Checks every event between the beep and the last.
    for (std::size_t i = 2; i + 1 < events.size(); ++i)
        EXPECT_NE(events[i].find("メモリー不足により登録不可"), std::string::npos) << events[i];
    EXPECT_NE(events.back().find("title=データ呼出"), std::string::npos) << events.back();
    // January's payslip record is saved with the ledger or not at all.
    EXPECT_NE(events[2].find("同じ名前のフォルダーがあります。\\nH18\\1010.txt\\n何も保存していませ"
                             "ん。「H18\\1010001.txt」と「H18\\1010.txt」は元のままです。"),
              std::string::npos)
        << events[2];
    // 1010001.txt is January's payslip file for key 101; the failed save must not create it.
    EXPECT_FALSE(drive.exists("年末調整/H18年末調整/1010001.txt"));
    EXPECT_FALSE(shown("Form9"));
}

TEST_F(LedgerTools, PayDayPresetsCycleAndWrap)
{
    const char* first[] = {"31", "28", "31", "30", "31", "30", "31", "31", "30", "31", "30", "31"};
    // The first preset puts each month's last day into its pay-day cell, one below the pay cell,
    // with February at 28.
    platform::press("Form2.Command60");
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(get(cell(monthBase(m) - 1)).toStdString(), first[m - 1]) << m;
    const char* lastDays[] = {"28", "28", "25", "20", "15", "10", "5", "1", ""};
    // Presses 2 to 9 step February's pay day through 28, 25, 20, 15, 10, 5, 1 and empty;
    // lastDays[0] is not read.
    for (int press = 2; press <= 9; ++press) {
        platform::press("Form2.Command60");
        EXPECT_EQ(get("Form2.Text20").toStdString(), lastDays[press - 1]) << press;
    }
    // A tenth press wraps to the first preset: January's pay day is 31 again.
    platform::press("Form2.Command60");
    EXPECT_EQ(get("Form2.Text2"), "1");
    EXPECT_EQ(get("Form2.Text11"), "31");
    EXPECT_EQ(get("Form2.Text127"), "7"); // bonus dates untouched
}

TEST_F(LedgerTools, PayslipShowsTheStoredMonthOnlyWhileTheLedgerAgrees)
{
    // April's amounts agree: 10,660 plus 17,654 plus 0 plus 3,610 is 31,924, and 250,000 less that
    // is 218,076. The fourth amount, 0, shows as an empty cell.
    storePayslip(4, {4, 250000, 10660, 17654, 0, 3610, 31924, 218076});
    platform::press("Form2.Command50");
    ASSERT_TRUE(shown("Form10"));
    const char* amounts[] = {"250,000", "10,660", "17,654", "", "3,610", "31,924", "218,076"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(get("Form10.Text" + std::to_string(i + 1)).toStdString(), amounts[i]);
    EXPECT_EQ(get("Form10.Text15"), "4");
    EXPECT_TRUE(drive.host().takeEvents().empty());

    // Pay and tax both differ: one notice, and the payslip stays as it was.
    storePayslip(5, {5, 260000, 10660, 17654, 0, 3700, 32014, 227986});
    // May's stored payslip has 260,000 pay and 3,700 tax, which differ from the ledger's May, so
    // Command51 raises one notice with no icon and Form10 keeps April.
    platform::press("Form2.Command51");
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("text=給与データが変更されました。"), std::string::npos);
    EXPECT_NE(events[0].find("icon=none"), std::string::npos) << events[0];
    EXPECT_EQ(get("Form10.Text15"), "4");

    platform::press("Form2.Command52"); // June was never computed
    events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("title=6月分のデータは保存されていません"), std::string::npos);
    // A folder where July's file should be is told as what it is.
    std::filesystem::create_directories(records::monthlyPayPath("H18", 101, 7));
    // A folder at July's path gives one box naming the folder and the path H18\1010007.txt.
    platform::press("Form2.Command53");
    events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("text=7月分の給与のファイルを読み取れません。同じ名前のフォルダーが"
                             "あります。\\nH18\\1010007.txt buttons="),
              std::string::npos)
        << events[0];

    // Form10.Command1 closes the payslip and leaves the ledger window shown.
    platform::press("Form10.Command1");
    EXPECT_FALSE(shown("Form10"));
    EXPECT_TRUE(shown("Form2"));
}

TEST_F(LedgerTools, ALoadPutsAwayThePayslipOfTheLedgerShownBefore)
{
    storePayslip(4, {4, 250000, 10660, 17654, 0, 3610, 31924, 218076});
    // For each other employee, April's payslip is opened over employee 1 and the load of the other
    // key must hide it.
    for (auto [company, employee] : {std::pair{"1", "2"}, std::pair{"2", "1"}}) {
        load("1", "1");
        platform::press("Form2.Command50");
        ASSERT_TRUE(shown("Form10"));
        load(company, employee);
        EXPECT_FALSE(shown("Form10")) << company << "/" << employee;
    }
}

TEST_F(LedgerTools, ZeroingPostsTheMonthlyWindowsDependantsCount)
{
    const std::string before = drive.readBytes("年末調整/H18年末調整/1010.txt");
    platform::ctl<platform::OptionButton>("Form8.optFu5").setValue(true); // "５人以上"
    // Cancelling the count ends the zeroing before anything is written.
    drive.host().queueReply(platform::Reply::OK);
    // Only OK is queued and no text, so the count prompt gets no answer; the zeroing stops before
    // the file or the screen changes.
    platform::press("Form2.Command59");
    EXPECT_EQ(drive.readBytes("年末調整/H18年末調整/1010.txt"), before);
    EXPECT_EQ(get("Form2.Text12"), "250,000");
    drive.host().takeEvents();

    drive.host().queueReply(platform::Reply::OK);
    drive.host().queueText("6");
    // With OK and the text 6 queued, the prompt for the count runs once.
    platform::press("Form2.Command59");
    int asked = 0;
    for (const std::string& e : drive.host().takeEvents())
        asked += e.rfind("input ", 0) == 0;
    EXPECT_EQ(asked, 1);
    const LedgerRecord r = saved();
    for (int m = 1; m <= 12; ++m) {
        // All twelve months take 6 with zero pay, while bonus 1's row stays at count 0.
        EXPECT_EQ(r.row.at(m, DependantCount), 6) << m;
        EXPECT_EQ(r.row.at(m, GrossPay), 0) << m;
    }
    EXPECT_EQ(r.row.at(bonusRow(1), DependantCount), 0);
}
