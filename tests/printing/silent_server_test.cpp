// A print server that takes the connection and never answers (a hung server
// on the network), silent from the start or after it answered the lookup of
// the printers: every print action ends within the program's patience with
// the server's warning, writes no PDF file instead, and the windows' timers
// keep firing while it waits. The lookups and the first sheet share the
// patience; each further sheet of a batch run has its own. A job cut short
// on its way to the server leaves nothing in the queue. A job whose whole
// document went out before the silence may be printed once the server wakes
// (a stopped cupsd does print it): the warning says the sheet may still
// print. A server whose name takes longer to look up than the program waits
// gets nothing once the name comes. A local scheduler that is stopped while
// it has queues is a server that does not answer, not a reason to write PDF
// files.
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
#include "tests/support/scopedhost.h"
#include "tests/support/scopedvariable.h"
#include "tests/support/tempdrive.h"
#include "tests/support/tempfolder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <vector>

using namespace cups_testing;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Names = std::vector<std::string>;

namespace
{

[[maybe_unused]] auto* const clientEnvironment =
    ::testing::AddGlobalTestEnvironment(new ClientEnvironment);

// The program waits 8.5 s in all for a print action, which tells the
// server's silence within 10 s of the press, however busy the machine. A
// session of a test's own waits less where the patience itself is not what
// the test is about; yet enough that its lookups, which a busy machine may
// stretch to 3 s, leave the request the case is about time to reach the
// server.
constexpr std::chrono::milliseconds kPatience = platform::kServerPatience;
constexpr std::chrono::milliseconds kShortPatience = 5s;
// The program's promise: the warning stands within this of the press (or
// of the start of a batch run's further sheet).
constexpr auto kPromised = 10s;

const std::string kServerWarning = "印刷できませんでした。\\n印刷サーバー（CUPS）が応答しません。";
// A sheet whose whole document the server had when it fell silent.
const std::string kMayPrintWarning =
    "印刷できたかどうか分かりません。\\n印刷サーバー（CUPS）が応答しません。\\n"
    "送った用紙は、サーバーが応答を再開すると印刷されることがあります。\\n"
    "もう一度印刷する前に、プリンタを確かめてください。";

// What a loaded machine may add to the patience before the program has
// noticed and told it.
constexpr auto kLate = 4s;
// The longest a timer of 50 ms may keep silent while the GUI thread runs its
// event loop, however busy the machine: beside six busy loops a core and
// builds it has kept silent for 2.2 s. A wait that held the GUI thread would
// keep it silent for all that is left of the patience, 4 s or more.
constexpr auto kStill = 3s;

// How long an action took, and when a timer of the GUI thread fired
// meanwhile.
struct Timed {
    Clock::time_point start, end;
    Clock::duration elapsed;
    std::vector<Clock::time_point> ticks;
};

template <class Action> Timed timed(Action action)
{
    Timed t;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { t.ticks.push_back(Clock::now()); });
    timer.start(50);
    t.start = Clock::now();
    action();
    t.end = Clock::now();
    t.elapsed = t.end - t.start;
    return t;
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Bounded by the patience, counted from when it began (`patienceFrom`: the
// action's start unless the test knows better), and the windows alive while
// the program waited for the server, from `waitFrom` on: the moment a worker
// of the program reached the silent server, or the server's name. Before
// that the GUI thread works (draws the sheet, hands the worker its
// document), and the windows stand still as during any work; a loaded
// machine stretches that work, and so does a test document of megabytes.
// A loaded machine may take a little longer to notice the deadline; less
// than most of the patience would mean the server was never silent. With
// the program's own patience the warning keeps its promise.
void expectBoundedAndAlive(const Timed& t, std::chrono::milliseconds patience,
                           Clock::time_point waitFrom,
                           std::optional<Clock::time_point> patienceFrom = {})
{
    // A moment nobody noted is the clock's zero: no worker of the action
    // reached the server (or its name), and nothing was waited for.
    const Clock::time_point never{};
    ASSERT_NE(waitFrom, never) << "no worker reached the server in " << seconds(t.elapsed)
                               << " s of the action";
    ASSERT_FALSE(patienceFrom == never)
        << "the moment the patience began never came in " << seconds(t.elapsed) << " s";
    ASSERT_GE(waitFrom, t.start) << "the server was last reached " << seconds(t.start - waitFrom)
                                 << " s before the action began";
    const Clock::duration waited = t.end - patienceFrom.value_or(t.start);
    EXPECT_GE(waited, patience * 9 / 10) << "waited " << seconds(waited) << " s";
    EXPECT_LT(waited, patience + kLate) << "waited " << seconds(waited) << " s";
    if (patience == kPatience) {
        EXPECT_LT(waited, kPromised) << "waited " << seconds(waited) << " s";
    }
    Clock::time_point last = waitFrom, stillFrom = waitFrom;
    Clock::duration still{};
    const auto note = [&](Clock::time_point tick) {
        if (tick - last > still) {
            still = tick - last;
            stillFrom = last;
        }
        last = tick;
    };
    for (const Clock::time_point tick : t.ticks)
        if (tick > last)
            note(tick);
    note(t.end);
    EXPECT_LT(still, kStill) << "waiting for the server from " << seconds(waitFrom - t.start)
                             << " s of " << seconds(t.elapsed)
                             << " s on, the GUI thread's timer stood still for " << seconds(still)
                             << " s from " << seconds(stillFrom - t.start) << " s";
}

std::string box(const std::string& title, const std::string& text, const char* icon = "exclamation")
{
    return "box title=" + title + " text=" + text + " buttons=OK icon=" + icon + " reply=OK";
}

// A TCP port on this machine that nothing listens on.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0;
    ::close(fd);
    return bound ? ntohs(addr.sin_port) : 0;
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
        app::registerAllForms();
        platform::form("Form1");
    }
    void TearDown() override { platform::unloadAllForms(); }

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
        letTheWindowsPaint();
    }
    void openBatchWindow()
    {
        openPrintWindow();
        platform::press("Form7.Command2");
        events();
        letTheWindowsPaint();
    }
    // The windows opened paint, as they do in the program's event loop
    // before the clerk presses anything; their first paint (the fonts
    // loaded, the glyphs drawn), a second or more on a busy machine, is then
    // no part of the wait that follows.
    static void letTheWindowsPaint()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    void expectNoPdf() const { EXPECT_FALSE(fs::exists(platform::pdfFolder())); }

    // The print server chosen, as it was before the test, once the
    // servers and relays of the test have gone.
    const ServerChoiceKept serverChoice;
    // The default a case chooses (lpoptions writes it to the home) is not
    // the next case's, when the cases run in one process.
    const ClientFolders clientFolders;
    testing_support::TempDrive drive;
    const testing_support::ScopedHost<CupsHost> host{settings()};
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
    expectBoundedAndAlive(t, kPatience, relay.lastTaken());
    EXPECT_EQ(choice.name, "");
    EXPECT_EQ(choice.failure, platform::serverNotAnswering());
}

