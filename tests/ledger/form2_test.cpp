// The ledger window over a fixture ledger: load, save, totals and display clear.

#include "tests/ledger/ledger_fixture.h"

#include <QFontMetrics>

#include <functional>

using namespace ledger_test;

// Loads company 1, employee 1 from the stored fixture and checks what the ledger window and Form3
// show. The expected figures agree with each other: Text14's 221,686 is Text12's 250,000 less
// Text13's 28,314, Text165's 3,500,000 is Text120's 3,000,000 plus Text154's 500,000, Text167's
// 3,156,732 is 3,500,000 less Text166's 343,268, and Form3.Text26's 83,040 is 43,320 plus 39,720.
// Cells the fixture leaves empty, such as Text17, must show nothing.
TEST_F(LedgerWindow, LoadShowsTheLedgerAndPostsTheYearsTotals)
{
    storeFixture();
    load("1", "1");
    struct Case {
        const char* path;
        const char* shown;
    } cases[] = {
        {"Form2.Text11", "31"},        {"Form2.Text20", "28"},
        {"Form2.Text12", "250,000"},   {"Form2.Text13", "28,314"},
        {"Form2.Text14", "221,686"},   {"Form2.Text15", "2"},
        {"Form2.Text16", "3,610"},     {"Form2.Text17", ""},
        {"Form2.Text18", "3,610"},     {"Form2.Text120", "3,000,000"},
        {"Form2.Text123", ""},         {"Form2.Text124", "43,320"},
        {"Form2.Text127", "7"},        {"Form2.Text128", "10"},
        {"Form2.Text129", "500,000"},  {"Form2.Text141", "0"},
        {"Form2.Text154", "500,000"},  {"Form2.Text165", "3,500,000"},
        {"Form2.Text166", "343,268"},  {"Form2.Text167", "3,156,732"},
        {"Form2.Text169", "83,040"},   {"Form2.Text171", "83,040"},
        {"Form3.Text2", "3,000,000"},  {"Form3.Text22", "43,320"},
        {"Form3.Text23", "500,000"},   {"Form3.Text24", "39,720"},
        {"Form3.Text25", "3,500,000"}, {"Form3.Text26", "83,040"},
        {"Form3.Text29", "343,268"},
    };
    // Streaming the path into the failure message names the cell that differs, since one loop
    // covers every case.
    for (const auto& c : cases)
        EXPECT_EQ(get(c.path).toStdString(), c.shown) << c.path;
    // A sound load raises no box and no beep, so the host's event list stays empty.
    EXPECT_TRUE(drive.host().takeEvents().empty());
}

TEST_F(LedgerWindow, SavingRightAfterTheLoadRewritesTheSameBytes)
{
    storeFixture();
    // Taken before the load, so a rewrite by the load itself would also show in the comparison.
    const std::string before = fileBytes(101);
    load("1", "1");
    platform::press("Form2.Command22");
    // Command22 saves; byte-for-byte equality means a load followed by a save neither reorders,
    // reformats nor drops any field.
    EXPECT_EQ(fileBytes(101), before);
    // The save also posts: Form4.Text91 gets the same 343,268 that Form2.Text166 shows,
    // Form5.Text48 gets 2, and each of the fixture's two press counters reaches exactly one.
    EXPECT_EQ(get("Form4.Text91"), "343,268");
    EXPECT_EQ(get("Form5.Text48"), "2");
    EXPECT_EQ(insurancePresses, 1);
    EXPECT_EQ(dependantsPresses, 1);
    EXPECT_TRUE(drive.host().takeEvents().empty());
}

TEST_F(LedgerWindow, AnotherEmployeeNeverSeesOrSavesTheFirstOnesLedger)
{
    storeFixture(101);
    // Employee 1's ledger is shown first, so any figure still on screen after the switch would be
    // its.
    load("1", "1");
    // Company 2's employee 1 shares the employee number; employee 2 does not.
    for (auto [company, employee, key] : {std::tuple{"2", "1", 201}, std::tuple{"1", "2", 102}}) {
        // The keys in the tuples follow company times 100 plus employee: company 2 and employee 1
        // give 201, company 1 and employee 2 give 102.
        load(company, employee);
        // A key with no ledger file must blank every displayed cell rather than keep the previous
        // employee's figures.
        for (int c : displayedCells())
            EXPECT_EQ(get(cell(c)), "") << c;
        platform::press("Form2.Command22");
        // The save under the new key must write a default LedgerRecord, so nothing of employee 1's
        // ledger reaches the other file.
        auto saved = readLedgerFile(ledgerPath(key));
        ASSERT_EQ(saved.status, records::LoadStatus::Ok);
        EXPECT_EQ(saved.record, LedgerRecord{}) << key;
    }
    // A new ledger has no December yet: the dependants window keeps its count.
    EXPECT_EQ(get("Form5.Text48"), "");
}

