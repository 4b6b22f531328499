// The monthly posting saves its payslip file and the ledger as one: a write,
// flush or rename that fails leaves both files as they stood, the warning
// says that nothing was saved, and the ledger shows its file, not the
// posting.

#include "ledger/form2_names.h"
#include "ledger/monthlypay.h"
#include "platform/core/files.h"
#include "platform/core/savetogether.h"
#include "records/paths.h"
#include "tests/ledger/ledger_fixture.h"
#include "tests/support/injectedfault.h"
#include "tests/support/killedchild.h"
#include "tests/support/startagain.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace ledger_test;

namespace
{

// Each test starts from the stored fixture ledger and January's payslip, with both called up in
// the windows. The bytes of both files are kept so every later state can be compared with them.
class PostingSave : public LedgerWindow
{
  protected:
    void SetUp() override
    {
        LedgerWindow::SetUp();
        storeFixtureAndPayslip();
        ledgerBefore = fileBytes(101);
        payslipBefore = drive.readBytes(kPayslip);
    }
    // The fault hook is global, so it is cleared here; otherwise a fault set by one test would
    // carry into the next.
    void TearDown() override
    {
        platform::injectedFault() = nullptr;
        LedgerWindow::TearDown();
    }

    // January's pay becomes 310,000, calculated and posted.
    void post()
    {
        set("Form2.Text12", "310,000");
        // Command1 calculates January's pay, and the calculation window's Command1 then posts it.
        platform::press("Form2.Command1");
        platform::press("Form8.Command1");
    }