TEST_F(SilentFromTheStart, ASheetOfThePrintWindowIsTheServersWarning)
{
    openPrintWindow();
    const Timed t = timed([] { platform::press("Form7.Command12"); });
    expectBoundedAndAlive(t, kPatience, relay.lastTaken());
    EXPECT_EQ(events(), Names{box("源泉徴収票の印刷", kServerWarning)});
    expectNoPdf();
}

TEST_F(SilentFromTheStart, ABatchRunEndsWithOneWarning)
{
    openBatchWindow();
    const Timed t = timed([] { platform::press("Form17.Command2"); });
    expectBoundedAndAlive(t, kPatience, relay.lastTaken());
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
    // lpoptions is what reaches the server.
    expectBoundedAndAlive(t, kPatience, relay.lastTaken());
    EXPECT_EQ(events(),
              Names{box("プリンタ変更", "「flat」を通常使うプリンタにできませんでした。\\n"
                                        "印刷サーバー（CUPS）が応答しません。")});
}

TEST_F(SilentFromTheStart, ThePdfPrinterChosenAsksNoServer)
{
    ASSERT_EQ(host->setDefaultPrinter("PDF"), (platform::DefaultPrinterChange{true, ""}));
    openPrintWindow();
    const Timed t = timed([] { platform::press("Form7.Command12"); });
    // Drawn and written, on a busy machine too, well within the patience
    // it would have waited for a server.
    EXPECT_LT(t.elapsed, kPatience / 2);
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
    void TearDown() override
    {
        // A server stopped by a failed case must go on, or the relay could
        // wait for it forever.
        server.resume();
        relay.reset();
        SilentServer::TearDown();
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
    // The states of the queue's jobs titled `title` (any, when empty) once
    // the server, awake again, has read what it was sent: when `expected`
    // jobs are there (and done with, when `done`). When none is expected,
    // asked once: the caller has seen to it that nothing more can come (the
    // relay is gone with its connections, the worker has ended). Asked past
    // the relay, which must be gone.
    std::vector<ipp_jstate_t> jobsOnceAwake(std::size_t expected, const std::string& title = {},
                                            bool done = true)
    {
        setenv("CUPS_SERVER", server.socket().c_str(), 1);
        cupsSetServer(nullptr);
        QElapsedTimer clock;
        clock.start();
        std::vector<ipp_jstate_t> states;
        for (;;) {
            states.clear();
            bool finished = true;
            cups_job_t* jobs = nullptr;
            const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "flat", 0, CUPS_WHICHJOBS_ALL);
            for (int i = 0; i < n; ++i) {
                if (!title.empty() && title != jobs[i].title)
                    continue;
                states.push_back(jobs[i].state);
                finished = finished && (!done || jobs[i].state >= IPP_JSTATE_CANCELED);
            }
            cupsFreeJobs(n, jobs);
            const bool seen = expected == 0 || (states.size() == expected && finished);
            if (seen || clock.elapsed() > 60000)
                return states;
            QThread::msleep(100);
        }
    }

    CupsServer server;
    std::unique_ptr<ServerRelay> relay;
};

