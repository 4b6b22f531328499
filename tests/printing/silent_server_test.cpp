// A print server that takes the connection and never answers (a hung server
// on the network), silent from the start or after it answered the lookup of
// the printers: every print action ends within the program's patience with
// the server's warning, prints nothing and writes no PDF file instead, and
// the windows' timers keep firing while it waits. A job cut short on its way
// to the server leaves nothing in the queue.
//
// The server is a relay of the test's own in front of nothing, or in front
// of a cupsd of the test's own for the cases that need real queues (those
// are skipped where that cupsd cannot run, as the printing test does).

#include "app/startup.h"
#include "platform/cups.h"
#include "platform/form.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "registry/form19.h"
#include "tests/printing/cupsserver.h"
#include "tests/support/tempdrive.h"

#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

using namespace cups_testing;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Names = std::vector<std::string>;

namespace
{

[[maybe_unused]] auto* const clientEnvironment =
    ::testing::AddGlobalTestEnvironment(new ClientEnvironment);

// The program waits 10 s in all; a loaded machine may take a little longer
// to notice. Less than most of it would mean the server was never silent.
constexpr auto kAtLeast = 9s;
constexpr auto kBound = 14s;

const std::string kServerWarning = "印刷できませんでした。\\n印刷サーバー（CUPS）が応答しません。";

// How long an action took, and how often a timer of the GUI thread fired
// meanwhile.
struct Timed {
    Clock::duration elapsed;
    int ticks = 0;
};

template <class Action> Timed timed(Action action)
{
    Timed t;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++t.ticks; });
    timer.start(50);
    const Clock::time_point start = Clock::now();
    action();
    t.elapsed = Clock::now() - start;
    return t;
}

// Bounded, and the windows were alive all the while.
void expectBoundedAndAlive(const Timed& t)
{
    const auto seconds = std::chrono::duration<double>(t.elapsed).count();
    EXPECT_GE(t.elapsed, kAtLeast) << seconds << " s";
    EXPECT_LT(t.elapsed, kBound) << seconds << " s";
    EXPECT_GE(t.ticks, std::chrono::duration_cast<std::chrono::milliseconds>(t.elapsed) / 50ms / 2)
        << "the GUI thread's timer fired " << t.ticks << " times in " << seconds << " s";
}

std::string box(const std::string& title, const std::string& text, const char* icon = "exclamation")
{
    return "box title=" + title + " text=" + text + " buttons=OK icon=" + icon + " reply=OK";
}

// Company 12 with employees 1, 2, 4 and 5, as the batch window's test has
// them; the program's windows over them, printing through the real
// program's printers.
class SilentServer : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(drive.lay(RAKUMORE_GOLDEN_DIR "/batch-print-company/seed.txt")) << "no seed";
        host = new CupsHost(settings());
        platform::setHost(std::unique_ptr<platform::Host>(host));
        app::registerAllForms();
        platform::form("Form1");
    }
    void TearDown() override
    {
        platform::unloadAllForms();
        unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    fs::path settings() const { return drive.root() / "rakumore.conf"; }
    std::vector<std::string> events() { return host->takeEvents(); }

    // The main window's employee 1 of company 12 and its print window.
    void openPrintWindow()
    {
        platform::setText("Form1.Text161", "12");
        platform::press("Form1.Command12");
        platform::setText("Form1.Text162", "1");
        platform::press("Form1.Command11");
        platform::press("Form1.Command6");
        events();
    }
    void openBatchWindow()
    {
        openPrintWindow();
        platform::press("Form7.Command2");
        events();
    }
    void expectNoPdf() const { EXPECT_FALSE(fs::exists(platform::pdfFolder())); }

    testing_support::TempDrive drive;
    CupsHost* host = nullptr;
};

// ---- a server silent from the start

class SilentFromTheStart : public SilentServer
{
  protected:
    void SetUp() override
    {
        SilentServer::SetUp();
        ASSERT_TRUE(relay.listening());
        relay.use();
    }
    ServerRelay relay{"", 0};
};

