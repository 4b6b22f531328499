// Families typed as a clerk types them: a person may be of an age class and
// disabled at once, and each kind of condition is checked against the
// persons who can hold it.

#include "printing/employeeload.h"
#include "tests/yearend/form5_fixture.h"

using namespace form5_test;

TEST_F(DependantsWindow, EachFamilyIsStoredOrRefusedAsTheTaxRulesSay)
{
    struct Family {
        const char* what;
        int status; // the register's
        const char* headCount;
        std::map<int, const char*> typed;   // box and text
        std::vector<int> presses;           // from the mark cycle at 0
        const char* total;                  // nullptr: refused
        std::array<std::int64_t, 5> counts; // 特定, 老人, その他; 特別, その他障害者
        bool elderlySpouse;
    } families[] = {
        {"the employee 寡婦, one 特定 child who is 障害者",
         4,
         "1",
         {{87, "1"}, {91, "1"}},
         {},
         "1,550,000円",
         {1, 0, 0, 0, 1},
         false},
        {"two 特定 children, both 障害者",
         0,
         "2",
         {{87, "2"}, {91, "2"}},
         {},
         "2,180,000円",
         {2, 0, 0, 0, 2},
         false},
        {"a 老人 parent who is 特別障害者",
         0,
         "1",
         {{88, "1"}, {90, "1"}},
         {},
         "1,260,000円",
         {0, 1, 0, 1, 0},
         false},
        {"the employee 寡婦 and 障害者 by his own 〇", 4, "0", {}, {1}, "920,000円", {}, false},
        {"the spouse 70 or more, then 障害者",
         0,
         "1",
         {{13, "花子"}},
         {20, 25},
         "1,130,000円",
         {0, 0, 0, 0, 1},
         true},
        {"the spouse 障害者, then 70 or more",
         0,
         "1",
         {{13, "花子"}},
         {25, 20},
         "1,130,000円",
         {0, 0, 0, 0, 1},
         true},
        {"the spouse 障害者 by 条件変更, then 70 or more",
         0,
         "1",
         {{13, "花子"}},
         {23, 13},
         "1,130,000円",
         {0, 0, 0, 0, 1},
         true},
        {"the spouse 70 or more and 同居特別障害者",
         0,
         "1",
         {{13, "花子"}},
         {20, 27},
         "1,610,000円",
         {0, 0, 0, 1, 0},
         true},
        {"two 特定 typed for one dependant", 0, "1", {{87, "2"}}, {}, nullptr, {}, false},
        {"one 特定 typed, no dependant", 0, "0", {{87, "1"}}, {}, nullptr, {}, false},
        {"two 障害者 typed for one dependant", 0, "1", {{91, "2"}}, {}, nullptr, {}, false},
        {"the spouse with a condition and one 特定 child",
         0,
         "1",
         {{13, "花子"}, {87, "1"}},
         {25},
         nullptr,
         {},
         false},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(f.what);
        writeEmployee(101, f.status);
        std::filesystem::remove(drive.root() / filePath());
        // As the main window opens the window.
        for (int b : {36, 10, 9, 22})
            press(b);
        w->box(48).setText(f.headCount);
        for (auto [box, typed] : f.typed)
            w->box(box).setText(QString::fromUtf8(typed));
        w->box(45).setText("0");
        for (int b : f.presses)
            press(b);
        press(3);
        auto ev = events();
        if (!f.total) {
            ASSERT_EQ(ev.size(), 1u);
            EXPECT_NE(ev[0].find("を超えています。"), std::string::npos) << ev[0];
            EXPECT_NE(ev[0].find("登録していません。"), std::string::npos) << ev[0];
            EXPECT_FALSE(drive.exists(filePath()));
            continue;
        }
        EXPECT_TRUE(ev.empty()) << (ev.empty() ? "" : ev[0]);
        EXPECT_EQ(text(23), f.total);
        const std::string stored = drive.readBytes(filePath());
        const auto load = printing::loadEmployeePrint("H18", 1, 1);
        const auto& d = load.state.dependants;
        const auto n = printing::statementCounts(d, d.hasSpouse() ? 1 : 0);
        EXPECT_EQ((std::array<std::int64_t, 5>{n.specific, n.elderly, n.other, n.specialDisabled,
                                               n.otherDisabled}),
                  f.counts);
        EXPECT_EQ(printing::spouseElderlyMark(d, d.hasSpouse() ? 1 : 0), f.elderlySpouse);
        // Opened again, it is what was stored.
        for (int b : {36, 10, 9, 22})
            press(b);
        EXPECT_TRUE(events().empty());
        EXPECT_EQ(text(23), f.total);
        EXPECT_EQ(drive.readBytes(filePath()), stored);
        EXPECT_EQ(caption(20), f.elderlySpouse ? "老人" : "");
    }
}