TEST_F(SilentAfterTheLookup, ThePageOriginEndsWithTheServersCause)
{
    goSilentAfter(1);
    platform::CupsSession session(kShortPatience);
    // The lookup starts the patience that the page's question shares.
    const Clock::time_point began = Clock::now();
    ASSERT_TRUE(session.askQueues(false).answered);
    const Timed t = timed([&] { EXPECT_THROW(session.page("flat"), platform::PrinterLost); });
    expectBoundedAndAlive(t, kShortPatience, relay->lastTaken(), began);
    // Nothing more is asked of a server that did not answer: told at once,
    // not after a patience, and no connection.
    const int connections = relay->connections();
    const Timed again = timed([&] {
        EXPECT_THROW(session.submitPdf("flat", "源泉徴収票 12-1", "%PDF-1.4\n"),
                     platform::PrinterLost);
    });
    EXPECT_LT(again.elapsed, kShortPatience / 2);
    EXPECT_EQ(relay->connections(), connections);
}

TEST_F(SilentAfterTheLookup, TheSubmissionEndsWithTheServersCauseAndLeavesNoJob)
{
    goSilentAfter(1);
    // More than the silent connection's buffers take: the document never
    // goes out whole.
    const std::string document(4000000, 'x');
    platform::CupsSession session(kShortPatience);
    // The lookups start the patience that the first sheet shares.
    const Clock::time_point began = Clock::now();
    ASSERT_EQ(session.askQueues(true).defaultQueue, "flat");
    ASSERT_NO_THROW(session.page("flat"));
    const Timed t = timed([&] {
        try {
            session.submitPdf("flat", "源泉徴収票 12-1", document);
            ADD_FAILURE() << "a job for a silent server";
        } catch (const platform::JobMayPrint& e) {
            ADD_FAILURE() << "the server never had the job, yet: " << e.what();
        } catch (const platform::PrinterLost& e) {
            EXPECT_EQ(e.what(), platform::serverNotAnswering());
        }
    });
    expectBoundedAndAlive(t, kShortPatience, relay->lastTaken(), began);
    relay.reset();
    EXPECT_EQ(jobsOnServer(), 0);
}

