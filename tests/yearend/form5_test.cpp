/*
 * Tests the dependants window through its fixture: each test presses numbered buttons, types into
 * numbered boxes, then reads captions, box texts, the window's amounts, the stored file's lines
 * and the messages it said. The cases cover the clears, the toggles and the mark cycle they share
 * in box 45, "計算実行" (3) with its checks and its store, and the load keys a store must match. Two
 * tests stand apart: one on the age notice window that Command31 opens, and one on the hold that a
 * release from the data window ends.
 */
#include "tests/yearend/form5_fixture.h"

#include "platform/holding.h"
#include "yearend/form5_names.h"

#include <QCoreApplication>
#include <QEvent>

using namespace form5_test;

TEST_F(DependantsWindow, WholeClearLeavesTheFixedState)
{
    w->box(13).setText("山田");
    w->box(14).setText("夫");
    w->box(48).setText("3");
    // Marks the employee's own toggle and an age mark, so the whole clear below has something to
    // empty.
    press(1);
    press(19);
    // Setting the cycle just before the clear lets the check on box 45 show that the clear leaves
    // it alone.
    w->box(45).setText("7");
    press(10);
    EXPECT_EQ(text(13), "");
    // The clear sets fixed values rather than blanks: the relation box gets "妻" and the total box
    // its label with a trailing space.
    EXPECT_EQ(text(14), "妻");
    EXPECT_EQ(text(48), "");
    EXPECT_EQ(text(23), "扶養控除額合計 ");
    EXPECT_EQ(caption(23), "条件変更");
    for (int n : {1, 2, 25, 26, 27, 13, 19, 20})
        EXPECT_EQ(caption(n), "") << n;
    for (int n : {80, 81, 84, 85, 38})
        EXPECT_EQ(text(n), "") << n;
    // These boxes go back to "0", not to empty.
    for (int n : {99, 98, 97, 95})
        EXPECT_EQ(text(n), "0") << n;
    EXPECT_EQ(text(45), "7");                // the mark cycle runs on across clears
    EXPECT_FALSE(platform::heldBy("Form5")); // and the window holds no one until its next load
}

TEST_F(DependantsWindow, TogglesCycleByTheirOwnCountersOnePersonOneMark)
{
    struct Step {
        int pressed;
        const char *caption1, *counter1, *flag1, *caption2, *flag2;
    } steps[] = {
        {1, "〇", "1", "1", "", ""}, {1, "", "2", "0", "", ""}, {1, "〇", "3", "1", "", ""},
        {2, "", "3", "", "〇", "1"}, {1, "", "4", "0", "", ""}, {1, "〇", "5", "1", "", ""},
    };
    press(10);
    for (const auto& s : steps) {
        press(s.pressed);
        SCOPED_TRACE(s.pressed);
        EXPECT_EQ(caption(1), s.caption1);
        EXPECT_EQ(text(84), s.counter1);
        EXPECT_EQ(text(80), s.flag1);
        EXPECT_EQ(caption(2), s.caption2);
        EXPECT_EQ(text(81), s.flag2);
    }
    // A spouse's disability toggle empties her other two, also when it
    // unmarks itself; her 老人扶養 toggle stands beside them.
    press(13);
    // 25 is marked, then 26 empties it. 26's second press unmarks 26 itself, and its flag reads
    // "0", while 25's flag stays emptied to "".
    press(25);
    press(26);
    press(26);
    EXPECT_EQ(caption(13), "〇");
    EXPECT_EQ(caption(25), "");
    EXPECT_EQ(text(108), "");
    EXPECT_EQ(caption(26), "");
    EXPECT_EQ(text(107), "0");
    EXPECT_EQ(caption(1), "〇"); // the employee's group is apart
}

