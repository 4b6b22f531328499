// A machine out of memory: one allocation fails, swept over every
// allocation of a save (the monthly posting, the ledger's save with the
// declarations it rewrites) and of a print (to the PDF printer, one sheet or
// a batch run, and to a CUPS server through the worker that asks it). Each
// run must end in the program's own box with the program going on; the
// files of a save are saved all or none, the ledger shows what its file
// holds and the declaration windows what they showed; a PDF file written is
// named as written.

#include "ledger/form2_names.h"
#include "ledger/monthlypay.h"
#include "platform/application.h"
#include "platform/core/files.h"
#include "platform/cups.h"
#include "platform/driver.h"
#include "platform/printers.h"
#include "printing/printaction.h"
#include "records/amounts.h"
#include "tests/ledger/ledger_fixture.h"
#include "tests/support/failingnew.h"
#include "tests/support/scopedhost.h"
#include "tests/support/scopedvariable.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <sstream>

using namespace ledger_test;
using testing_support::allocationFailed;
using testing_support::allocationsCounted;
using testing_support::disarmAllocations;
using testing_support::failAllocation;

namespace
{

// Runs the action once as it is, counting its allocations, then once for
// each of them (every stride-th of a long action, so that no more than
// about `runs` runs are made, but each of its last `tail`) with that one
// failing; hands each run's events to check. Returns how many allocations
// the action made.
template <class Setup, class Check>
std::size_t sweep(platform::ScriptHost& host, Setup setup, const std::function<void()>& action,
                  Check check, std::size_t runs = 400, std::size_t tail = 0)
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
    const std::size_t tailFrom = made > tail ? made - tail : 1;
    for (std::size_t n = 1; n <= made && !::testing::Test::HasFailure();
         n = n >= tailFrom ? n + 1 : std::min(n + stride, tailFrom)) {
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

// The ledger's own save with the insurance and dependants windows holding
// its employee: what the clerk typed there and in December's head count is
// stored with the ledger.
class OutOfMemoryWithDeclarations : public OutOfMemory
{
  protected:
    OutOfMemoryWithDeclarations() { countDeclarationPresses = false; }
};

TEST_F(OutOfMemoryWithDeclarations, TheLedgersSaveStoresItsDeclarationsWithItOrNoneAndTells)
{
    const auto yearFile = [](int suffix) {
        return records::yearFolder("H18") / ("101" + std::to_string(suffix) + ".txt");
    };
    const auto files = [&] {
        std::vector<std::optional<std::string>> out;
        for (int suffix : {0, 1, 2})
            out.push_back(platform::readWhole(yearFile(suffix)));
        return out;
    };
    load("1", "1");
    set("Form4.Text84", "12,000");
    platform::press("Form2.Command22");
    const auto before = files();
    std::map<std::string, QString> insurance, dependants;
    const auto setup = [&] {
        for (int suffix : {0, 1, 2})
            ASSERT_TRUE(platform::writeWhole(yearFile(suffix), *before[suffix]));
        load("1", "1");
        set("Form4.Text84", "15,000");
        set("Form4.Text14", "50,000");
        set(cell(monthBase(12) + 3), "3");
        insurance = shownIn("Form4");
        dependants = shownIn("Form5");
    };
    const auto check = [&](bool failed, const std::vector<std::string>& events) {
        const auto now = files();
        const bool allOld = now == before;
        EXPECT_TRUE(allOld || (now[0] != before[0] && now[1] != before[1] && now[2] != before[2]));
        if (failed)
            EXPECT_TRUE(holdsBox(events)) << ::testing::PrintToString(events);
        else
            EXPECT_TRUE(!allOld && events.empty()) << ::testing::PrintToString(events);
        // Nothing stored, the declaration windows show what they showed.
        if (allOld) {
            EXPECT_EQ(shownIn("Form4"), insurance);
            EXPECT_EQ(shownIn("Form5"), dependants);
        }
    };
    EXPECT_GT(sweep(drive.host(), setup, click("Form2.Command17"), check), 10u);
}

bool holdsText(const std::vector<std::string>& events, const std::string& text)
{
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

// Checks a print to the PDF printer that one allocation may have failed: the
// program's box ends it; a file written is named as written, in the box that
// tells the files; a print told as failed wrote none.
class NamesTheFileItWrote
{
  public:
    explicit NamesTheFileItWrote(std::filesystem::path folder) : folder_(std::move(folder)) {}

    void operator()(bool failed, const std::vector<std::string>& events) const
    {
        const std::string told = ::testing::PrintToString(events);
        EXPECT_TRUE(holdsBox(events)) << failed << told;
        std::vector<std::filesystem::path> written;
        if (std::filesystem::exists(folder_))
            for (const auto& e : std::filesystem::directory_iterator(folder_))
                written.push_back(e.path());
        ASSERT_LE(written.size(), 1u);
        if (written.empty()) {
            EXPECT_FALSE(holdsText(events, "保存しました")) << told;
            return;
        }
        EXPECT_TRUE(holdsText(events, "PDF ファイルを次の場所に保存しました。\\n" +
                                          written.front().string()))
            << told;
        EXPECT_FALSE(holdsText(events, "印刷できませんでした")) << told;
    }

  private:
    std::filesystem::path folder_;
};

// The last allocations of a print are every step after its file is whole:
// each of them is failed in turn.
constexpr std::size_t kAfterTheFile = 150;

TEST_F(OutOfMemory, APrintToThePdfPrinterEndsInABox)
{
    drive.host().setPrinters({"PDF"});
    ASSERT_TRUE(drive.host().setDefaultPrinter("PDF").made);
    set("Form7.Text9", "H18");
    const std::filesystem::path folder = platform::pdfFolder();
    const std::size_t made = sweep(
        drive.host(), [&] { std::filesystem::remove_all(folder); }, click("Form7.Command1"),
        NamesTheFileItWrote(folder), 400, kAfterTheFile);
    EXPECT_GT(made, 10u);
}

// A sheet printed with an item cut to fit ends with a warning that names the
// item, and still names its file.
TEST_F(OutOfMemory, ASheetPrintedCutNamesItsFile)
{
    drive.host().setPrinters({"PDF"});
    ASSERT_TRUE(drive.host().setDefaultPrinter("PDF").made);
    const std::filesystem::path folder = platform::pdfFolder();
    const std::size_t made = sweep(
        drive.host(), [&] { std::filesystem::remove_all(folder); },
        [] {
            platform::runCaught([] {
                printing::printOnDefaultPrinter(
                    "源泉徴収簿", printing::SheetJob{"源泉徴収簿", 1, 1},
                    [](printing::SheetWriter& w) {
                        w.text(20, 20, std::string(60, 'X'), printing::Cell{20, 40, "氏名"});
                    });
            });
        },
        NamesTheFileItWrote(folder), 400, kAfterTheFile);
    EXPECT_GT(made, 10u);
}

// A batch run of the ledger sheet over employees 1 to 3 of company 1, whose
// third record is damaged: the run ends with the warning that names him and
// the box that tells the PDF files, whichever allocation fails; the files
// written are named as written.
TEST_F(OutOfMemory, ABatchRunNamesTheFilesItWrote)
{
    drive.host().setPrinters({"PDF"});
    ASSERT_TRUE(drive.host().setDefaultPrinter("PDF").made);
    drive.writeRecord("年末調整/個人名/103.txt", {"3", "\"ヤマダ\""});
    set("Form17.Text10", "H18");
    set("Form17.Text161", "1");
    set("Form17.Text162", "1");
    platform::press("Form17.Command36");
    platform::press("Form17.Command5");
    set("Form17.Text1", "1");
    set("Form17.Text3", "3");
    const std::filesystem::path folder = platform::pdfFolder();
    const std::size_t made = sweep(
        drive.host(), [&] { std::filesystem::remove_all(folder); }, click("Form17.Command10"),
        [&](bool failed, const std::vector<std::string>& events) {
            const std::string told = ::testing::PrintToString(events);
            EXPECT_TRUE(holdsBox(events)) << failed << told;
            std::size_t written = 0;
            if (std::filesystem::exists(folder))
                for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
                    ++written;
            if (written == 0) {
                EXPECT_FALSE(holdsText(events, "保存しました")) << told;
                return;
            }
            EXPECT_TRUE(holdsText(events, "PDF ファイル " + std::to_string(written) +
                                              " 件を次のフォルダに保存しました。\\n" +
                                              folder.string()))
                << told;
        },
        200, kAfterTheFile);
    EXPECT_GT(made, 10u);
}

// The script driver between commands as well as in them: a failed
// allocation is an error line (or, in a handler the event loop runs, the
// program's box), and the script goes on to its end, the program's end.
TEST_F(OutOfMemory, TheDriverGoesOnToTheEndOfItsScript)
{
    const std::string script = "set Form2.Text12 310,000\n"
                               "# a comment\n"
                               "get Form2.Text12\n"
                               "events\n"
                               "get Form2.Text10\n"
                               "press Form1.Command8\n";
    std::optional<std::istringstream> in;
    // Room for all it writes, so that only the driver's own allocations fail.
    std::optional<std::ostringstream> written;
    std::string out;
    int status = 0;
    // Once first, for the windows to be made: the sweep is over what a
    // script does in windows already there.
    std::istringstream first(script);
    std::ostringstream ignored;
    platform::runDriver(first, ignored, drive.host());
    const std::size_t made = sweep(
        drive.host(),
        [&] {
            in.emplace(script);
            written.emplace(std::string(4096, ' '));
            status = -1;
        },
        [&] {
            try {
                status = platform::runDriver(*in, *written, drive.host());
            } catch (...) {
                status = -2;
            }
        },
        [&](bool failed, const std::vector<std::string>& events) {
            EXPECT_NE(status, -2) << "the driver ended on an exception";
            out = written->str().substr(0, std::size_t(written->tellp()));
            if (!failed) {
                EXPECT_EQ(status, 0);
                EXPECT_EQ(out, "Form2.Text12=310,000\nForm2.Text10=H18\nbeep\nexit 0\n");
                return;
            }
            // The script ran to the program's end, or told at its end why not;
            // what failed on the way was told.
            EXPECT_TRUE(out.ends_with("exit 0\n") || out.find("error: ") != std::string::npos)
                << out;
            EXPECT_TRUE(status != 0 || holdsBox(events) || out.find("box ") != std::string::npos)
                << status << out << ::testing::PrintToString(events);
        },
        1000);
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
    const testing_support::ScopedHost<CupsHost> host;
    set("Form7.Text9", "H18");
    const std::size_t made = sweep(
        *host, [] {}, click("Form7.Command1"),
        [](bool, const std::vector<std::string>& events) {
            EXPECT_TRUE(holdsBox(events)) << ::testing::PrintToString(events);
        });
    EXPECT_GT(made, 10u);
}

} // namespace
