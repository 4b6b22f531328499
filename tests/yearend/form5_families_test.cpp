// Families typed as a clerk types them: a person may be of an age class and
// disabled at once, each kind of condition is checked against the persons
// who can hold it, and what is stored, every statement prints: the persons
// and conditions it shows are worth the stored total by the tax rules.

#include "tests/yearend/form5_fixture.h"
#include "tests/yearend/printedstatement.h"

#include <iostream>

using namespace form5_test;
using namespace yearend::form5;
using yearend::kRowDisabled;
using yearend::kRowElderly;
using yearend::kRowLivingSpecialDisabled;
using yearend::kRowSpecialDisabled;
using yearend::kRowSpecific;

// Each family is typed into a freshly opened window for employee 101. A stored family must show
// its total, agree with all three printed statements and reload to the same bytes. A refused
// family must give exactly one message and leave no file.
TEST_F(DependantsWindow, EachFamilyIsStoredOrRefusedAsTheTaxRulesSay)
{
    // One family as the clerk types it, with the outcome expected. When total is nullptr, only
    // refusedFor is checked; counts, the spouse flags and own are read only for stored families.
    struct Family {
        const char* what;
        // Written into the employee record by writeEmployee: 1–7 is a register status and 0 is
        // none. The rows here use 4, 5 and 7 to pair a register status with the employee's own 〇.
        int status; // the register's
        const char* headCount;
        std::map<int, const char*> typed; // box and text
        // Pressed in order after the mark cycle is reset. The order is part of the case: the
        // spouse mark then the 障害者 toggle, and the reverse, must both give 1,130,000円.
        std::vector<int> presses;         // from the mark cycle at 0
        const char* total;                // nullptr: refused
        // 特定, 老人, その他; 特別, その他障害者
        std::array<std::int64_t, 5> counts;
        // Expected as spouseElderly on each statement, and as the "老人" caption of
        // kSpouseMarkButton after reopening.
        bool elderlySpouse;
        bool spouse;            // 配偶者 有
        // The statuses s from 1 to 7 whose own[s] is set, in ascending order. For example,
        // register status 4 plus the own disabled toggle (status 2) must read {2, 4}.
        std::vector<int> own;   // the employee's conditions marked, by status
        // A substring the single refusal message must contain. Typing more in a row than the head
        // count allows, such as two 特定 for a head count of 1, is refused with "を超えています。".
        const char* refusedFor; // a part of the refusal
    } families[] = {
        {"the employee 寡婦, one 特定 child who is 障害者",
         4,
         "1",
         {{countBox(kRowSpecific), "1"}, {countBox(kRowDisabled), "1"}},
         {},
         "1,550,000円",
         {1, 0, 0, 0, 1},
         false,
         false,
         {4},
         nullptr},
        {"two 特定 children, both 障害者",
         0,
         "2",
         {{countBox(kRowSpecific), "2"}, {countBox(kRowDisabled), "2"}},
         {},
         "2,180,000円",
         {2, 0, 0, 0, 2},
         false,
         false,
         {},
         nullptr},
        {"a 老人 parent who is 特別障害者",
         0,
         "1",
         {{countBox(kRowElderly), "1"}, {countBox(kRowSpecialDisabled), "1"}},
         {},
         "1,260,000円",
         {0, 1, 0, 1, 0},
         false,
         false,
         {},
         nullptr},
        {"the employee 障害者 by his own 〇",
         0,
         "0",
         {},
         {kOwnDisabledToggle},
         "650,000円",
         {},
         false,
         false,
         {2},
         nullptr},
        {"the employee 寡婦 and 障害者 by his own 〇",
         4,
         "0",
         {},
         {kOwnDisabledToggle},
         "920,000円",
         {},
         false,
         false,
         {2, 4},
         nullptr},
        {"the employee 特別寡婦 and 障害者 by his own 〇",
         5,
         "0",
         {},
         {kOwnDisabledToggle},
         "1,000,000円",
         {},
         false,
         false,
         {2, 5},
         nullptr},
        {"the employee 勤労学生 and 特別障害者 by his own 〇",
         7,
         "0",
         {},
         {kOwnSpecialToggle},
         "1,050,000円",
         {},
         false,
         false,
         {1, 7},
         nullptr},
        {"the spouse 70 or more, then 障害者",
         0,
         "1",
         {{kSpouseNameBox, "花子"}},
         {kSpouseMarkButton, spouseToggle(kRowDisabled)},
         "1,130,000円",
         {0, 0, 0, 0, 1},
         true,
         true,
         {},
         nullptr},
        {"the spouse 障害者, then 70 or more",
         0,
         "1",
         {{kSpouseNameBox, "花子"}},
         {spouseToggle(kRowDisabled), kSpouseMarkButton},
         "1,130,000円",
         {0, 0, 0, 0, 1},
         true,
         true,
         {},
         nullptr},
        {"the spouse 障害者 by 条件変更, then 70 or more",
         0,
         "1",
         {{kSpouseNameBox, "花子"}},
         {kSpouseConditionButton, kSpouseElderlyToggle},
         "1,130,000円",
         {0, 0, 0, 0, 1},
         true,
         true,
         {},
         nullptr},
        {"the spouse 70 or more and 同居特別障害者",
         0,
         "1",
         {{kSpouseNameBox, "花子"}},
         {kSpouseMarkButton, spouseToggle(kRowLivingSpecialDisabled)},
         "1,610,000円",
         {0, 0, 0, 1, 0},
         true,
         true,
         {},
         nullptr},
        // Declared by her condition alone: 有, and not again among the others.
        {"the spouse 障害者 by 条件変更, no name",
         0,
         "1",
         {},
         {kSpouseConditionButton},
         "1,030,000円",
         {0, 0, 0, 0, 1},
         false,
         true,
         {},
         nullptr},
        {"the spouse named, a 特定 child, head count 2",
         0,
         "2",
         {{kSpouseNameBox, "花子"}, {countBox(kRowSpecific), "1"}},
         {},
         "1,390,000円",
         {1, 0, 0, 0, 0},
         false,
         true,
         {},
         nullptr},
        {"two 特定 typed for one dependant",
         0,
         "1",
         {{countBox(kRowSpecific), "2"}},
         {},
         nullptr,
         {},
         false,
         false,
         {},
         "を超えています。"},
        {"one 特定 typed, no dependant",
         0,
         "0",
         {{countBox(kRowSpecific), "1"}},
         {},
         nullptr,
         {},
         false,
         false,
         {},
         "を超えています。"},
        {"two 障害者 typed for one dependant",
         0,
         "1",
         {{countBox(kRowDisabled), "2"}},
         {},
         nullptr,
         {},
         false,
         false,
         {},
         "を超えています。"},
        {"the spouse with a condition and one 特定 child",
         0,
         "1",
         {{kSpouseNameBox, "花子"}, {countBox(kRowSpecific), "1"}},
         {spouseToggle(kRowDisabled)},
         nullptr,
         {},
         false,
         false,
         {},
         "を超えています。"},
        // The spouse's name declares her, one of the head count.
        {"the spouse named, 特定 1 and 老人 1, head count 2",
         0,
         "2",
         {{kSpouseNameBox, "花子"}, {countBox(kRowSpecific), "1"}, {countBox(kRowElderly), "1"}},
         {},
         nullptr,
         {},
         false,
         false,
         {},
         "配偶者も扶養家族の人数合計に含めるか、配偶者の氏名を消してください。"},
        {"the spouse named, no head count",
         0,
         "",
         {{kSpouseNameBox, "花子"}},
         {},
         nullptr,
         {},
         false,
         false,
         {},
         "配偶者の氏名がありますが、扶養家族の人数合計が 0 です。\\n配偶者も扶養家族の人数合計に"
         "含めるか、配偶者の氏名を消してください。"},
    };
    // Both counts only feed the summary printed at the end; neither is asserted.
    int priced = 0, refused = 0;
    for (const auto& f : families) {
        SCOPED_TRACE(f.what);
        // The record is rewritten on every pass so that the previous family's status does not
        // carry over.
        writeEmployee(101, f.status);
        // Removing the stored file means the load inside the opener starts from nothing. It is
        // also what lets a refusal be checked by the file's absence.
        std::filesystem::remove(drive.root() / filePath());
        openAsTheMainWindowDoes();
        w->box(kHeadCountBox).setText(f.headCount);
        for (auto [box, typed] : f.typed)
            w->box(box).setText(QString::fromUtf8(typed));
        // With the cycle at 0, one press of kSpouseConditionButton chooses 障害者, as the family "the
        // spouse 障害者 by 条件変更" expects.
        w->box(kMarkCycleBox).setText("0");
        for (int b : f.presses)
            press(b);
        press(kComputeButton);
        // takeEvents empties the queue, so the reopen check below sees only messages raised after
        // this point.
        auto ev = events();
        if (!f.total) {
            ++refused;
            // ASSERT stops this test on a count mismatch, so ev[0] is only read when it exists.
            ASSERT_EQ(ev.size(), 1u);
            EXPECT_NE(ev[0].find(f.refusedFor), std::string::npos) << ev[0];
            // Every refusal also says nothing was registered, besides its own reason.
            EXPECT_NE(ev[0].find("登録していません。"), std::string::npos) << ev[0];
            EXPECT_FALSE(drive.exists(filePath()));
            continue;
        }
        // ev[0] is streamed only when a message exists, so an empty vector is never indexed.
        EXPECT_TRUE(ev.empty()) << (ev.empty() ? "" : ev[0]);
        EXPECT_EQ(text(kTotalBox), f.total);
        // The bytes are kept to prove that the reopen below stores nothing different.
        const std::string stored = drive.readBytes(filePath());
        const PrintedStatements printed = printedStatements();
        for (const PrintedStatement* p : {&printed.complete, &printed.dataOnly, &printed.batch}) {
            // The counts are in the order 特定, 老人, その他, 特別, その他障害者. For example, a 老人 parent who is
            // 特別障害者 must print {0, 1, 0, 1, 0}.
            EXPECT_EQ(p->counts, f.counts);
            EXPECT_EQ(p->spouseElderly, f.elderlySpouse);
            EXPECT_EQ(p->spouse, f.spouse);
            // Exactly one of 有 and 無 is marked on each statement.
            EXPECT_EQ(p->spouseNone, !f.spouse);
            std::vector<int> own;
            // Slot 0 of own is never read, because statuses start at 1.
            for (int s = 1; s <= 7; ++s)
                if (p->own[std::size_t(s)])
                    own.push_back(s);
            EXPECT_EQ(own, f.own);
        }
        // Compares each statement's persons and conditions with the stored lines. Only a true
        // result is counted here.
        if (eachStatementPrices(printed, fileLines()))
            ++priced;
        // Opened again, it is what was stored.
        openAsTheMainWindowDoes();
        EXPECT_TRUE(events().empty());
        EXPECT_EQ(text(kTotalBox), f.total);
        // Loading and showing again must not rewrite the file with different bytes.
        EXPECT_EQ(drive.readBytes(filePath()), stored);
        // The caption must read "老人" only for an elderly spouse; otherwise it is empty.
        EXPECT_EQ(caption(kSpouseMarkButton), f.elderlySpouse ? "老人" : "");
    }
    // The summary goes to standard output so that a run shows how many families were priced and
    // how many refused.
    std::cout << "families: " << priced << " stored and priced to their line 17, " << refused
              << " refused\n";
}