TEST_F(SilentFromTheStart, TheDefaultLookupEndsWithTheServersCause)
{
    platform::PrinterChoice choice;
    const Timed t = timed([&] { choice = host->qt.choosePrinter(); });
    expectBoundedAndAlive(t);
    EXPECT_EQ(choice.name, "");
    EXPECT_EQ(choice.failure, platform::serverNotAnswering());
}

TEST_F(SilentFromTheStart, ASheetOfThePrintWindowIsTheServersWarning)
{
    openPrintWindow();
    const Timed t = timed([] { platform::press("Form7.Command12"); });
    expectBoundedAndAlive(t);
    EXPECT_EQ(events(), Names{box("源泉徴収票の印刷", kServerWarning)});
    expectNoPdf();
}

TEST_F(SilentFromTheStart, ABatchRunEndsWithOneWarning)
{
    openBatchWindow();
    const Timed t = timed([] { platform::press("Form17.Command2"); });
    expectBoundedAndAlive(t);
    EXPECT_EQ(events(), Names{box("源泉徴収票", kServerWarning)});
    expectNoPdf();
}

TEST_F(SilentFromTheStart, ChoosingAQueueAsTheDefaultIsTheServersWarning)
{
    // Opened, the window could ask for no queue: it offers the PDF printer
    // and says why.
    auto& window = platform::formAs<registry::Form19>("Form19");
    EXPECT_EQ(window.List1.listCount(), 1);
    EXPECT_EQ(events(), Names{box("プリンタ変更", "印刷サーバー（CUPS）が応答しません。")});
    window.List1.addItem(QStringLiteral("flat"));
    window.List1.setListIndex(1);
    const Timed t = timed([] { platform::press("Form19.Command1"); });
    expectBoundedAndAlive(t);
    EXPECT_EQ(events(),
              Names{box("プリンタ変更", "「flat」を通常使うプリンタにできませんでした。\\n"
                                        "印刷サーバー（CUPS）が応答しません。")});
}

TEST_F(SilentFromTheStart, ThePdfPrinterChosenAsksNoServer)
{
    ASSERT_EQ(host->setDefaultPrinter("PDF"), (platform::DefaultPrinterChange{true, ""}));
    openPrintWindow();
    const Timed t = timed([] { platform::press("Form7.Command12"); });
    EXPECT_LT(t.elapsed, 3s);
    ASSERT_FALSE(fs::is_empty(platform::pdfFolder()));
    const fs::path file = fs::directory_iterator(platform::pdfFolder())->path();
    EXPECT_EQ(events(), Names{box("源泉徴収票の印刷",
                                  "PDF ファイルを次の場所に保存しました。\\n" + file.string(),
                                  "information")});
    EXPECT_EQ(relay.connections(), 0);
}

// ---- a server that answers the lookup, then keeps silent

class SilentAfterTheLookup : public SilentServer
{
  protected:
    void SetUp() override
    {
        if (const std::string why = missingPrerequisite(); !why.empty())
            GTEST_SKIP() << why;
        SilentServer::SetUp();
        ASSERT_EQ(server.start(), "");
        server.use();
        ASSERT_EQ(server.addQueue("flat", {}), "");
        ASSERT_EQ(run("lpoptions", {QStringLiteral("-d"), QStringLiteral("flat")}).exitCode, 0);
    }
    // From now on the program reaches the server through a relay that
    // passes on its first `answered` connections only.
    void goSilentAfter(int answered)
    {
        relay = std::make_unique<ServerRelay>(server.socket(), answered);
        ASSERT_TRUE(relay->listening());
        relay->use();
    }
    // The queue's jobs as the server itself tells them, past the relay.
    int jobsOnServer()
    {
        setenv("CUPS_SERVER", server.socket().c_str(), 1);
        cupsSetServer(nullptr);
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "flat", 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(n, jobs);
        if (relay)
            relay->use();
        return n;
    }