TEST_F(SilentAfterTheLookup, ASheetOfThePrintWindowIsTheServersWarning)
{
    openPrintWindow();
    goSilentAfter(1);
    const Timed t = timed([] { platform::press("Form7.Command12"); });
    expectBoundedAndAlive(t, kPatience, relay->lastTaken());
    // The sheet's document, taken in whole by the silent connection, may
    // be read and printed once the server wakes.
    EXPECT_EQ(events(), Names{box("源泉徴収票の印刷", kMayPrintWarning)});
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
    // Employee 2's sheet has a patience of its own, from a moment before it
    // reached the server.
    expectBoundedAndAlive(t, kPatience, relay->lastTaken(), relay->lastTaken());
    // Employee 2's sheet went out whole to the silent connection: it may
    // still print.
    EXPECT_EQ(events(),
              Names{box("源泉徴収票", kMayPrintWarning + "\\n2 人目の後は印刷していません。")});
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
    expectBoundedAndAlive(t, kPatience, relay->lastTaken());
    EXPECT_EQ(events(),
              Names{box("プリンタ変更", "「flat」を通常使うプリンタにできませんでした。\\n"
                                        "印刷サーバー（CUPS）が応答しません。")});
}

// ---- one patience for the lookups and the first sheet

// A lookup answered late leaves the first sheet only what is left of the
// patience; a further sheet of a batch run has a patience of its own, however
// long the lookup took.
TEST_F(SilentAfterTheLookup, TheLookupsAndTheFirstSheetShareThePatienceAndEachFurtherSheetHasItsOwn)
{
    // The lookup's answers come 4 s late, which leaves the lookup and the
    // first sheet 5 s of the 9 s (a busy machine may take 4 s of it); a
    // sheet that had 9 s of its own would end 13 s after the lookup began.
    constexpr auto kSessionPatience = 9s;
    constexpr auto kLookupLate = 4s;
    const struct {
        const char* what;
        int sheets; // the last of them meets the silence
    } cases[] = {
        {"the first sheet", 1},
        {"the second sheet of a run", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The lookup and the sheets before the last pass.
        goSilentAfter(c.sheets);
        relay->delayAnswers(kLookupLate);
        platform::CupsSession session(kSessionPatience);
        const Timed lookup = timed([&] {
            const platform::CupsAnswer queues = session.askQueues(true);
            ASSERT_EQ(queues.defaultQueue, "flat") << queues.failure;
        });
        EXPECT_GE(lookup.elapsed, kLookupLate);
        for (int sheet = 1; sheet < c.sheets; ++sheet)
            ASSERT_NO_THROW(session.submitPdf("flat", "源泉徴収票 12-1", "%PDF-1.4\n"));
        const Timed last = timed([&] {
            EXPECT_THROW(session.submitPdf("flat", "源泉徴収票 12-2", "%PDF-1.4\n"),
                         platform::PrinterLost);
        });
        if (c.sheets == 1) {
            // What the lookup left of the 5 s, and what a busy machine adds:
            // well short of the 8 s.
            expectBoundedAndAlive(last, kSessionPatience, relay->lastTaken(), lookup.start);
            EXPECT_LT(last.end - lookup.start, kSessionPatience + kLookupLate - 500ms)
                << seconds(last.end - lookup.start) << " s";
        } else {
            expectBoundedAndAlive(last, kSessionPatience, relay->lastTaken());
        }
        relay.reset();
    }
}

// A lookup answered late (3 s before the patience ends, which leaves the
// sheet time to be drawn on a busy machine), then a server that keeps
// silent; the warning comes at the patience's end, not a patience after the
// lookup's answer.
TEST_F(SilentAfterTheLookup, ASheetAfterALookupAnsweredLateWaitsOnlyForTheRestOfThePatience)
{
    openPrintWindow();
    goSilentAfter(1);
    relay->delayAnswers(kPatience - 3s);
    const Timed t = timed([] { platform::press("Form7.Command12"); });
    // Within the patience and what a busy machine adds, well short of 14 s.
    expectBoundedAndAlive(t, kPatience, relay->lastTaken());
    EXPECT_EQ(events(), Names{box("源泉徴収票の印刷", kMayPrintWarning)});
    EXPECT_EQ(relay->connections(), 2);
    expectNoPdf();
}

// ---- a server that stops as a job arrives

TEST_F(SilentAfterTheLookup, AServerStoppedWithTheWholeJobMayStillPrintItAndOneStoppedBeforeCannot)
{
    const struct {
        const char* title;
        std::size_t size;   // the document's, in bytes
        std::size_t stopAt; // the request's byte the server stops before; 0: its last
        bool mayPrint;
    } cases[] = {
        {"the whole document", 300000, 0, true},
        // Large enough that the connection's buffers cannot take the rest.
        {"a quarter of the document", 4000000, 1000000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        goSilentAfter(100);
        const std::string document(c.size, 'x');
        platform::CupsSession session(kShortPatience);
        const Clock::time_point began = Clock::now();
        ASSERT_NO_THROW(session.page("flat"));
        // Shared with the relay's thread, which may outlive a failed case.
        const auto stopped = std::make_shared<std::atomic<bool>>(false);
        relay->beforeByte(c.stopAt, [this, stopped] { *stopped = server.pause(); });
        std::optional<std::string> warning;
        bool mayPrint = false;
        const Timed t = timed([&] {
            try {
                session.submitPdf("flat", c.title, document);
            } catch (const platform::JobMayPrint& e) {
                mayPrint = true;
                warning = e.what();
            } catch (const platform::PrinterLost& e) {
                warning = e.what();
            }
        });
        server.resume();
        EXPECT_TRUE(*stopped) << "the server did not stand still at the request's byte";
        expectBoundedAndAlive(t, kShortPatience, relay->lastTaken(), began);
        ASSERT_TRUE(warning) << "the stopped server gave a job id";
        EXPECT_EQ(mayPrint, c.mayPrint);
        EXPECT_EQ(*warning,
                  c.mayPrint ? platform::jobMayStillPrint() : platform::serverNotAnswering());
        relay.reset();
        // Awake, the server makes the job it had whole (a document that no
        // filter can print, here), and none of a request cut short.
        EXPECT_EQ(jobsOnceAwake(c.mayPrint ? 1 : 0, c.title, false).size(), c.mayPrint ? 1u : 0u);
    }
}

TEST_F(SilentAfterTheLookup, ASheetTheServerHadWholeIsWarnedAsOneThatMayPrintAndPrintsOnWaking)
{
    openPrintWindow();
    goSilentAfter(100);
    const auto stopped = std::make_shared<std::atomic<bool>>(false);
    relay->beforeByte(0, [this, stopped] { *stopped = server.pause(); });
    const Timed t = timed([] { platform::press("Form7.Command12"); });
    server.resume();
    EXPECT_TRUE(*stopped) << "the server did not stand still at the sheet's last byte";
    expectBoundedAndAlive(t, kPatience, relay->lastTaken());
    EXPECT_EQ(events(), Names{box("源泉徴収票の印刷", kMayPrintWarning)});
    relay.reset();
    // Printed again now, the sheet would come out twice.
    const auto jobs = jobsOnceAwake(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs.front(), IPP_JSTATE_COMPLETED) << server.log();
    EXPECT_FALSE(fs::is_empty(server.outputOf("flat")));
    expectNoPdf();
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

// ---- a server whose name takes long to look up

// The print server's name, looked up as slowly as a test wants, without a
// name server: in a mount namespace of this thread's own (and of the threads
// it starts: the program's workers), /etc/hosts is a file of the test's own
// that names "localhost." (libcups answers the plain "localhost" itself, and
// the scheduler takes no other name on the loopback), and hosts are looked up
// in that file alone. While the test holds a lease on the file, opening it
// waits, as a lookup waits for a name server that does not answer.
class SlowHostName
{
  public:
    static constexpr const char* kName = "localhost.";

    SlowHostName()
    {
        if (geteuid() != 0) {
            why_ = "a mount namespace of the test's own needs root";
            return;
        }
        if (fs::exists("/var/run/nscd/socket") || fs::exists("/run/nscd/socket")) {
            why_ = "nscd answers the lookups, not /etc/hosts";
            return;
        }
        // A lease is broken by force after this long.
        const std::string breakTime = slurp("/proc/sys/fs/lease-break-time");
        if (breakTime.empty() || std::stoi(breakTime) < 30) {
            why_ = "/proc/sys/fs/lease-break-time is under 30 s";
            return;
        }
        write(folder_.path() / "hosts", std::string("127.0.0.1 ") + kName + "\n");
        write(folder_.path() / "nsswitch.conf", "hosts: files\n");
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = std::string("no mount namespace: ") + std::strerror(errno);
            return;
        }
        for (const char* file : {"hosts", "nsswitch.conf"}) {
            const std::string target = std::string("/etc/") + file;
            if (::mount((folder_.path() / file).c_str(), target.c_str(), nullptr, MS_BIND,
                        nullptr) != 0) {
                why_ = "cannot bind " + target + ": " + std::strerror(errno);
                return;
            }
            bound_.push_back(target);
        }
    }
    ~SlowHostName()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (holder_.joinable())
            holder_.join();
        for (const std::string& target : bound_)
            ::umount2(target.c_str(), MNT_DETACH);
        if (ignoring_)
            std::signal(SIGIO, previous_);
    }
    SlowHostName(const SlowHostName&) = delete;
    SlowHostName& operator=(const SlowHostName&) = delete;

    // Why the name cannot be made slow here; empty when it can.
    const std::string& unavailable() const { return why_; }

    // From now on a lookup of the name waits until `hold` has passed.
    void holdFor(std::chrono::milliseconds hold)
    {
        // The lease's holder is told of a lookup that waits by SIGIO, which
        // would end the test: it notes when the first lookup began to wait.
        askedAt_ = 0;
        previous_ = std::signal(SIGIO, noteAsked);
        ignoring_ = true;
        const int fd = ::open((folder_.path() / "hosts").c_str(), O_RDWR);
        if (fd < 0 || ::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) {
            ADD_FAILURE() << "no lease on the hosts file: " << std::strerror(errno);
            return;
        }
        releaseAt_ = Clock::now() + hold;
        holder_ = std::thread([this, fd] {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_until(lock, releaseAt_, [this] { return stop_; });
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
            ::close(fd);
        });
    }
    // When the first lookup began to wait for the name, once holdFor() was
    // called; the epoch when none has.
    Clock::time_point askedAt() const { return Clock::time_point(Clock::duration(askedAt_)); }

  private:
    testing_support::TempFolder folder_{"rakumore-slow-name"};
    std::string why_;
    std::vector<std::string> bound_;
    std::thread holder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    Clock::time_point releaseAt_{};
    bool ignoring_ = false;
    void (*previous_)(int) = SIG_DFL;
    static inline std::atomic<Clock::rep> askedAt_{0};

    static void noteAsked(int)
    {
        Clock::rep none = 0;
        askedAt_.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
    }
};

// Company 12's print windows, the test's cupsd with its queue "flat" as the
// clerk's default, and a relay before it on the loopback that the program
// reaches by a name that takes 12 s to look up once the test says so.
class SlowServerName : public SilentAfterTheLookup
{
  protected:
    static constexpr auto kNameTakes = 12s;

    void SetUp() override
    {
        SilentAfterTheLookup::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!name.unavailable().empty())
            GTEST_SKIP() << name.unavailable();
        relay =
            std::make_unique<ServerRelay>(server.socket(), 100, ServerRelay::Where::LoopbackPort);
        ASSERT_TRUE(relay->listening());
        relay->use(SlowHostName::kName);
    }
    // The threads of this process that wait for the name: the program's
    // workers whose lookup has begun.
    static std::vector<fs::path> waitingForTheName()
    {
        std::vector<fs::path> waiting;
        for (const auto& task : fs::directory_iterator("/proc/self/task"))
            if (slurp(task.path() / "wchan") == "__break_lease")
                waiting.push_back(task.path());
        return waiting;
    }
    // What the relay took once the workers that waited for the name (as the
    // action ended) have ended: a worker that would connect and send once
    // its name came has done so by then.
    int connectionsOnceTheyEnded(const std::vector<fs::path>& waiting) const
    {
        QElapsedTimer clock;
        clock.start();
        for (const fs::path& worker : waiting) {
            while (fs::exists(worker) && clock.elapsed() < 60000)
                QThread::msleep(20);
            EXPECT_FALSE(fs::exists(worker)) << "a worker still waits a minute on";
        }
        return relay->connections();
    }

    SlowHostName name;
};

