// A machine out of memory: one allocation fails, swept over every
// allocation of a save (the monthly posting) and of a print (to the PDF
// printer, and to a CUPS server through the worker that asks it). Each run
// must end in the program's own box with the program going on; the
// posting's two files are saved both or neither, and the ledger shows what
// its file holds.

#include "ledger/form2_names.h"
#include "ledger/monthlypay.h"
#include "platform/application.h"
#include "platform/cups.h"
#include "platform/files.h"
#include "records/amounts.h"
#include "tests/ledger/ledger_fixture.h"
#include "tests/support/failingnew.h"
#include "tests/support/scopedvariable.h"

#include <algorithm>
#include <chrono>
#include <functional>

using namespace ledger_test;
using testing_support::allocationFailed;
using testing_support::allocationsCounted;
using testing_support::disarmAllocations;
using testing_support::failAllocation;

namespace
{

// Runs the action once as it is, counting its allocations, then once for
// each of them (every stride-th of a long action, so that no more than
// about `runs` runs are made) with that one failing; hands each run's
// events to check. Returns how many allocations the action made.
template <class Setup, class Check>
std::size_t sweep(platform::ScriptHost& host, Setup setup, const std::function<void()>& action,
                  Check check, std::size_t runs = 400)
{
    const auto once = [&](std::size_t n) {
        setup();
        host.takeEvents();
        failAllocation(n);
        action();
        disarmAllocations();
        const std::vector<std::string> events = host.takeEvents();
        check(allocationFailed(), events);
    };
    once(0);
    const std::size_t made = allocationsCounted();
    const std::size_t stride = std::max<std::size_t>(1, made / runs);
    for (std::size_t n = 1; n <= made && !::testing::Test::HasFailure(); n += stride) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(made));
        once(n);
    }
    return made;
}

// The button's click as Qt runs it, the button found before anything fails.
std::function<void()> click(const std::string& path)
{
    return [&button = platform::ctl<platform::CommandButton>(path)] {
        platform::runCaught([&] { button.press(); });
    };
}

bool holdsBox(const std::vector<std::string>& events)
{
    return std::any_of(events.begin(), events.end(),
                       [](const std::string& e) { return e.rfind("box ", 0) == 0; });
}

class OutOfMemory : public LedgerWindow
{
  protected:
    void SetUp() override
    {
        LedgerWindow::SetUp();
        storeFixture();
        ASSERT_TRUE(monthlyPayRecord({1, 250000, 10660, 17654, 0, 3610, 31924, 218076})
                        .writeTo(records::monthlyPayPath("H18", 101, 1)));
        ledgerBefore = fileBytes(101);
        payslipBefore = drive.readBytes(kPayslip);
    }
    void TearDown() override
    {
        disarmAllocations();
        LedgerWindow::TearDown();
    }

    static constexpr const char* kPayslip = "年末調整/H18年末調整/1010001.txt";
    std::string ledgerBefore, payslipBefore;
};

TEST_F(OutOfMemory, APostingIsSavedWholeOrNotAtAllAndTold)
{
    const auto payslipPath = records::monthlyPayPath("H18", 101, 1);
    const auto setup = [&] {
        ASSERT_TRUE(ledgerRecord(fixture()).writeTo(ledgerPath(101)));
        ASSERT_TRUE(monthlyPayRecord({1, 250000, 10660, 17654, 0, 3610, 31924, 218076})
                        .writeTo(payslipPath));
        load("1", "1");
        set("Form2.Text12", "310,000");
        // Each run sweeps the folder for what an interrupted write left.
        platform::forgetSweptFolders();
        platform::press("Form2.Command1");
    };
    const auto check = [&](bool failed, const std::vector<std::string>& events) {
        const LedgerRecord ledger = readLedgerFile(ledgerPath(101)).record;
        const MonthlyPay payslip = readMonthlyPayFile(payslipPath).record;
        const bool ledgerNew = ledger.row.at(1, GrossPay) == 310000;
        const bool payslipNew = payslip.grossPay == 310000;
        EXPECT_EQ(ledgerNew, payslipNew);
        if (!ledgerNew) {
            EXPECT_EQ(fileBytes(101), ledgerBefore);
            EXPECT_EQ(drive.readBytes(kPayslip), payslipBefore);
        }
        if (failed)
            EXPECT_TRUE(holdsBox(events)) << ::testing::PrintToString(events);
        else
            EXPECT_TRUE(ledgerNew && events.empty()) << ::testing::PrintToString(events);
        // The ledger shows what its file holds.
        EXPECT_EQ(get("Form2.Text13").toStdString(),
                  records::formatAmount(ledger.row.at(1, SocialInsuranceWithheld)));
        EXPECT_EQ(get(cell(kMonthTotalBase)).toStdString(),
                  records::formatAmount(ledger.row.at(13, GrossPay)));
        // Nothing but the two files is left in the folder.
        std::size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(records::yearFolder("H18")))
            files += e.path().filename().string()[0] == '.';
        EXPECT_EQ(files, 0u);
    };
    const std::size_t made = sweep(drive.host(), setup, click("Form8.Command1"), check);
    EXPECT_GT(made, 10u);
}

TEST_F(OutOfMemory, APrintToThePdfPrinterEndsInABox)
{
    drive.host().setPrinters({"PDF"});
    ASSERT_TRUE(drive.host().setDefaultPrinter("PDF").made);
    set("Form7.Text9", "H18");
    const std::size_t made = sweep(
        drive.host(), [] {}, click("Form7.Command1"),
        [](bool failed, const std::vector<std::string>& events) {
            // A print that went through names its file in a box too.
            EXPECT_TRUE(holdsBox(events)) << failed << ::testing::PrintToString(events);
        });
    EXPECT_GT(made, 10u);
}

// A host whose prints go to CUPS: the server is asked by a worker thread.
class CupsHost : public platform::ScriptHost
{
  public:
    platform::PrinterChoice choosePrinter() override
    {
        platform::PrinterChoice choice;
        choice.session = std::make_shared<platform::CupsSession>(std::chrono::seconds(2));
        const platform::CupsAnswer answer = choice.session->askQueues(true);
        if (!answer.answered)
            choice.failure = answer.failure.empty() ? "no answer" : answer.failure;
        else
            choice.name = answer.defaultQueue;
        return choice;
    }
    std::function<void(std::string)> printRecorder() override { return {}; }
};

TEST_F(OutOfMemory, APrintThatAsksAServerEndsInABox)
{
    // A server set up that is not there: the worker's request is refused.
    const testing_support::ScopedVariable server("CUPS_SERVER",
                                                 (drive.root() / "no-cups.sock").string());
    auto own = platform::setHost(std::make_unique<CupsHost>());
    auto& host = static_cast<platform::ScriptHost&>(platform::host());
    set("Form7.Text9", "H18");
    const std::size_t made = sweep(
        host, [] {}, click("Form7.Command1"),
        [](bool, const std::vector<std::string>& events) {
            EXPECT_TRUE(holdsBox(events)) << ::testing::PrintToString(events);
        });
    platform::setHost(std::move(own));
    EXPECT_GT(made, 10u);
}

} // namespace