    CupsServer server;
    std::unique_ptr<ServerRelay> relay;
};

TEST_F(SilentAfterTheLookup, ThePageOriginEndsWithTheServersCause)
{
    goSilentAfter(1);
    platform::CupsSession session;
    ASSERT_TRUE(session.askQueues(false).answered);
    const Timed t = timed([&] { EXPECT_THROW(session.page("flat"), platform::PrinterLost); });
    expectBoundedAndAlive(t);
    // Nothing more is asked of a server that did not answer.
    const Timed again = timed([&] {
        EXPECT_THROW(session.submitPdf("flat", "源泉徴収票 12-1", "%PDF-1.4\n"),
                     platform::PrinterLost);
    });
    EXPECT_LT(again.elapsed, 1s);
    EXPECT_EQ(relay->connections(), 2);
}

TEST_F(SilentAfterTheLookup, TheSubmissionEndsWithTheServersCauseAndLeavesNoJob)
{
    goSilentAfter(1);
    platform::CupsSession session;
    ASSERT_EQ(session.askQueues(true).defaultQueue, "flat");
    ASSERT_NO_THROW(session.page("flat"));
    const Timed t = timed([&] {
        EXPECT_THROW(session.submitPdf("flat", "源泉徴収票 12-1", std::string(300000, 'x')),
                     platform::PrinterLost);
    });
    expectBoundedAndAlive(t);
    relay.reset();
    EXPECT_EQ(jobsOnServer(), 0);
}

TEST_F(SilentAfterTheLookup, ASheetOfThePrintWindowIsTheServersWarning)
{
    openPrintWindow();
    goSilentAfter(1);
    const Timed t = timed([] { platform::press("Form7.Command12"); });
    expectBoundedAndAlive(t);
    EXPECT_EQ(events(), Names{box("源泉徴収票の印刷", kServerWarning)});
    // The lookup and the job: the server was asked once for the printer.
    EXPECT_EQ(relay->connections(), 2);
    expectNoPdf();
}

TEST_F(SilentAfterTheLookup, ABatchRunStopsAtTheFirstSheetTheServerDoesNotTake)
{
    openBatchWindow();
    // The lookup and employee 1's sheet pass; employee 2's does not.
    goSilentAfter(2);
    const Timed t = timed([] { platform::press("Form17.Command2"); });
    expectBoundedAndAlive(t);
    EXPECT_EQ(events(),
              Names{box("源泉徴収票", kServerWarning + "\\n2 人目から後は印刷していません。")});
    EXPECT_EQ(relay->connections(), 3);
    expectNoPdf();
}

TEST_F(SilentAfterTheLookup, ChoosingAQueueAsTheDefaultIsTheServersWarning)
{
    goSilentAfter(1);
    auto& window = platform::formAs<registry::Form19>("Form19");
    ASSERT_EQ(window.List1.itemText(0), QStringLiteral("flat"));
    EXPECT_EQ(events(), Names{});
    window.List1.setListIndex(0);
    const Timed t = timed([] { platform::press("Form19.Command1"); });
    expectBoundedAndAlive(t);
    EXPECT_EQ(events(),
              Names{box("プリンタ変更", "「flat」を通常使うプリンタにできませんでした。\\n"
                                        "印刷サーバー（CUPS）が応答しません。")});
}

TEST_F(SilentAfterTheLookup, AJobCutShortOnItsWayLeavesNothingInTheQueue)
{
    goSilentAfter(100);
    relay->cutAfter(64 * 1024);
    platform::CupsSession session;
    EXPECT_THROW(session.submitPdf("flat", "源泉徴収票 12-1", std::string(2000000, 'x')),
                 platform::PrintError);
    relay.reset();
    // Neither a job waiting for its document nor a cancelled one.
    EXPECT_EQ(jobsOnServer(), 0);
}

} // namespace
