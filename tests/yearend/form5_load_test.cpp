#include "tests/yearend/form5_fixture.h"
#include "yearend/form5_names.h"

#include <set>

using namespace form5_test;

namespace
{

// The main window's opener: the year, the clear, the load, the employee's own conditions.
void open(yearend::Form5& w)
{
    for (int b : {36, 10, 9, 22})
        w.button(b).press();
}

} // namespace

TEST_F(DependantsWindow, OwnConditionsFromTheRegister)
{
    struct Case {
        int status;
        const char *shown, *loaded, *command1, *command2;
        int amountIndex;
        std::int32_t amount;
    } cases[] = {
        {1, "特別障害者", "特別障害者", "", "〇", yearend::kEmployeeSpecialDisabled, 400000},
        {2, "障害者", "障害者", "〇", "", yearend::kEmployeeDisabled, 270000},
        {3, "老年者", "", "", "", yearend::kEmployeeDisabled, 0},
        {4, "寡  婦", "寡婦", "", "", yearend::kEmployeeDisabled, 270000},
        {5, "特別寡婦", "特別寡婦", "", "", yearend::kEmployeeSpecialWidow, 350000},
        {6, "寡  夫", "寡夫", "", "", yearend::kEmployeeDisabled, 270000},
        {7, "勤労学生", "勤労学生", "〇", "", yearend::kEmployeeDisabled, 270000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        writeEmployee(101, c.status);
        press(10);
        press(9);
        EXPECT_EQ(text(50), c.loaded);
        EXPECT_EQ(caption(1), c.command1);
        EXPECT_EQ(caption(2), c.command2);
        press(22);
        EXPECT_EQ(text(50), c.shown);
        EXPECT_EQ(caption(1), c.command1);
        EXPECT_EQ(caption(2), c.command2);
        EXPECT_EQ(w->amounts[c.amountIndex], c.amount);
    }
}

TEST_F(DependantsWindow, LoadingAndComputingAgainStoresTheSameBytes)
{
    // A working student: the register's mark and the selector are one condition.
    writeEmployee(101, 7);
    open(*w);
    press(3);
    EXPECT_EQ(text(23), "650,000円");
    const std::string first = drive.readBytes(filePath());
    for (int load = 0; load < 3; ++load) {
        press(9);
        EXPECT_EQ(text(23), "650,000円");
        EXPECT_EQ(text(80), "1");
        EXPECT_EQ(drive.readBytes(filePath()), first) << load;
    }

    // A spouse aged 70 or more with a head count of 1.
    writeEmployee(102);
    choose("1", "2");
    w->box(48).setText("1");
    press(20);
    press(3);
    EXPECT_EQ(text(23), "860,000円");
    const std::string spouse = drive.readBytes(filePath(102));
    for (int load = 0; load < 3; ++load) {
        press(9);
        EXPECT_EQ(text(23), "860,000円");
        EXPECT_EQ(caption(13), "〇");
        EXPECT_EQ(text(95), "1");
        EXPECT_EQ(drive.readBytes(filePath(102)), spouse) << load;
    }
    EXPECT_TRUE(events().empty());
}

TEST_F(DependantsWindow, RestoresTheStoredDeclaration)
{
    writeEmployee(101);
    writeDeclaration(101, "H18",
                     {{7, "400000"},
                      {13, "250000"},
                      {16, "1140000"},
                      {17, "1790000"},
                      {21, "1"},
                      {24, "2"},
                      {26, "\"山田　花子\""},
                      {27, "\"妻\""},
                      {36, "\"特定\""},
                      {33, "\"太郎\""},
                      {73, "1200000"},
                      {79, "1"},
                      {81, "\"予備1\""}});
    press(9);
    EXPECT_EQ(caption(26), "〇");
    EXPECT_EQ(text(107), "1");
    EXPECT_EQ(text(98), "1");
    EXPECT_EQ(text(99), "0");
    EXPECT_EQ(text(13), "山田　花子");
    EXPECT_EQ(text(24), "太郎");
    EXPECT_EQ(text(38), "特定");
    EXPECT_EQ(caption(19), "特定");
    EXPECT_EQ(text(21), "1,200,000");
    EXPECT_EQ(text(87), "1");
    EXPECT_EQ(text(48), "2");
    // 380,000 × 3 for the employee, the spouse and the child, 250,000 for
    // the specific child, 400,000 for the spouse.
    EXPECT_EQ(w->amounts[yearend::kSpouseSpecialDisabled], 400000);
    EXPECT_EQ(text(59), "1");
    EXPECT_EQ(text(23), "1,790,000円");
    EXPECT_TRUE(events().empty());
}

TEST_F(DependantsWindow, AnEmployeeWithoutAFileShowsOnlyTheOwnPart)
{
    writeEmployee(101);
    writeDeclaration(101, "H18", {{9, "100000"}, {24, "1"}, {26, "\"花子\""}, {29, "\"老人\""}});
    press(9);
    ASSERT_EQ(caption(13), "〇");
    writeEmployee(102, 2);
    choose("1", "2");
    EXPECT_EQ(caption(1), "〇");
    EXPECT_EQ(text(50), "障害者");
    for (int b : {25, 26, 27, 13, 20})
        EXPECT_EQ(caption(b), "") << b;
    for (int n : {99, 98, 97, 95})
        EXPECT_EQ(text(n), "0") << n;
    EXPECT_EQ(text(13), "");
    EXPECT_EQ(text(48), "");
    EXPECT_EQ(w->amounts[yearend::kSpouseElderly], 0);
    EXPECT_FALSE(drive.exists(filePath(102)));
    EXPECT_EQ(platform::heldBy("Form5"), (platform::Holding{1, 2, "H18"}));
}

TEST_F(DependantsWindow, PreviousYearIsTheYearBeforeTheWindowsAndStoresNothing)
{
    writeEmployee(101);
    std::filesystem::create_directories(records::yearFolder("H17"));
    std::filesystem::create_directories(records::yearFolder("H12"));
    writeDeclaration(101, "H17", {{1, "0"}, {24, "3"}, {26, "\"前年の妻\""}});
    writeDeclaration(101, "H12", {{24, "2"}, {26, "\"平成12年の妻\""}});
    press(12);
    EXPECT_EQ(text(13), "前年の妻");
    EXPECT_EQ(text(48), "3");
    EXPECT_FALSE(drive.exists(filePath()));
    press(3);
    EXPECT_EQ(text(23), "1,520,000円");
    EXPECT_EQ(fileLines()[25], "\"前年の妻\"");

    w->box(73).setText("H13");
    press(36);
    press(12);
    EXPECT_EQ(text(13), "平成12年の妻");
    EXPECT_EQ(platform::heldBy("Form5"), (platform::Holding{1, 1, "H13"}));
}

TEST_F(DependantsWindow, ADamagedFileIsReportedAndReplacedOnlyWhenTheOperatorSaysSo)
{
    writeEmployee(101);
    drive.writeRecord(filePath(), {"0", "0", "0"});
    const std::string before = drive.readBytes(filePath());
    press(9);
    auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("title=データ呼出"), std::string::npos) << ev[0];
    EXPECT_NE(ev[0].find("\\nH18\\1012.txt\\nこのファイルには書き込みません。"), std::string::npos)
        << ev[0];
    // The window stays on the employee and year whose file did not read, so
    // that the operator can enter the declaration again; his own "計算実行"
    // asks first, naming the file, and "キャンセル" keeps it.
    EXPECT_EQ(platform::heldBy("Form5"), (platform::Holding{1, 1, "H18"}));
    drive.host().queueReply(platform::Reply::Cancel);
    press(3);
    ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("置き換えますか。\\nH18\\1012.txt"), std::string::npos) << ev[0];
    EXPECT_EQ(drive.readBytes(filePath()), before);

    // A damaged employee record likewise.
    drive.writeRecord("年末調整/個人名/102.txt", {"2", "\"ヤマダ\""});
    choose("1", "2");
    EXPECT_FALSE(platform::heldBy("Form5"));
}

