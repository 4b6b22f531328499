// The ledger's save writes the ledger and the insurance and dependants
// declarations that the year-end windows hold as one save, and a monthly
// posting's payslip joins it: a failure at any file leaves every one of
// them as it was, is told once, and the windows show what they showed; a
// kill at any file call leaves them all old or all new at the next start,
// on a drive with hard links or without.

#include "ledger/form2_names.h"
#include "ledger/monthlypay.h"
#include "platform/core/files.h"
#include "tests/ledger/ledger_fixture.h"
#include "tests/support/filecalls.h"
#include "tests/support/injectedfault.h"
#include "tests/support/killedchild.h"
#include "tests/support/startagain.h"

#include <map>
#include <optional>

using namespace ledger_test;

namespace
{

// The two saves that write the ledger and the declarations: the clerk's
// month totals (Command17, which end with the ledger's save) after he
// changed December's head count, and January's posting.
enum class Action { MonthTotals, Posting };

class PressSave : public LedgerWindow
{
  protected:
    PressSave() { countDeclarationPresses = false; }
    void SetUp() override
    {
        LedgerWindow::SetUp();
        storeFixtureAndPayslip();
        // A save with the clerk's mutual aid lays both declarations.
        set("Form4.Text84", "12,000");
        platform::press("Form2.Command22");
        ASSERT_EQ(drive.host().takeEvents(), std::vector<std::string>{});
        before = files();
        ASSERT_EQ(before.size(), 4u);
    }
    void TearDown() override
    {
        platform::injectedFault() = nullptr;
        LedgerWindow::TearDown();
    }

    // The clerk types what the save is to store: a new mutual aid and a
    // life premium, whose totals and deduction the store shows, in the
    // insurance window, and for the month totals a head count of 3 for
    // December, which the dependants declaration takes.
    void prepare(Action action)
    {
        set("Form4.Text84", "15,000");
        set("Form4.Text14", "50,000");
        if (action == Action::MonthTotals)
            set(cell(monthBase(12) + 3), "3");
    }
    static void run(Action action)
    {
        if (action == Action::MonthTotals) {
            platform::press("Form2.Command17");
            return;
        }
        set("Form2.Text12", "310,000");
        platform::press("Form2.Command1");
        platform::press("Form8.Command1");
    }

    // The payslip, the ledger and the two declarations, by name.
    std::map<std::string, std::string> files()
    {
        std::map<std::string, std::string> out;
        for (const char* name : {"1010001.txt", "1010.txt", "1011.txt", "1012.txt"}) {
            const std::string rel = std::string("年末調整/H18年末調整/") + name;
            if (drive.exists(rel))
                out[name] = drive.readBytes(rel);
        }
        return out;
    }
    // The files that do not hold what they held before.
    std::vector<std::string> changedFiles()
    {
        const auto now = files();
        std::vector<std::string> out;
        for (const char* name : {"1010001.txt", "1010.txt", "1011.txt", "1012.txt"})
            if (now.count(name) != before.count(name) ||
                (now.count(name) && now.at(name) != before.at(name)))
                out.push_back(name);
        return out;
    }
    void layBefore()
    {
        for (const auto& [name, bytes] : before)
            ASSERT_TRUE(platform::writeWhole(records::yearFolder("H18") / name, bytes));
    }

    std::map<std::string, std::string> before;
};

} // namespace