    // The payslip's path relative to the temporary drive; 1010001 is company 1, employee 1,
    // January.
    static constexpr const char* kPayslip = "年末調整/H18年末調整/1010001.txt";
    std::string ledgerBefore, payslipBefore;
};

TEST_F(PostingSave, AFailureAtAnyStepOfEitherFileSavesNeither)
{
    using platform::FaultPoint;
    // Three fault points on each of two files make six failed postings, all run against the same
    // unchanged files.
    for (FaultPoint point : {FaultPoint::Write, FaultPoint::Sync, FaultPoint::Rename}) {
        for (const char* file : {"1010001.txt", "1010.txt"}) {
            SCOPED_TRACE(std::string(file) + " " + std::to_string(static_cast<int>(point)));
            // The counter is reset for each run, since only a Rename fault lets the insurance
            // window's store be pressed once.
            insurancePresses = 0;
            {
                testing_support::InjectedFault fault(point, records::yearFolder("H18") / file);
                post();
                EXPECT_TRUE(fault.fired());
            }
            EXPECT_EQ(fileBytes(101), ledgerBefore);
            EXPECT_EQ(drive.readBytes(kPayslip), payslipBefore);
            // Exactly one event is expected, the single warning that names the failed file and
            // both kept files.
            const auto events = drive.host().takeEvents();
            ASSERT_EQ(events.size(), 1u);
            EXPECT_NE(events[0].find(std::string("text=デバイスの入出力エラーです。\\nH18\\") +
                                     file +
                                     "\\n何も保存していません。「H18\\1010001.txt」と"
                                     "「H18\\1010.txt」は元のままです。"),
                      std::string::npos)
                << events[0];
            // The ledger shows its file: what the posting writes and the
            // totals as they were (the pay is the clerk's typing). The
            // insurance window's store joins the save, so it is pressed
            // only where the ledger's write went through: the failed
            // commit took back what it showed.
            EXPECT_EQ(get("Form2.Text13"), "28,314");
            // The year's pay is still 12 × 250,000 = 3,000,000, because the failed posting did not
            // reach the totals.
            EXPECT_EQ(get(cell(kMonthTotalBase)), "3,000,000");
            EXPECT_EQ(get("Form3.Text2"), "3,000,000");
            EXPECT_EQ(insurancePresses, point == FaultPoint::Rename ? 1 : 0);
        }
    }
    // With nothing failing, both files take the posting.
    post();
    EXPECT_TRUE(drive.host().takeEvents().empty());
    EXPECT_EQ(readLedgerFile(ledgerPath(101)).record.row.at(1, GrossPay), 310000);
    EXPECT_EQ(readMonthlyPayFile(records::monthlyPayPath("H18", 101, 1)).record.grossPay, 310000);
    // After a successful posting the total is 3,000,000 − 250,000 + 310,000 = 3,060,000.
    EXPECT_EQ(get(cell(kMonthTotalBase)), "3,060,000");
}

TEST_F(PostingSave, AKillAtAnyFileCallLeavesBothFilesOldOrBothNewAndNothingBesideThem)
{
    const auto ledgerFile = ledgerPath(101);
    const auto payslipFile = records::monthlyPayPath("H18", 101, 1);
    // The posting in a child killed before its file call `at` (none when
    // -1).
    const auto postIn = [&](int at) {
        // The child runs the posting and is killed just before file call `at`. The result tells
        // whether the child finished and how many file calls it made.
        return testing_support::runInChildKilledAt(at, [this] { post(); });
    };
    const auto whole = postIn(-1);
    ASSERT_TRUE(whole.finished);
    // The uninterrupted run counts the posting's file calls, and each of these is then used as a
    // kill point.
    const int calls = whole.fileCalls;
    ASSERT_GT(calls, 10);
    ASSERT_LT(calls, 255);
    const std::string ledgerAfter = fileBytes(101);
    const std::string payslipAfter = drive.readBytes(kPayslip);
    ASSERT_NE(ledgerAfter, ledgerBefore);
    ASSERT_NE(payslipAfter, payslipBefore);
    int undone = 0, done = 0;
    for (int k = 0; k < calls; ++k) {
        SCOPED_TRACE("killed at call " + std::to_string(k));
        // Both files are put back to their old bytes before each killed run.
        ASSERT_TRUE(platform::writeWhole(ledgerFile, ledgerBefore));
        ASSERT_TRUE(platform::writeWhole(payslipFile, payslipBefore));
        ASSERT_FALSE(postIn(k).finished);
        const bool bothNew =
            fileBytes(101) == ledgerAfter && drive.readBytes(kPayslip) == payslipAfter;
        // The save counts as interrupted when a record of it is left on the drive and the two
        // files are not both new yet.
        const bool interrupted = testing_support::recordStands(records::dataTree()) && !bothNew;
        // The next start.
        const std::string told = testing_support::startAgain(records::dataTree());
        const bool old =
            fileBytes(101) == ledgerBefore && drive.readBytes(kPayslip) == payslipBefore;
        EXPECT_TRUE(old ||
                    (fileBytes(101) == ledgerAfter && drive.readBytes(kPayslip) == payslipAfter));
        EXPECT_EQ(told, interrupted ? "前回、会社コード 1、個人コード 1 の1月分の給与計算を保存する"
                                      "途中で、プログラムが止まりました。\n「H18\\1010001.txt」と"
                                      "「H18\\1010.txt」を、保存の前の内容に戻しました。この保存は"
                                      "されていないので、もう一度入力して保存してください。"
                                    : "");
        // A second start must say nothing, which shows that the first start cleared the record.
        EXPECT_EQ(testing_support::startAgain(records::dataTree()), "");
        // No temporary or kept file may be left beside the data.
        EXPECT_EQ(testing_support::namesLeftUnder(records::dataRoot()), std::vector<std::string>{});
        undone += interrupted ? 1 : 0;
        done += old ? 0 : 1;
    }
    // Kills must land both before and after the save commits, so that both outcomes are exercised.
    EXPECT_GT(undone, 0);
    EXPECT_GT(done, 0);
}

TEST_F(PostingSave, APayslipThatCannotBePutBackIsNamedWithWhereItsOldTextIs)
{
    using platform::FaultPoint;
    const auto ledgerFile = ledgerPath(101);
    const auto payslipFile = records::monthlyPayPath("H18", 101, 1);
    // The ledger's rename fails, so the payslip, already renamed, must be put back, and that
    // put-back also fails. The payslip is then left new, with its old text kept in a file beside
    // it.
    platform::injectedFault() = [&](FaultPoint at, const std::filesystem::path& p) {
        return (at == FaultPoint::Rename && p == ledgerFile) ||
                       (at == FaultPoint::PutBack && p == payslipFile)
                   ? EIO
                   : 0;
    };
    post();
    platform::injectedFault() = nullptr;
    const auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(
        events[0].find("「H18\\1010001.txt」は新しい内容です。元の内容は「H18\\1010001.txt.kept-"),
        std::string::npos)
        << events[0];
    EXPECT_NE(events[0].find("「H18\\1010.txt」は元のままです。"), std::string::npos) << events[0];
    EXPECT_EQ(fileBytes(101), ledgerBefore);
    EXPECT_EQ(readMonthlyPayFile(payslipFile).record.grossPay, 310000);
    // The ledger window shows the stored 250,000 again, not the posted 310,000.
    EXPECT_EQ(get("Form2.Text12"), "250,000");
    EXPECT_EQ(get(cell(kMonthTotalBase)), "3,000,000");
}

} // namespace

TEST_F(PostingSave, AFolderInEitherFilesPlaceIsToldAsOneAndSavesNeither)
{
    for (const char* file : {"1010001.txt", "1010.txt"}) {
        SCOPED_TRACE(file);
        const auto path = records::yearFolder("H18") / file;
        const std::string before = drive.readBytes(std::string("年末調整/H18年末調整/") + file);
        // A folder in the file's place makes the save fail before anything is written.
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
        post();
        // The ledger then calls up its file again, and a folder there is
        // told as such once more.
        const auto events = drive.host().takeEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_NE(events[0].find(std::string("text=同じ名前のフォルダーがあります。\\nH18\\") +
                                 file +
                                 "\\n何も保存していません。「H18\\1010001.txt」と"
                                 "「H18\\1010.txt」は元のままです。"),
                  std::string::npos)
            << events[0];
        // The folder is left in place, and then it is swapped back for the file's old bytes.
        EXPECT_TRUE(std::filesystem::is_directory(path));
        std::filesystem::remove(path);
        ASSERT_TRUE(platform::writeWhole(path, before));
        EXPECT_EQ(fileBytes(101), ledgerBefore);
        EXPECT_EQ(drive.readBytes(kPayslip), payslipBefore);
        // Calling the employee up again and draining its events means the next file's run starts
        // from the stored state with no stray warnings.
        load("1", "1");
        drive.host().takeEvents();
    }
}