TEST_F(DependantsWindow, AnEmployeeWithoutARegisterRecordIsNotHeld)
{
    writeDeclaration(103, "H18",
                     {{6, "270000"}, {16, "760000"}, {17, "1030000"}, {24, "1"}, {26, "\"花子\""}});
    const std::string before = drive.readBytes(filePath(103));
    ASSERT_TRUE(platform::heldBy("Form5"));
    // Silent, nothing loaded, and the employee shown before is let go.
    choose("1", "3");
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(platform::heldBy("Form5"));
    EXPECT_EQ(text(13), "");
    EXPECT_EQ(text(48), "");

    // The operator's "計算実行" is refused as for an empty window; another
    // window's press (the ledger's save) is refused silently.
    press(3);
    auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(
        ev[0].find("title=扶養控除等 text=扶養控除等が呼び出されていないため、登録できません。"),
        std::string::npos)
        << ev[0];
    w->button(30).onClick = [this] { press(3); };
    press(30);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(drive.readBytes(filePath(103)), before);
}

// One spouse counts in one row: once the operator presses a spouse toggle,
// the marks a load restored no longer count.
TEST_F(DependantsWindow, SpouseTogglesClearTheRestoredMarks)
{
    // A spouse stored as 障害者, head count 1.
    auto loadDisabledSpouse = [this] {
        writeDeclaration(
            101, "H18",
            {{6, "270000"}, {16, "760000"}, {17, "1030000"}, {24, "1"}, {26, "\"花子\""}});
        press(9);
        ASSERT_EQ(caption(25), "〇");
        ASSERT_EQ(text(99), "1");
        ASSERT_EQ(text(23), "1,030,000円");
    };
    for (int toggle : {25, 26, 27, 13}) {
        SCOPED_TRACE(toggle);
        loadDisabledSpouse();
        press(toggle);
        for (int n : {99, 98, 97, 95})
            EXPECT_EQ(text(n), "0") << n;
    }

    struct Case {
        const char* what;
        std::vector<int> presses;
        const char *specialAmount, *total;
    } cases[] = {
        {"the 特別障害者 toggle", {26}, "400000", "1160000"},
        {"the 障害者 toggle twice", {25, 25}, "0", "760000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loadDisabledSpouse();
        // "条件変更" round to its empty caption: the spouse amounts go.
        w->box(45).setText("0");
        for (int i = 0; i < 5; ++i)
            press(23);
        ASSERT_EQ(caption(23), "");
        ASSERT_EQ(w->amounts[yearend::kSpouseDisabled], 0);
        for (int b : c.presses)
            press(b);
        press(3);
        auto lines = fileLines();
        EXPECT_EQ(lines[5], "0");
        EXPECT_EQ(lines[6], c.specialAmount);
        EXPECT_EQ(lines[9], "0");
        EXPECT_EQ(lines[10], "0");
        EXPECT_EQ(lines[16], c.total);
    }
    EXPECT_TRUE(events().empty());
}

// The 〇 a spouse toggle leaves is what the next load shows: the press
// stores the spouse's condition as the amount the load restores it from.
TEST_F(DependantsWindow, SpouseToggleStoresTheConditionItsMarkShows)
{
    struct Case {
        const char* what;
        std::map<int, std::string> stored; // besides head count 1 and a name
        std::vector<int> presses;
        int marked;     // the toggle left with the 〇, 0 for none
        int amountLine; // the line of the spouse's amount, 0 for none
        const char *amount, *total;
    } cases[] = {
        {"fresh, 障害者", {}, {25}, 25, 6, "270000", "1,030,000円"},
        {"fresh, 特別障害者", {}, {26}, 26, 7, "400000", "1,160,000円"},
        {"fresh, 同居特別障害者", {}, {27}, 27, 8, "750000", "1,510,000円"},
        {"fresh, 老人扶養", {}, {13}, 13, 9, "100000", "860,000円"},
        {"stored 障害者, marked 特別障害者",
         {{6, "270000"}, {16, "760000"}, {17, "1030000"}},
         {26},
         26,
         7,
         "400000",
         "1,160,000円"},
        {"stored 特別障害者, unmarked by its own second press",
         {{7, "400000"}, {16, "760000"}, {17, "1160000"}},
         {26, 26},
         0,
         0,
         "",
         "760,000円"},
        {"fresh, marked in one row, moved and unmarked", {}, {25, 27, 27}, 0, 0, "", "760,000円"},
        // Her age beside it, until the age mark is emptied.
        {"aged 70 or more, then 特別障害者, then the age mark emptied",
         {},
         {20, 26, 20},
         26,
         7,
         "400000",
         "1,160,000円"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto stored = c.stored;
        stored[24] = "1";
        stored[26] = "\"花子\"";
        stored.try_emplace(16, "760000");
        stored.try_emplace(17, "760000");
        writeDeclaration(101, "H18", stored);
        press(9);
        w->box(45).setText("0");
        for (int b : c.presses)
            press(b);
        press(3);
        const std::string written = drive.readBytes(filePath());
        for (int load = 0; load < 2; ++load) {
            SCOPED_TRACE(load ? "reloaded" : "pressed");
            EXPECT_EQ(text(23), c.total);
            for (int toggle : {25, 26, 27, 13})
                EXPECT_EQ(caption(toggle), toggle == c.marked ? "〇" : "") << toggle;
            auto lines = fileLines();
            for (int line = 6; line <= 9; ++line)
                EXPECT_EQ(lines[line - 1], line == c.amountLine ? c.amount : "0") << line;
            for (int line = 10; line <= 15; ++line)
                EXPECT_EQ(lines[line - 1], "0") << line;
            press(9);
        }
        EXPECT_EQ(drive.readBytes(filePath()), written);
    }
    EXPECT_TRUE(events().empty());
}

namespace
{

// The spouse's 〇 and its flag on the toggle `marked` alone (none for 0).
void expectSpouseMarked(yearend::Form5& w, std::set<int> marked)
{
    marked.erase(0);
    for (const auto& t : yearend::form5::kToggles) {
        if (!t.spouse)
            continue;
        const bool mark = marked.count(t.button) != 0;
        EXPECT_EQ(w.button(t.button).caption().toStdString(), mark ? "〇" : "") << t.button;
        EXPECT_EQ(w.box(t.flag).text() == "1", mark) << t.flag;
    }
}
void expectSpouseMarkedOnly(yearend::Form5& w, int marked)
{
    expectSpouseMarked(w, {marked});
}

// The stored spouse amounts, by line (6–9), the others 0.
void expectSpouseAmounts(const Lines& lines, const std::map<int, std::string>& amounts)
{
    for (int line = 6; line <= 9; ++line) {
        const auto at = amounts.find(line);
        EXPECT_EQ(lines[line - 1], at == amounts.end() ? "0" : at->second) << line;
    }
    // She is never counted in a row besides: 老人扶養 would make her an
    // elderly dependant on the statement.
    for (int line = 10; line <= 15; ++line)
        EXPECT_EQ(lines[line - 1], "0") << line;
    EXPECT_EQ(lines[21], "0"); // the 老人扶養 count
}
void expectSpouseAmountOnly(const Lines& lines, int amountLine, const char* amount)
{
    std::map<int, std::string> amounts;
    if (amountLine)
        amounts[amountLine] = amount;
    expectSpouseAmounts(lines, amounts);
}

} // namespace

// 条件変更's choice is the spouse's one disability: its 〇 moves to the row
// chosen, and 勤労学生 and the empty choice leave none, so that nothing of
// the disability she had before counts on; her age stands beside it.
TEST_F(DependantsWindow, SpouseConditionChoiceMovesHerMark)
{
    struct Case {
        int count; // the mark cycle's count at the press
        const char* caption;
        int marked, amountLine;
        const char *amount, *total;
    } cases[] = {
        {1, "障害者", 25, 6, "270000", "1,130,000円"},
        {2, "勤労学生", 0, 0, "", "860,000円"},
        {3, "特別障害者", 26, 7, "400000", "1,260,000円"},
        {4, "同居特別障害者", 27, 8, "750000", "1,610,000円"},
        {5, "老人扶養", 0, 0, "", "860,000円"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // An elderly spouse stored with her amount, head count 1.
        writeDeclaration(
            101, "H18",
            {{9, "100000"}, {16, "760000"}, {17, "860000"}, {24, "1"}, {26, "\"花子\""}});
        press(9);
        ASSERT_EQ(caption(13), "〇");
        ASSERT_EQ(text(95), "1");
        w->box(45).setText(QString::number(c.count - 1));
        press(23);
        EXPECT_EQ(caption(23), c.caption);
        expectSpouseMarked(*w, {c.marked, 13});
        for (int n : {99, 98, 97, 95})
            EXPECT_EQ(text(n), "0") << n;
        press(3);
        EXPECT_EQ(text(23), c.total);
        std::map<int, std::string> amounts = {{9, "100000"}};
        if (c.amountLine)
            amounts[c.amountLine] = c.amount;
        expectSpouseAmounts(fileLines(), amounts);
        press(9);
        SCOPED_TRACE("reloaded");
        expectSpouseMarked(*w, {c.marked, 13});
        EXPECT_EQ(text(23), c.total);
        EXPECT_EQ(caption(20), "老人");
    }
    EXPECT_TRUE(events().empty());
}

// Press sequences on an employee with no declaration stored, head count 2:
// what is computed and stored is the condition her 〇 shows.
TEST_F(DependantsWindow, SpouseMarkAndConditionAgreeWhenStored)
{
    struct Case {
        const char* what;
        std::vector<int> presses; // from the mark cycle at 0
        int marked, amountLine;
        const char *amount, *total;
        int reloadedMark;
        const char* reloadedTotal;
    } cases[] = {
        // 条件変更 to 勤労学生, then the 〇 of 老人扶養, then of 障害者, which
        // is her 勤労学生's: her age alone is stored.
        {"勤労学生, 老人扶養, 障害者",
         {23, 23, 13, 25},
         25,
         9,
         "100000",
         "1,240,000円",
         13,
         "1,240,000円"},
        // 勤労学生 leaves her age as it is.
        {"老人 age mark, then 勤労学生",
         {20, 23},
         13,
         9,
         "100000",
         "1,240,000円",
         13,
         "1,240,000円"},
        // The 〇 stands for the working student and adds nothing; nothing of
        // it is stored, so the load gives none back.
        {"勤労学生, then the 〇 of 障害者",
         {23, 23, 25},
         25,
         0,
         "",
         "1,140,000円",
         0,
         "1,140,000円"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(drive.root() / filePath());
        press(9);
        w->box(48).setText("2");
        w->box(45).setText("0");
        for (int b : c.presses)
            press(b);
        press(3);
        EXPECT_EQ(text(23), c.total);
        expectSpouseMarked(*w, {c.marked, c.amountLine == 9 ? 13 : 0});
        expectSpouseAmountOnly(fileLines(), c.amountLine, c.amount);
        press(9);
        SCOPED_TRACE("reloaded");
        expectSpouseMarkedOnly(*w, c.reloadedMark);
        EXPECT_EQ(text(23), c.reloadedTotal);
    }
    EXPECT_TRUE(events().empty());
}

// Her 老人 age mark stands exactly while her elderly amount does: a load
// gives it back with the amount (or with a 老人扶養 row's share that is
// hers), and drops a mark that no amount backs, as an earlier build wrote
// it when the age mark was pressed and then 条件変更 once; the total stays.
TEST_F(DependantsWindow, AgeMarkLoadsTheElderlySpouseWithHerAmount)
{
    struct Case {
        const char* what;
        std::map<int, std::string> stored; // besides head count 1 and a name
        std::set<int> marked;
        std::map<int, std::string> amounts;
        const char* total;
    } cases[] = {
        {"age mark alone", {{29, "\"老人\""}, {17, "760000"}}, {}, {}, "760,000円"},
        {"age mark, counted in the 老人扶養 row",
         {{29, "\"老人\""}, {14, "100000"}, {17, "860000"}, {22, "1"}},
         {13},
         {{9, "100000"}},
         "860,000円"},
        {"age mark and a stored 特別障害者",
         {{29, "\"老人\""}, {7, "400000"}, {17, "1160000"}},
         {26},
         {{7, "400000"}},
         "1,160,000円"},
        {"age mark with her elderly amount and a stored 障害者",
         {{29, "\"老人\""}, {6, "270000"}, {9, "100000"}, {17, "1130000"}},
         {25, 13},
         {{6, "270000"}, {9, "100000"}},
         "1,130,000円"},
        {"her elderly amount with no age mark",
         {{9, "100000"}, {17, "860000"}},
         {13},
         {{9, "100000"}},
         "860,000円"},
        {"neither", {{17, "760000"}}, {}, {}, "760,000円"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto stored = c.stored;
        stored[16] = "760000";
        stored[24] = "1";
        stored[26] = "\"花子\"";
        writeDeclaration(101, "H18", stored);
        press(9);
        expectSpouseMarked(*w, c.marked);
        const bool elderly = c.amounts.count(9) != 0;
        EXPECT_EQ(w->option(6).value(), elderly);
        EXPECT_EQ(caption(20), elderly ? "老人" : "");
        EXPECT_EQ(text(39), elderly ? "老人" : "");
        EXPECT_EQ(text(23), c.total);
        expectSpouseAmounts(fileLines(), c.amounts);
        EXPECT_EQ(fileLines()[28], elderly ? "\"老人\"" : "\"\"");
    }

    // The previous year's declaration likewise, stored at "計算実行".
    std::filesystem::create_directories(records::yearFolder("H17"));
    writeDeclaration(
        101, "H17",
        {{16, "760000"}, {17, "760000"}, {24, "1"}, {26, "\"花子\""}, {29, "\"老人\""}});
    std::filesystem::remove(drive.root() / filePath());
    press(12);
    EXPECT_EQ(caption(13), "");
    EXPECT_EQ(caption(20), "");
    EXPECT_EQ(w->amounts[yearend::kSpouseElderly], 0);
    EXPECT_FALSE(drive.exists(filePath()));
    press(3);
    EXPECT_EQ(text(23), "760,000円");
    expectSpouseAmounts(fileLines(), {});
    EXPECT_TRUE(events().empty());
}