TEST_F(SlowServerName, ASheetTheWindowGaveUpOnIsNeverSent)
{
    openPrintWindow();
    // The lookups find the name at once; the sheet's connection waits.
    host->afterChoosing = [this] { name.holdFor(kNameTakes); };
    const Timed t = timed([] { platform::press("Form7.Command12"); });
    const auto waiting = waitingForTheName();
    expectBoundedAndAlive(t, kPatience, name.askedAt());
    EXPECT_EQ(events(), Names{box("源泉徴収票の印刷", kServerWarning)});
    // The lookup's connection only: the worker, given its name at 12 s,
    // connects nowhere and sends nothing.
    EXPECT_EQ(connectionsOnceTheyEnded(waiting), 1);
    relay.reset();
    EXPECT_TRUE(jobsOnceAwake(0).empty());
    expectNoPdf();
}

TEST_F(SlowServerName, ABatchRunStopsAtTheSheetWhoseConnectionWaitedAndItIsNeverSent)
{
    openBatchWindow();
    // Employee 1's sheet goes; the name is slow from then on.
    relay->beforeByte(0, [this] { name.holdFor(kNameTakes); });
    const Timed t = timed([] { platform::press("Form17.Command2"); });
    const auto waiting = waitingForTheName();
    // Employee 2's sheet has a patience of its own, from a moment before its
    // worker asked for the name.
    expectBoundedAndAlive(t, kPatience, name.askedAt(), name.askedAt());
    EXPECT_EQ(events(),
              Names{box("源泉徴収票", kServerWarning + "\\n2 人目から後は印刷していません。")});
    EXPECT_EQ(connectionsOnceTheyEnded(waiting), 2);
    relay.reset();
    EXPECT_EQ(jobsOnceAwake(1).size(), 1u);
    expectNoPdf();
}