TEST_F(LedgerWindow, MonthTotalsTakeATypedTaxAndSave)
{
    storeFixture();
    load("1", "1");
    set("Form2.Text25", "4,000"); // February's tax
    // February's tax was 3,610 in the fixture, so typing 4,000 adds 390: the month tax total goes
    // from 43,320 to 43,710 and the grand total Text169 from 83,040 to 83,430. Command17 also
    // saves, as the reads below and the single insurance press show.
    platform::press("Form2.Command17");
    EXPECT_EQ(get("Form2.Text124"), "43,710");
    EXPECT_EQ(get("Form2.Text126"), "43,710");
    EXPECT_EQ(get("Form2.Text169"), "83,430");
    EXPECT_EQ(get("Form3.Text22"), "43,710");
    auto saved = readLedgerFile(ledgerPath(101));
    // Row 13 holds the months' totals and row 2 February, so both the typed value and the new
    // total reach the file.
    EXPECT_EQ(saved.record.row.at(13, WithholdingTax), 43710);
    EXPECT_EQ(saved.record.row.at(2, WithholdingTax), 4000);
    EXPECT_EQ(insurancePresses, 1);
}

TEST_F(LedgerWindow, BonusTotalsChangeNoFile)
{
    storeFixture();
    load("1", "1");
    const std::string before = fileBytes(101);
    set("Form2.Text142", "1,000"); // bonus 2's tax
    // Command21 totals the bonus rows only: the bonus tax total goes from 39,720 to 40,720 with
    // the 1,000 typed, while the file stays as loaded and no insurance press happens.
    platform::press("Form2.Command21");
    EXPECT_EQ(get("Form2.Text158"), "40,720");
    EXPECT_EQ(get("Form2.Text160"), "40,720");
    EXPECT_EQ(get("Form3.Text24"), "40,720");
    EXPECT_EQ(get("Form2.Text169"), "83,040"); // the grand total waits for the save
    EXPECT_EQ(fileBytes(101), before);
    EXPECT_EQ(insurancePresses, 0);
}

TEST_F(LedgerWindow, ASaveThatCannotBeDoneShowsOneBoxAndChangesNothing)
{
    // No year folder for H13: the ledger is new and empty, but it cannot be stored.
    set("Form2.Text10", "H13");
    platform::press("Form2.Command36");
    load("1", "1");
    set("Form2.Text11", "25");
    // The save must fail as a whole: exactly one box with the memory title, the year folder still
    // absent, no press on the year-end windows and Form3.Text25 left empty.
    platform::press("Form2.Command22");
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("title=メモリー不足により登録不可"), std::string::npos) << events[0];
    EXPECT_FALSE(std::filesystem::exists(records::yearFolder("H13")));
    EXPECT_EQ(insurancePresses + dependantsPresses, 0);
    EXPECT_EQ(get("Form3.Text25"), "");
}

TEST_F(LedgerWindow, PayDaysThatWouldBreakTheRecordAreRefused)
{
    storeFixture();
    const std::string before = fileBytes(101);
    load("1", "1");
    set("Form2.Text29", "2\"5");
    // March's pay day holds a double quote; the save must stop with one box naming March's pay day
    // before writing, so the file stays as loaded and nothing is posted.
    platform::press("Form2.Command22");
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("3月の支給日"), std::string::npos) << events[0];
    EXPECT_EQ(fileBytes(101), before);
    EXPECT_EQ(insurancePresses, 0);
}

TEST_F(LedgerWindow, KeysThatAreNotValidLeaveTheLedgerUnbound)
{
    storeFixture();
    // A valid ledger is loaded first, so each refused key has to unbind it rather than leave it on
    // screen.
    load("1", "1");
    // Empty, letters, 100 and 0 are each refused at load with a single beep.
    for (const char* employee : {"", "abc", "100", "0"}) {
        load("1", employee);
        EXPECT_EQ(get("Form2.Text12"), "") << employee;
        EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{"beep"});
        // With no bound ledger the save is refused with the memory box, whatever the window still
        // shows.
        platform::press("Form2.Command22");
        auto events = drive.host().takeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_NE(events[0].find("メモリー不足により登録不可"), std::string::npos);
    }
    EXPECT_EQ(insurancePresses, 0);
}