TEST_F(DependantsWindow, AgeMarksAndTheSpouseConditionShareOneCycle)
{
    // Every press of 18–21 or 23 advances the one counter in box 45 from 0. An odd count gives an
    // age mark in the button and in its box (19→38, 21→37); an even count empties it.
    press(19);
    EXPECT_EQ(caption(19), "老人");
    EXPECT_EQ(text(38), "老人");
    press(21);
    EXPECT_EQ(caption(21), "特定");
    EXPECT_EQ(text(37), "特定");
    press(18);
    EXPECT_EQ(caption(18), "");
    // 条件変更 takes its caption from the shared count: 4 gives 同居特別障害者, 5 none, 6 障害者, 7 勤労学生, 8
    // 特別障害者. Each caption sets or zeroes the amount of its condition.
    press(23); // count 4
    EXPECT_EQ(caption(23), "同居特別障害者");
    EXPECT_EQ(w->amounts[yearend::kSpouseLivingSpecialDisabled], 750000);
    press(23); // count 5: no condition
    EXPECT_EQ(caption(23), "");
    EXPECT_EQ(w->amounts[yearend::kSpouseLivingSpecialDisabled], 0);
    press(23); // 6
    EXPECT_EQ(caption(23), "障害者");
    EXPECT_EQ(w->amounts[yearend::kSpouseDisabled], 270000);
    press(23); // 7: a working student spouse adds nothing
    EXPECT_EQ(caption(23), "勤労学生");
    EXPECT_EQ(w->amounts[yearend::kSpouseDisabled], 0);
    press(23); // 8
    EXPECT_EQ(caption(23), "特別障害者");
    EXPECT_EQ(w->amounts[yearend::kSpouseSpecialDisabled], 400000);

    // An odd count on the spouse's age mark also marks 老人扶養 (13, flag 105) and adds 100,000,
    // leaving her 特別障害者 condition and amount as they were.
    press(20); // 9, odd: the spouse is elderly, and 特別障害者 besides
    EXPECT_EQ(caption(20), "老人");
    EXPECT_EQ(text(39), "老人");
    EXPECT_EQ(caption(13), "〇");
    EXPECT_EQ(text(105), "1");
    EXPECT_EQ(caption(23), "特別障害者");
    EXPECT_EQ(w->amounts[yearend::kSpouseElderly], 100000);
    EXPECT_EQ(w->amounts[yearend::kSpouseSpecialDisabled], 400000);
    press(20); // 10, even: the age mark goes, and the elderly spouse's 〇 and amount with it
    EXPECT_EQ(caption(20), "");
    EXPECT_EQ(text(39), "");
    EXPECT_EQ(caption(23), "特別障害者");
    EXPECT_EQ(caption(13), "");
    EXPECT_EQ(text(105), "");
    EXPECT_EQ(w->amounts[yearend::kSpouseElderly], 0);
    // option(i − 3) tracks spouse amount i in the spouse toggles test, so this option belongs to
    // the elderly spouse and is off once her amount is zeroed.
    EXPECT_FALSE(w->option(6).value());
    EXPECT_EQ(text(45), "10");
}