// ---- a local scheduler that is stopped

TEST_F(SilentServer, AStoppedLocalSchedulerThatHasQueuesIsTheServersWarning)
{
    if (fs::exists("/run/cups/cups.sock"))
        GTEST_SKIP() << "a scheduler's socket is at /run/cups/cups.sock: libcups would reach it, "
                        "and this case needs the local scheduler stopped";
    // Without a socket libcups looks for the scheduler on localhost: nothing
    // listens at the port it is given.
    const testing_support::ScopedVariable port("IPP_PORT", std::to_string(freePort()));
    const struct {
        const char* what;
        bool printersConf;
    } cases[] = {
        {"printers.conf in the server's folder: queues of a stopped scheduler", true},
        {"nothing of CUPS set up: the PDF printer", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = drive.root() / (c.printersConf ? "cups-with" : "cups-without");
        fs::create_directories(root);
        if (c.printersConf) {
            // The scheduler's own file, unreadable to users: only its being
            // there may count.
            std::ofstream(root / "printers.conf") << "<DefaultPrinter laser>\n</Printer>\n";
            fs::permissions(root / "printers.conf", fs::perms::owner_read | fs::perms::owner_write);
        }
        const testing_support::ScopedVariable serverRoot("CUPS_SERVERROOT", root.string());
        openPrintWindow();
        const Timed t = timed([] { platform::press("Form7.Command12"); });
        // A refused connection is told at once: the sheet drawn, on a busy
        // machine too, well within the patience it would have waited.
        EXPECT_LT(t.elapsed, kPatience * 7 / 10);
        const Names told = events();
        if (c.printersConf) {
            EXPECT_EQ(told, Names{box("源泉徴収票の印刷", kServerWarning)});
            expectNoPdf();
        } else {
            for (const std::string& e : told)
                EXPECT_EQ(e.find("CUPS"), std::string::npos) << e;
            EXPECT_FALSE(fs::is_empty(platform::pdfFolder()));
        }
    }
}

} // namespace