TEST_F(LedgerWindow, ADamagedFileIsReportedAndNeverOverwritten)
{
    namespace fs = std::filesystem;
    // Key 101 maps to 1010.txt in the H18 year folder, the file the cases below damage.
    const fs::path ledger = records::yearFilePath("H18", 101, records::YearFile::Ledger);
    const struct {
        const char* what;
        std::function<void()> make;
        const char* cause;
    } cases[] = {
        {"a short record",
         [&] {
             // A record of two lines, far shorter than its layout.
             drive.writeRecord("年末調整/H18年末調整/1010.txt", {"250000", "1"});
         },
         "壊れているか、途中で切れています。"},
        {"120 empty lines",
         [&] {
             drive.writeRecord("年末調整/H18年末調整/1010.txt", std::vector<std::string>(120, ""));
         },
         "空の行や空白だけで、記録が入っていません。"},
        // Employee 2's ledger, sound, is not employee 1's.
        {"a link to another's ledger",
         [&] {
             storeFixture(102);
             // A relative target, resolved in the ledger's own folder, points at employee 2's
             // sound 1020.txt.
             fs::create_symlink("1020.txt", ledger);
         },
         "ファイルではなく、別の場所へのリンクです。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case left; on a link this removes the link, not the file it
        // points to.
        fs::remove(ledger);
        c.make();
        // Recorded so the check after the save can tell that a link was not replaced by a file.
        const bool link = fs::is_symlink(ledger);
        const std::string before = fileBytes(101), other = fileBytes(102);
        load("1", "1");
        auto events = drive.host().takeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_NE(events[0].find("title=データ呼出"), std::string::npos) << events[0];
        // The event text carries line breaks as a backslash and an n, so the C++ string escapes
        // the backslash.
        EXPECT_NE(events[0].find(std::string("源泉徴収簿のファイルを読み取れません。") + c.cause +
                                 "\\nH18\\1010.txt"),
                  std::string::npos)
            << events[0];
        EXPECT_EQ(get("Form2.Text12"), "");
        // Totals and save after a failed load must leave the damaged file, the link and employee
        // 2's file exactly as they were.
        platform::press("Form2.Command17");
        platform::press("Form2.Command22");
        EXPECT_EQ(fileBytes(101), before);
        EXPECT_EQ(fs::is_symlink(ledger), link);
        EXPECT_EQ(fileBytes(102), other);
        // Drains whatever these presses raised so the next case's count of one starts clean.
        drive.host().takeEvents();
    }
}

TEST_F(LedgerWindow, PostingsGoOnlyToYearEndWindowsHoldingTheSameLedger)
{
    storeFixture();
    // Form2 names employee 1 while Form3's employee box is set to 2, Form4 is loaded for H13 and
    // Form5 names company 3, so no year-end window holds this ledger.
    select("1", "1");
    set("Form3.Text162", "2");
    // The insurance window holds employee 1 of another year by its own load.
    set("Form4.Text85", "H13");
    platform::press("Form4.Command36");
    platform::press("Form4.Command2");
    set("Form5.Text161", "3");
    // Neither the load nor the save may post into a window holding another ledger, and neither
    // presses the insurance or dependants buttons.
    platform::press("Form2.Command2");
    EXPECT_EQ(get("Form3.Text25"), "");
    platform::press("Form2.Command22");
    EXPECT_EQ(get("Form3.Text25"), "");
    EXPECT_EQ(get("Form4.Text91"), "");
    EXPECT_EQ(get("Form5.Text48"), "");
    EXPECT_EQ(insurancePresses + dependantsPresses, 0);
}

TEST_F(LedgerWindow, TotalsBeyond32BitsWarnAndChangeNothing)
{
    storeFixture();
    load("1", "1");
    const std::string before = fileBytes(101);
    set("Form2.Text13", "2,147,483,647"); // January's social insurance
    // 2,147,483,647 is the largest 32-bit signed value, so adding the other months' insurance
    // overflows; Command17 must warn once with an exclamation icon, keep Text121 at its loaded
    // 339,768 and leave the file.
    platform::press("Form2.Command17");
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("icon=exclamation"), std::string::npos) << events[0];
    EXPECT_EQ(get("Form2.Text121"), "339,768");
    EXPECT_EQ(fileBytes(101), before);
}