TEST_F(PressSave, AFailureAtAnyFileSavesNoneTellsOnceAndTheWindowsShowWhatTheyShowed)
{
    using platform::FaultPoint;
    struct Case {
        Action action;
        const char* file;
        FaultPoint point;
        // The title of the one box: the window whose write or commit failed.
        const char* title;
    };
    const char* const kLedger = "メモリー不足により登録不可";
    const char* const kInsurance = "保険料控除の計算実行";
    const char* const kDependants = "扶養控除等";
    const char* const kPosting = "給与計算";
    const Case cases[] = {
        {Action::MonthTotals, "1010.txt", FaultPoint::Write, kLedger},
        {Action::MonthTotals, "1011.txt", FaultPoint::Write, kInsurance},
        {Action::MonthTotals, "1012.txt", FaultPoint::Sync, kDependants},
        {Action::MonthTotals, "1010.txt", FaultPoint::Keep, kLedger},
        {Action::MonthTotals, "1011.txt", FaultPoint::Rename, kLedger},
        {Action::MonthTotals, "1012.txt", FaultPoint::Rename, kLedger},
        {Action::Posting, "1010001.txt", FaultPoint::Write, kPosting},
        {Action::Posting, "1011.txt", FaultPoint::Write, kInsurance},
        {Action::Posting, "1010.txt", FaultPoint::Rename, kPosting},
        {Action::Posting, "1011.txt", FaultPoint::Keep, kPosting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action == Action::Posting ? "posting, " : "month totals, ") +
                     c.file + " " + std::to_string(static_cast<int>(c.point)));
        load("1", "1");
        prepare(c.action);
        const auto insurance = shownIn("Form4"), dependants = shownIn("Form5");
        const QString yearEnd = get("Form3.Text25");
        {
            testing_support::InjectedFault fault(c.point, records::yearFolder("H18") / c.file);
            run(c.action);
            EXPECT_TRUE(fault.fired());
        }
        EXPECT_EQ(changedFiles(), std::vector<std::string>{});
        const auto events = drive.host().takeEvents();
        ASSERT_EQ(events.size(), 1u) << testing::PrintToString(events);
        EXPECT_NE(events[0].find(std::string("title=") + c.title + " "), std::string::npos)
            << events[0];
        EXPECT_NE(events[0].find(std::string("text=デバイスの入出力エラーです。\\nH18\\") + c.file),
                  std::string::npos)
            << events[0];
        EXPECT_NE(events[0].find("何も保存していません。"), std::string::npos) << events[0];
        EXPECT_EQ(shownIn("Form4"), insurance);
        EXPECT_EQ(shownIn("Form5"), dependants);
        EXPECT_EQ(get("Form3.Text25"), yearEnd);
    }

    // With nothing failing, every file takes the save and the windows show it.
    for (Action action : {Action::MonthTotals, Action::Posting}) {
        load("1", "1");
        prepare(action);
        run(action);
        EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{});
        const std::vector<std::string> saved =
            action == Action::Posting
                ? std::vector<std::string>{"1010001.txt", "1010.txt", "1011.txt"}
                : std::vector<std::string>{"1010.txt", "1011.txt", "1012.txt"};
        EXPECT_EQ(changedFiles(), saved);
        EXPECT_EQ(get("Form4.Text84"), "15,000");
        layBefore();
    }
}

class PressKilled : public PressSave, public ::testing::WithParamInterface<std::tuple<Action, bool>>
{
};

TEST_P(PressKilled, AtAnyFileCallLeavesEveryFileOldOrEveryFileNewToldOnce)
{
    const auto [action, hardLinks] = GetParam();
    std::optional<testing_support::NoHardLinks> fat;
    if (!hardLinks)
        fat.emplace();
    prepare(action);
    const auto whole = testing_support::runInChildKilledAt(-1, [action] { run(action); });
    ASSERT_TRUE(whole.finished);
    const int calls = whole.fileCalls;
    ASSERT_GT(calls, 20);
    ASSERT_LT(calls, 255);
    const auto after = files();
    for (const char* file : {"1010.txt", "1011.txt"})
        ASSERT_NE(after.at(file), before.at(file)) << file;
    const std::string undone =
        action == Action::Posting
            ? "前回、会社コード 1、個人コード 1 の1月分の給与計算を保存する途中で、プログラムが止ま"
              "りました。\n「H18\\1010001.txt」と「H18\\1010.txt」と「H18\\1011.txt」を、保存の前の"
              "内容に戻しました。この保存はされていないので、もう一度入力して保存してください。"
            : "前回、会社コード 1、個人コード 1 "
              "の源泉徴収簿の登録を保存する途中で、プログラムが止ま"
              "りました。\n「H18\\1010.txt」と「H18\\1011.txt」と「H18\\1012.txt」を、保存の前の内"
              "容に戻しました。この保存はされていないので、もう一度入力して保存してください。";
    int interruptedRuns = 0, newRuns = 0;
    for (int k = 0; k < calls; ++k) {
        SCOPED_TRACE("killed at call " + std::to_string(k));
        layBefore();
        ASSERT_FALSE(testing_support::runInChildKilledAt(k, [action] { run(action); }).finished);
        const bool interrupted =
            testing_support::recordStands(records::dataTree()) && files() != after;
        // The next start.
        const std::string told = testing_support::startAgain(records::dataTree());
        const auto now = files();
        EXPECT_TRUE(now == before || now == after) << testing::PrintToString(changedFiles());
        EXPECT_EQ(told, interrupted ? undone : "");
        EXPECT_EQ(testing_support::startAgain(records::dataTree()), "");
        EXPECT_EQ(testing_support::namesLeftUnder(records::dataRoot()), std::vector<std::string>{});
        interruptedRuns += interrupted ? 1 : 0;
        newRuns += now == after ? 1 : 0;
    }
    EXPECT_GT(interruptedRuns, 0);
    EXPECT_GT(newRuns, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, PressKilled,
    ::testing::Combine(::testing::Values(Action::MonthTotals, Action::Posting), ::testing::Bool()),
    [](const auto& param) {
        return std::string(std::get<0>(param.param) == Action::Posting ? "Posting"
                                                                       : "MonthTotals") +
               (std::get<1>(param.param) ? "WithHardLinks" : "WithoutHardLinks");
    });