// A spouse toggle sets the amount of its condition and names her condition
// on 条件変更, as a load names it from her amounts; her disability is one of
// three toggles, her age (老人扶養, with her age mark) stands beside it.
TEST_F(DependantsWindow, SpouseTogglesSetTheirConditionAndItsCaption)
{
    struct Case {
        const char* what;
        std::vector<int> presses; // from the mark cycle at 0
        const char *ageMark, *conditionCaption;
        std::vector<int> marked;                   // the spouse toggles with the 〇
        // Keyed by amount index; any spouse amount that is missing from the map must be 0.
        std::map<int, std::int32_t> spouseAmounts; // 6–9 above 0
    } cases[] = {
        {"障害者", {25}, "", "障害者", {25}, {{6, 270000}}},
        {"特別障害者", {26}, "", "特別障害者", {26}, {{7, 400000}}},
        {"同居特別障害者", {27}, "", "同居特別障害者", {27}, {{8, 750000}}},
        {"老人扶養", {13}, "老人", "老人扶養", {13}, {{9, 100000}}},
        {"老人 age mark, then 特別障害者",
         {20, 26},
         "老人",
         "特別障害者",
         {26, 13},
         {{7, 400000}, {9, 100000}}},
        {"特別障害者, then 老人 age mark",
         {26, 20},
         "老人",
         "特別障害者",
         {26, 13},
         {{7, 400000}, {9, 100000}}},
        {"障害者 by 条件変更, then 老人扶養",
         {23, 13},
         "老人",
         "障害者",
         {25, 13},
         {{6, 270000}, {9, 100000}}},
        // The age mark's empty press leaves a condition that is not 老人 as it is.
        {"障害者 by 条件変更, then the age mark emptied",
         {23, 20},
         "",
         "障害者",
         {25},
         {{6, 270000}}},
        // A working student's 〇 sits in the 障害者 row, keeps her caption and adds nothing.
        {"勤労学生 by 条件変更, then 障害者", {23, 23, 25}, "", "勤労学生", {25}, {}},
        {"勤労学生 and its 〇, then the age mark emptied",
         {23, 23, 25, 19, 20},
         "",
         "勤労学生",
         {25},
         {}},
        {"勤労学生, 老人扶養, then 障害者's 〇 is her 勤労学生",
         {23, 23, 13, 25},
         "老人",
         "勤労学生",
         {25, 13},
         {{9, 100000}}},
        {"障害者, 老人扶養 marked, unmarked", {23, 13, 13}, "", "障害者", {25}, {{6, 270000}}},
        {"老人 age mark, 老人扶養 pressed twice", {20, 13, 13}, "", "", {}, {}},
        {"老人 age mark, then 条件変更 to 特別障害者 and on to none",
         {20, 23, 23, 23, 23},
         "老人",
         "老人扶養",
         {13},
         {{9, 100000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        press(10);
        // Each case starts with the cycle at 0, so the count-driven captions come out the same in
        // every case.
        w->box(45).setText("0");
        for (int b : c.presses)
            press(b);
        EXPECT_EQ(caption(20), c.ageMark);
        EXPECT_EQ(text(39), c.ageMark);
        EXPECT_EQ(caption(23), c.conditionCaption);
        // Only the spouse entries of the toggle table are checked, and each button's caption must
        // agree with its flag box.
        for (const auto& t : yearend::form5::kToggles) {
            if (!t.spouse)
                continue;
            const bool marked =
                std::find(c.marked.begin(), c.marked.end(), t.button) != c.marked.end();
            EXPECT_EQ(caption(t.button), marked ? "〇" : "") << t.button;
            EXPECT_EQ(text(t.flag) == "1", marked) << t.flag;
        }
        for (int i = yearend::kSpouseDisabled; i <= yearend::kSpouseElderly; ++i) {
            const auto at = c.spouseAmounts.find(i);
            EXPECT_EQ(w->amounts[i], at == c.spouseAmounts.end() ? 0 : at->second) << i;
            // Each spouse amount's option is on exactly when that amount is above 0.
            EXPECT_EQ(w->option(i - 3).value(), at != c.spouseAmounts.end()) << i;
        }
    }
}

TEST_F(DependantsWindow, HeadCountPlusOneAndClear)
{
    struct Case {
        const char *before, *after;
    } cases[] = {{"", "1"}, {"3", "4"}, {"abc", "1"}, {"2.5", "3"}, {"32767", "1"}, {"99999", "1"}};
    for (const auto& c : cases) {
        w->box(48).setText(c.before);
        press(15);
        EXPECT_EQ(text(48), c.after) << c.before;
    }
    press(28);
    EXPECT_EQ(text(48), "");
}

TEST_F(DependantsWindow, GridAndSpouseRowClearsKeepWhatTheyShould)
{
    w->box(14).setText("妻");
    w->box(21).setText("1,200,000");
    w->box(13).setText("花子");
    w->box(45).setText("0");
    // With the cycle at 0 this press is count 1, which is odd, so the spouse becomes elderly and
    // 13 is marked.
    press(20); // the spouse is elderly
    press(19);
    ASSERT_EQ(caption(13), "〇");
    // The grid clear empties the names and relation but keeps her income, and it takes every age
    // mark with its box and the elderly spouse's 〇.
    press(8);
    EXPECT_EQ(text(14), "");
    EXPECT_EQ(text(13), "");
    EXPECT_EQ(text(21), "1,200,000");
    // Each age mark goes from its button with its box, the spouse's with
    // the elderly spouse's 〇 and amount.
    for (int n : {38, 39})
        EXPECT_EQ(text(n), "") << n;
    for (int b : {19, 20, 13, 23})
        EXPECT_EQ(caption(b), "") << b;
    EXPECT_EQ(w->amounts[yearend::kSpouseElderly], 0);
    // A spouse condition that is not her age stays.
    press(26);
    press(8);
    EXPECT_EQ(caption(26), "〇");
    EXPECT_EQ(caption(23), "特別障害者");
    EXPECT_EQ(w->amounts[yearend::kSpouseSpecialDisabled], 400000);

    w->box(14).setText("妻");
    w->box(13).setText("花子");
    w->box(39).setText("老人");
    // The spouse row clear empties her name and income but keeps the relation and the age mark
    // box.
    press(24);
    EXPECT_EQ(text(13), "");
    EXPECT_EQ(text(21), "");
    EXPECT_EQ(text(14), "妻");
    EXPECT_EQ(text(39), "老人");
}

TEST_F(DependantsWindow, ComputesStoresAndPassesTheSpouseIncome)
{
    press(3);
    // With nothing entered the total is the one-person base, and with no income box 82 stays
    // empty.
    EXPECT_EQ(text(23), "380,000円");
    EXPECT_EQ(text(82), "");
    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 92u);
    EXPECT_EQ(lines[15], "380000");
    EXPECT_EQ(lines[16], "380000");
    EXPECT_EQ(lines[72], "0");

    // The worked example, with the spouse's income.
    w->box(48).setText("2");
    w->box(87).setText("1");
    w->box(21).setText("1,200,000");
    w->option(1).setValue(true);
    press(3);
    EXPECT_EQ(text(23), "1,660,000円");
    EXPECT_EQ(text(59), "1");
    EXPECT_EQ(text(82), "1");
    lines = fileLines();
    EXPECT_EQ(lines[1], "270000");
    EXPECT_EQ(lines[12], "250000");
    EXPECT_EQ(lines[16], "1660000");
    EXPECT_EQ(lines[20], "1"); // 特定 is the fourth category
    EXPECT_EQ(lines[23], "2");
    // The income is stored without separators and is passed on to Form7's label as typed.
    EXPECT_EQ(lines[72], "1200000");
    EXPECT_EQ(lines[78], "1"); // the typed 特定 count
    EXPECT_EQ(platform::ctl<platform::Label>("Form7.Label25").caption(), "1,200,000");
    EXPECT_TRUE(events().empty());
}

TEST_F(DependantsWindow, EachPersonsConditionCountsOnce)
{
    // An employee who is a working student: marked and selected, as the load
    // of the employee's own conditions leaves it.
    press(1);
    w->option(1).setValue(true);
    press(3);
    // 650,000 is the 380,000 base plus 270,000 once: the mark and the option together count the
    // employee's condition a single time.
    EXPECT_EQ(text(23), "650,000円");
    EXPECT_EQ(text(92), "");
    // Computing again changes nothing.
    const std::string before = drive.readBytes(filePath());
    press(3);
    EXPECT_EQ(drive.readBytes(filePath()), before);

    // A spouse aged 70 or more with a head count of 1.
    choose("1", "2");
    w->box(48).setText("1");
    w->box(95).setText("1"); // as a load restores it
    press(20);
    press(3);
    // 860,000 is the 760,000 base for a head count of 1 plus 100,000 for the elderly spouse.
    EXPECT_EQ(text(23), "860,000円");
    EXPECT_EQ(text(51), "");
}

TEST_F(DependantsWindow, FailingCheckChangesAndStoresNothing)
{
    struct Case {
        const char* what;
        std::function<void()> enter;
        std::vector<const char*> said;
    } cases[] = {
        {"an elderly and a specific dependant, no head count",
         [this] {
             w->box(87).setText("1");
             w->box(88).setText("1");
         },
         {"年齢の条件（老人扶養・特定扶養家族・同居老親等）の人数 2 が、扶養家族の人数 0 "
          "を超えています。",
          "登録していません。"}},
        // The employee's condition is his own; the dependant has no one to be.
        {"the employee's selected and marked condition and a specific dependant, no head count",
         [this] {
             press(1);
             w->option(1).setValue(true);
             w->box(87).setText("1");
         },
         {"年齢の条件（老人扶養・特定扶養家族・同居老親等）の人数 1 が、扶養家族の人数 0 "
          "を超えています。"}},
        {"a 障害者 spouse and a specific dependant, head count 1",
         [this] {
             w->box(48).setText("1");
             press(25);
             w->box(87).setText("1");
         },
         {"年齢の条件（老人扶養・特定扶養家族・同居老親等）の人数 1 が、扶養家族の人数 0（人数合計 "
          "1 "
          "から配偶者を除く）を超えています。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // TEST_F set up the fixture only once, so each case builds a fresh one here and tears it
        // down at the end.
        SetUp();
        // A first compute stores a file, so the failing compute can be shown to leave its bytes
        // unchanged.
        press(3);
        const std::string before = drive.readBytes(filePath());
        // Calling events() here sets aside what the first compute said, so the check below sees
        // only the refused compute's one message box.
        events();
        c.enter();
        const auto amounts = w->amounts;
        press(3);
        EXPECT_EQ(drive.readBytes(filePath()), before);
        EXPECT_EQ(text(87), "1");
        EXPECT_EQ(text(59), "");
        EXPECT_EQ(text(23), "380,000円");
        EXPECT_EQ(w->amounts, amounts);
        auto ev = events();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_NE(ev[0].find("box title=扶養控除等 "), std::string::npos) << ev[0];
        for (const char* part : c.said)
            EXPECT_NE(ev[0].find(part), std::string::npos) << ev[0];
        TearDown();
    }
}

TEST_F(DependantsWindow, StoresOnlyUnderTheKeysOfItsOwnLoad)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* said;
    } cases[] = {
        {"cleared", [this] { press(10); }, "扶養控除等が呼び出されていないため、登録できません。"},
        {"key box changed", [this] { w->box(162).setText("2"); },
         "表示中の扶養控除等は別の社員または年分のものです。「データ呼出」で呼び出してから"
         "計算してください。"},
        {"year taken without a load",
         [this] {
             w->box(73).setText("H13");
             press(36);
         },
         "表示中の扶養控除等は別の社員または年分のものです。"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.change();
        press(3);
        // Neither the loaded employee's file nor the file under the new key may be written.
        EXPECT_FALSE(drive.exists(filePath())) << c.what;
        EXPECT_FALSE(drive.exists(filePath(102))) << c.what;
        auto ev = events();
        ASSERT_EQ(ev.size(), 1u) << c.what;
        EXPECT_NE(ev[0].find(c.said), std::string::npos) << c.what << "\n" << ev[0];
    }
}

TEST_F(DependantsWindow, RefusesCountsAndTextsThatCannotBeStored)
{
    // A count that does not convert is refused with the field named. The next compute tries a text
    // with double quotes, which the record cannot hold.
    w->box(90).setText("二人");
    press(3);
    w->box(90).setText("");
    w->box(20).setText("東京都\"港区\"");
    press(3);
    EXPECT_FALSE(drive.exists(filePath()));
    auto ev = events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_NE(ev[0].find("扶養家族の特別障害者の人数"), std::string::npos) << ev[0];
    EXPECT_NE(ev[1].find("配偶者の住所"), std::string::npos) << ev[1];
}

TEST(DependantAgeNotice, ShowsItsFiveLinesOnEveryOpening)
{
    // A plain test, so it makes its own drive and forms and unloads them at the end.
    testing_support::TempDrive drive;
    app::registerAllForms();
    // Opening twice shows the notice is built afresh each time: once Command1 closes it and the
    // deferred deletes run, no Form18 exists.
    for (int opening = 0; opening < 2; ++opening) {
        platform::press("Form5.Command31");
        ASSERT_TRUE(platform::form("Form18").visibleForm());
        EXPECT_EQ(platform::form("Form18").caption(), "Form18");
        EXPECT_EQ(platform::ctl<platform::Label>("Form18.Label3").caption(),
                  "特定扶養家族：昭和５８年１月２日～平成２年１月１日");
        EXPECT_EQ(platform::ctl<platform::Label>("Form18.Label5").caption(),
                  "老年者控除は廃止されました。");
        platform::press("Form18.Command1");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(platform::existingForm("Form18"), nullptr);
    }
    platform::unloadAllForms();
}

TEST_F(DependantsWindow, LetsGoOfAnEmployeeTheDataWindowDeletes)
{
    w->showForm();
    // The first release leaves the window's hold, and the second ends it and hides the window;
    // after that a compute stores nothing.
    platform::releaseHolders(1, 2);
    EXPECT_TRUE(platform::heldBy("Form5"));
    platform::releaseHolders(1, 1);
    EXPECT_FALSE(platform::heldBy("Form5"));
    EXPECT_FALSE(w->visibleForm());
    press(3);
    EXPECT_FALSE(drive.exists(filePath()));
}