TEST_F(LedgerWindow, DisplayClearBlanksExactlyTheShownCells)
{
    // Fills every text box of the ledger window with x, so a cell the clear skips keeps x and a
    // cell it clears turns empty.
    auto& f = platform::form("Form2");
    std::map<std::string, QString> before;
    for (auto& [name, c] : f.controls())
        if (auto* t = dynamic_cast<platform::TextBox*>(c)) {
            t->setText(QStringLiteral("x"));
            before[name] = t->text();
        }
    platform::press("Form2.Command3");
    std::set<std::string> cleared;
    for (int c : displayedCells())
        cleared.insert("Text" + std::to_string(c));
    // The set size pins displayedCells to 123 distinct cells, so any change to that list shows
    // here first.
    ASSERT_EQ(cleared.size(), 123u);
    // Every text box is checked both ways: empty if listed, still x otherwise.
    for (auto& [name, text] : before)
        EXPECT_EQ(get("Form2." + name), cleared.count(name) ? "" : "x") << name;
}

TEST_F(LedgerWindow, OnlyTheFifteenPayCellsAreTabStops)
{
    auto& f = platform::form("Form2");
    std::set<std::string> tabStops;
    for (auto& [name, c] : f.controls())
        if (c->widget()->focusPolicy() & Qt::TabFocus)
            tabStops.insert(name);
    // Twelve month pay cells and three bonus pay cells; any other control that takes Tab focus
    // fails the equality.
    std::set<std::string> pay;
    for (int m = 1; m <= 12; ++m)
        pay.insert("Text" + std::to_string(monthBase(m)));
    for (int n = 1; n <= 3; ++n)
        pay.insert("Text" + std::to_string(bonusBase(n)));
    EXPECT_EQ(tabStops, pay);
}

TEST_F(LedgerWindow, EndBeepsAndEndsTheProgramWithoutSaving)
{
    storeFixture();
    const std::string before = fileBytes(101);
    load("1", "1");
    set("Form2.Text25", "4,000");
    // press reports the end of the program by throwing ProgramEnded; the beep comes before exit
    // with code 0, and the February tax typed above is never written.
    EXPECT_THROW(platform::press("Form2.Command37"), platform::ProgramEnded);
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "beep");
    EXPECT_EQ(events[1], "exit 0");
    EXPECT_EQ(fileBytes(101), before);
}

TEST_F(LedgerWindow, EveryAmountCellShowsAnyAmountWhole)
{
    // Month and bonus rows (pay to second tax), then the three total rows.
    std::vector<int> cells;
    // Base 12 up to 111 in steps of 9 gives twelve rows; for base 12 the offsets pick cells 12,
    // 13, 14, 16 and 18, which the load test fills with 250,000, 28,314, 221,686, 3,610 and 3,610.
    for (int base = 12; base <= 111; base += 9)
        for (int k : {0, 1, 2, 4, 6})
            cells.push_back(base + k);
    // Bonus rows 129, 138 and 147, then the total rows 120, 154 and 165, with the same offsets.
    for (int base : {129, 138, 147, 120, 154, 165})
        for (int k : {0, 1, 2, 4, 6})
            cells.push_back(base + k);
    for (int cell : cells) {
        auto& box = platform::ctl<platform::TextBox>("Form2.Text" + std::to_string(cell));
        for (const char* amount : {"12,000,000", "-2,147,483,648", "1,052,604"}) {
            box.setText(QString::fromUtf8(amount));
            EXPECT_LE(QFontMetrics(box.font()).horizontalAdvance(box.text()), box.textRoom())
                << cell << " " << amount;
        }
    }
    // A short amount keeps the column's own size.
    auto& pay = platform::ctl<platform::TextBox>("Form2.Text12");
    // Setting a long amount and then a short one must bring the font back to the size it had
    // before, so any shrinking for long text is undone.
    const double full = pay.font().pointSizeF();
    pay.setText(QStringLiteral("-2,147,483,648"));
    pay.setText(QStringLiteral("5"));
    EXPECT_EQ(pay.font().pointSizeF(), full);

    // The payslip's amounts too.
    for (int i = 1; i <= 7; ++i) {
        // Form10's seven amount boxes must fit the widest 32-bit amount too.
        auto& box = platform::ctl<platform::TextBox>("Form10.Text" + std::to_string(i));
        box.setText(QStringLiteral("-2,147,483,648"));
        EXPECT_LE(QFontMetrics(box.font()).horizontalAdvance(box.text()), box.textRoom()) << i;
    }
}
