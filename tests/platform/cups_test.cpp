// Which printer the sheets go to by default, from what CUPS answered: the
// PDF printer only when there is no CUPS to print to or the operator chose
// it; no printer (the error message) when the default is missing or the
// server does not answer. How a print server's answer is told, against
// servers of the test's own: "does not answer" only when nothing came back,
// any other refusal in the server's words, a request for a password as such
// when the server offers a way to give one, with no prompt; a job goes once
// more when libcups can say who sends it; an answer that comes while the
// document is still going out is used; a job whose document went out whole
// is told alike however late the worker looks for the answer. And the
// hand-off between a worker that starts sending and a window that gives up
// on it.

#include "platform/cups.h"
#include "platform/cupslink.h"
#include "platform/jobhandoff.h"
#include "platform/printer.h"
#include "tests/support/scopedvariable.h"
#include "tests/support/serverlistener.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cups/cups.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::CupsAnswer;

TEST(DefaultPrinterFrom, FollowsWhatCupsAnswered)
{
    const std::string kSilent = platform::serverNotAnswering();
    const std::string kRefused =
        "印刷サーバー（CUPS）がプリンタの問い合わせを断りました。（Forbidden）";
    const struct {
        const char* what;
        CupsAnswer answer;
        bool pdfChosen;
        const char* printer;
    } cases[] = {
        {"no server set up", {false, false, {}, "", ""}, false, "PDF"},
        {"a server without queues", {true, true, {}, "", ""}, false, "PDF"},
        {"the default queue", {true, true, {"laser", "inkjet"}, "inkjet", ""}, false, "inkjet"},
        {"queues but no default", {true, true, {"laser"}, "", ""}, false, ""},
        {"a default that is not among the queues", {true, true, {"laser"}, "gone", ""}, false, ""},
        {"a server that does not answer", {true, false, {}, "", kSilent}, false, ""},
        {"a server that refuses the lookup", {true, false, {}, "", kRefused}, false, ""},
        {"PDF chosen, the server silent", {true, false, {}, "", kSilent}, true, "PDF"},
        {"PDF chosen over the default queue", {true, true, {"laser"}, "laser", ""}, true, "PDF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::defaultPrinterFrom(c.answer, c.pdfChosen), c.printer) << c.what;
}

TEST(OfferedPrinters, PdfIsOfferedOnceAndLast)
{
    using V = std::vector<std::string>;
    const struct {
        V queues, offered;
    } cases[] = {
        {{}, {"PDF"}},
        {{"laser", "inkjet"}, {"laser", "inkjet", "PDF"}},
        // cups-pdf installed on a desktop makes a queue of that name: the
        // name stands for the program's own PDF printer, listed once.
        {{"PDF", "laser"}, {"laser", "PDF"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::offeredPrinters(c.queues), c.offered);
}

namespace
{

// The worker starting to send a job and the window giving up on it, at one
// instant from two threads, round after round: exactly one of them wins, and
// what the window reads says which. Raced are the first request against the
// window's deadline, and the request going once more (after the server asked
// who sends it) against the window's last moment. A worker given up on sends
// nothing.
struct HandOffRace {
    int rounds = 0;
    int sent = 0;      // the rounds the worker won
    int together = 0;  // the rounds both sides set out at once, neither asleep
    std::string fault; // the first round that went wrong, and how
};

// Waits until `count` reaches `target`: a short spin while the other thread
// is on its way, then asleep, so that a thread whose partner the machine has
// not scheduled yet gives its processor up instead of spinning out its time
// slice, which on a busy machine would make each round cost a time slice or
// two. True when it slept.
bool awaitAtLeast(const std::atomic<int>& count, int target)
{
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    for (int spin = 1; count.load() < target; ++spin) {
        if (spin % 64 == 0 && std::chrono::steady_clock::now() >= spinUntil) {
            for (int now = count.load(); now < target; now = count.load())
                count.wait(now);
            return true;
        }
    }
    return false;
}

void arrive(std::atomic<int>& count)
{
    ++count;
    count.notify_all();
}

// Spins a while, to set out a little later than the other side.
void lag(int spins)
{
    std::atomic<int> i{0};
    while (i.fetch_add(1, std::memory_order_relaxed) < spins) {
    }
}

// Races the hand-off's two sides round after round, on one worker thread
// that meets the test's thread at the start of each round, until `enough`
// says so, given the race so far and the time it took.
template <class HandOff, class Enough> HandOffRace raceHandOffs(Enough enough)
{
    using platform::Delivery;
    std::optional<HandOff> handOff; // the round's, made anew each round
    bool started = false;           // what the worker saw
    bool workerSlept = false;       // ...and whether it slept as they met
    std::atomic<int> arrivals{0};   // four a round, two of each side
    std::atomic<int> finished{0};   // the rounds the worker is done with
    std::atomic<bool> quit{false};
    // Each side sets out a little later than the other in turn, so that the
    // rounds sweep over the instant where both meet.
    const auto offset = [](int round) { return round % 97 - 48; };
    const auto again = [](int round) { return round % 2 == 1; };
    // Twice a round: the first meeting may find one side asleep, the second
    // sets out together both sides awake.
    const auto meet = [&](int round, int time) {
        arrive(arrivals);
        return awaitAtLeast(arrivals, 4 * round + 2 * time);
    };
    std::thread worker([&] {
        for (int round = 0;; ++round) {
            meet(round, 1);
            if (quit)
                return;
            workerSlept = meet(round, 2);
            lag(std::max(offset(round), 0));
            if (again(round))
                handOff->reached(Delivery::None);
            started = handOff->startSending();
            arrive(finished);
        }
    });
    HandOffRace race;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0;; ++round) {
        if (enough(race, std::chrono::steady_clock::now() - start)) {
            quit = true;
            arrive(arrivals);
            break;
        }
        handOff.emplace();
        if (again(round)) {
            handOff->startSending();
            handOff->reached(Delivery::Whole);
            handOff->reached(Delivery::Answered);
        }
        meet(round, 1);
        const bool slept = meet(round, 2);
        lag(std::max(-offset(round), 0));
        // The window's verdict: nothing went out, or the server may hold it.
        const bool nothingSent =
            again(round) ? handOff->stop() != Delivery::Sending : handOff->giveUpUnlessSending();
        awaitAtLeast(finished, round + 1);
        ++race.rounds;
        race.sent += started;
        race.together += !slept && !workerSlept;
        if (!race.fault.empty())
            continue;
        const std::string at = "round " + std::to_string(round) + ": ";
        if (started == nothingSent)
            race.fault = at + (started ? "the worker sent what the window gave up on"
                                       : "neither the worker sent nor the window gave up");
        else if (started && handOff->stop() != Delivery::Sending)
            race.fault = at + "the worker sent, the window read otherwise";
        // Stopped, the worker starts nothing more.
        handOff->reached(Delivery::None);
        if (race.fault.empty() && handOff->startSending())
            race.fault = at + "a stopped hand-off started sending";
    }
    worker.join();
    return race;
}

// The hand-off as it would be written with a look and then a store: both
// sides can see "nothing sent" before either marks it. The race above must
// catch it.
class CheckThenActHandOff
{
  public:
    using Delivery = platform::Delivery;

    bool startSending()
    {
        if (state_.load() != bits(Delivery::None))
            return false;
        state_.store(bits(Delivery::Sending));
        return true;
    }
    void reached(Delivery d)
    {
        const std::uint8_t now = state_.load();
        if (d == Delivery::None && (now & kStopped))
            return;
        state_.store(std::uint8_t(bits(d) | (now & kStopped)));
    }
    bool giveUpUnlessSending()
    {
        if (state_.load() != bits(Delivery::None))
            return false;
        state_.store(std::uint8_t(bits(Delivery::None) | kStopped));
        return true;
    }
    Delivery stop()
    {
        const std::uint8_t now = state_.load();
        state_.store(std::uint8_t(now | kStopped));
        return Delivery(now & ~kStopped);
    }

  private:
    static constexpr std::uint8_t kStopped = 0x80;
    static constexpr std::uint8_t bits(Delivery d) { return static_cast<std::uint8_t>(d); }

    std::atomic<std::uint8_t> state_{bits(Delivery::None)};
};

} // namespace

TEST(JobHandOff, EitherTheWorkerSendsOrTheWindowGaveUpNeverBoth)
{
    // 20000 rounds or 3 s, whichever ends first; on a machine so busy that
    // one side won every round so far, on until the other has won one too.
    const HandOffRace race = raceHandOffs<platform::JobHandOff>(
        [](const HandOffRace& r, std::chrono::steady_clock::duration took) {
            const bool bothWon = r.sent > 0 && r.sent < r.rounds;
            return took > std::chrono::seconds(60) ||
                   ((r.rounds >= 20000 || took > std::chrono::seconds(3)) && bothWon);
        });
    EXPECT_EQ(race.fault, "");
    // Both won rounds: the instant where they meet was crossed.
    EXPECT_GT(race.sent, 0) << race.rounds << " rounds";
    EXPECT_LT(race.sent, race.rounds);
}

TEST(JobHandOff, TheRaceCatchesAHandOffThatLooksBeforeItMarks)
{
    // It takes a few dozen rounds where both sides set out at once; a
    // machine too busy to run both sides at once for a minute gives too few
    // of them to tell.
    constexpr int kTogether = 20000;
    const HandOffRace race = raceHandOffs<CheckThenActHandOff>(
        [](const HandOffRace& r, std::chrono::steady_clock::duration took) {
            return !r.fault.empty() || r.together >= kTogether || took > std::chrono::seconds(60);
        });
    if (race.fault.empty() && race.together < kTogether)
        GTEST_SKIP() << "the machine ran both sides at once in " << race.together << " rounds of "
                     << race.rounds << " only";
    EXPECT_NE(race.fault, "") << race.rounds << " rounds passed";
}

// The worker's own waits on the server (for a write to go out, for an
// answer) go on past the deadline only while its request is on its way, and
// no further than the window waits for it.
TEST(CupsWait, GoesOnPastTheDeadlineOnlyForARequestOnItsWay)
{
    using namespace std::chrono_literals;
    using platform::Delivery;
    const struct {
        const char* what;
        std::vector<Delivery> reached; // after the request started going out
        bool stopped;                  // the window stopped waiting
        std::chrono::milliseconds at;  // from the deadline
        bool goesOn;
    } cases[] = {
        {"nothing sent, before the deadline", {}, false, -1ms, true},
        {"nothing sent, at the deadline", {}, false, 0ms, false},
        {"on its way, just past the deadline", {Delivery::Sending}, false, 1ms, true},
        {"on its way, at the window's last moment", {Delivery::Sending}, false, 199ms, true},
        {"on its way, past the window's last moment", {Delivery::Sending}, false, 200ms, false},
        {"out whole, its answer awaited", {Delivery::Sending, Delivery::Whole}, false, 100ms, true},
        {"on its way, the window stopped waiting", {Delivery::Sending}, true, -1ms, false},
        {"nothing sent, the window stopped waiting", {}, true, -1ms, false},
    };
    const auto deadline = platform::Clock::now();
    for (const auto& c : cases) {
        platform::JobHandOff handOff;
        for (const Delivery d : c.reached)
            d == Delivery::Sending ? void(handOff.startSending()) : handOff.reached(d);
        if (c.stopped)
            handOff.stop();
        EXPECT_EQ(platform::cups::goOnWaiting(handOff, deadline, deadline + c.at), c.goesOn)
            << c.what;
    }
}

TEST(CupsSession, AChosenDefaultPrinterMeansAServerIsExpected)
{
    // A printer named as the user's default: with its server down (its
    // socket gone), the sheets must not quietly become PDF files.
    const testing_support::TempFolder home("rakumore-cups-home");
    std::filesystem::create_directories(home.path() / ".cups");
    std::ofstream(home.path() / ".cups" / "lpoptions") << "Default laser\n";
    const testing_support::ScopedVariable homeVariable("HOME", home.path().string());
    const testing_support::ScopedVariable root("CUPS_SERVERROOT", home.path().string());
    const testing_support::ScopedVariable lpdest("LPDEST", std::nullopt);
    const testing_support::ScopedVariable printer("PRINTER", std::nullopt);
    {
        // Nobody listens here: asked, the server does not answer, at once.
        const testing_support::ScopedVariable server("CUPS_SERVER",
                                                     (home.path() / "no.sock").string());
        platform::CupsSession refused;
        const CupsAnswer named = refused.askQueues(true);
        EXPECT_TRUE(named.configured);
        EXPECT_FALSE(named.answered);
        EXPECT_EQ(named.failure, platform::serverNotAnswering());
        EXPECT_TRUE(refused.lost());
        // Nothing more is asked of a server that did not answer.
        EXPECT_THROW(refused.page("laser"), platform::PrinterLost);
        EXPECT_THROW(refused.submitPdf("laser", "t", "%PDF-1.4\n"), platform::PrinterLost);
        EXPECT_EQ(platform::defaultPrinterFrom(named, false), "");
    }
    const testing_support::ScopedVariable server("CUPS_SERVER", std::nullopt);
    EXPECT_TRUE(platform::CupsSession().askQueues(false).configured);
}

namespace
{

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

// A print server of the test's own on a socket of its own: it reads each
// request whole and gives the same answer to every one, or the answer that
// the request's operation calls for, or closes the connection without a
// word when the answer is empty, or after an answer shorter than its
// Content-Length says (one that broke off). It speaks no TLS: a request to
// upgrade the connection to it, it drops. A job's request (larger than a
// lookup's) it may read slowly: stopping at a byte of its document until
// the test lets it go on, as a loaded server reads late, or answering at a
// byte of the document and closing without reading the rest.
struct Reading {
    std::size_t stallAt = 0;  // the document's byte it stops before until let go (0: none)
    std::size_t answerAt = 0; // the byte it answers at, reading no further (0: none)
    // Whether it lets a request that asks (Expect: 100-continue) go on at
    // once; one it does not, libcups sends on after waiting a second.
    bool continues = true;
};

class CannedServer
{
  public:
    // The answer to a request by its IPP operation and how many requests of
    // that operation came before it.
    using Answers = std::function<std::string(int operation, int before)>;

    explicit CannedServer(std::string answer, Reading reading = {})
        : CannedServer([answer](int, int) { return answer; }, reading)
    {
    }
    explicit CannedServer(Answers answers, Reading reading = {})
        : answers_(std::move(answers)), reading_(reading), listener_("rkcanned", 16)
    {
        listener_.serve([this] { loop(); });
    }
    ~CannedServer()
    {
        listener_.stop();
        for (std::thread& client : clients_)
            client.join();
        ::close(gate_);
    }
    CannedServer(const CannedServer&) = delete;
    CannedServer& operator=(const CannedServer&) = delete;

    bool listening() const { return listener_.serving(); }
    std::string socket() const { return listener_.path(); }
    // The requests whose header it read.
    int requests() const { return requests_; }
    // Since when it holds a job's document stalled at `stallAt`; nothing
    // before it got there.
    std::optional<Clock::time_point> stalledSince() const
    {
        const Clock::rep since = stalledSince_;
        return since ? std::optional(Clock::time_point(Clock::duration(since))) : std::nullopt;
    }
    // From now on it reads on, past `stallAt`.
    void letGo()
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(gate_, &one, sizeof one);
    }

  private:
    // Waits for the fd to be readable, but not for ever, nor past a stop.
    bool readable(int fd, int milliseconds = 5000) const
    {
        pollfd fds[] = {{fd, POLLIN, 0}, {listener_.wakeFd(), POLLIN, 0}};
        return ::poll(fds, 2, milliseconds) > 0 && !fds[1].revents && fds[0].revents;
    }

    enum class Read { End, Whole, AnswerNow };

    // Reads one request: its header, then as many bytes as its
    // Content-Length says, or of a job's up to the byte it answers at. Notes
    // the request's IPP operation.
    Read readRequest(int client, int& operation)
    {
        operation = -1;
        std::string opening;
        std::string head;
        char c;
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (!readable(client) || ::read(client, &c, 1) != 1)
                return Read::End;
            head += c;
        }
        std::string lower = head;
        for (char& ch : lower)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        // The client asks to switch the connection to TLS, which this server
        // cannot speak: it drops the connection.
        if (lower.find("\r\nupgrade:") != std::string::npos)
            return Read::End;
        ++requests_;
        if (reading_.continues && lower.find("expect: 100-continue") != std::string::npos)
            send(client, "HTTP/1.1 100 Continue\r\n\r\n");
        const auto field = lower.find("content-length:");
        std::size_t left = field == std::string::npos ? 0 : std::stoul(lower.substr(field + 15));
        const bool job = left > 4096;
        std::size_t read = 0;
        char buffer[65536];
        while (left > 0) {
            if (job && reading_.answerAt && read >= reading_.answerAt)
                return Read::AnswerNow;
            if (job && reading_.stallAt && read >= reading_.stallAt && !lettingGo_ &&
                !waitToBeLetGo(client))
                return Read::End;
            std::size_t want = std::min(left, sizeof buffer);
            for (const std::size_t at : {reading_.stallAt, reading_.answerAt})
                if (job && at > read)
                    want = std::min(want, at - read);
            if (!readable(client))
                return Read::End;
            const ssize_t n = ::read(client, buffer, want);
            if (n <= 0)
                return Read::End;
            if (opening.size() < 4) {
                opening.append(buffer, std::min<std::size_t>(4 - opening.size(), std::size_t(n)));
                if (opening.size() == 4)
                    operation = (static_cast<unsigned char>(opening[2]) << 8) |
                                static_cast<unsigned char>(opening[3]);
            }
            left -= std::size_t(n);
            read += std::size_t(n);
        }
        return Read::Whole;
    }

    // Stalled: true once let go; false when the test is done or the client
    // hung up meanwhile.
    bool waitToBeLetGo(int client)
    {
        stalledSince_ = Clock::now().time_since_epoch().count();
        pollfd fds[] = {
            {gate_, POLLIN, 0}, {listener_.wakeFd(), POLLIN, 0}, {client, POLLRDHUP, 0}};
        while (::poll(fds, 3, -1) < 0) {
        }
        lettingGo_ = fds[0].revents != 0;
        return lettingGo_ && !fds[1].revents && !fds[2].revents;
    }

    static void send(int fd, const std::string& bytes)
    {
        [[maybe_unused]] const auto n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    // Its body is shorter than its Content-Length says.
    static bool brokeOff(const std::string& answer)
    {
        const auto end = answer.find("\r\n\r\n");
        const auto field = answer.find("Content-Length: ");
        return end != std::string::npos && field != std::string::npos &&
               answer.size() - (end + 4) < std::stoul(answer.substr(field + 16));
    }

    // Each connection on a thread of its own: libcups may ask on one while
    // it keeps another open.
    void loop()
    {
        while (readable(listener_.fd(), -1)) {
            const int client = ::accept(listener_.fd(), nullptr, nullptr);
            clients_.emplace_back([this, client] { serve(client); });
        }
    }

    void serve(int client)
    {
        int operation = -1;
        for (Read r = readRequest(client, operation); r != Read::End;
             r = readRequest(client, operation)) {
            int before;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                before = asked_[operation]++;
            }
            const std::string answer = answers_(operation, before);
            if (answer.empty())
                break;
            send(client, answer);
            if (r == Read::AnswerNow || brokeOff(answer))
                break;
        }
        ::close(client);
    }

    Answers answers_;
    Reading reading_;
    int gate_ = ::eventfd(0, 0);
    std::atomic<bool> lettingGo_{false};
    std::atomic<Clock::rep> stalledSince_{0};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<int, int> asked_;         // by operation, under mutex_
    std::vector<std::thread> clients_; // on the listener's thread only
    // Last: its thread stops before the members it uses go.
    testing_support::ServerListener listener_;
};

std::string httpAnswer(const std::string& statusLine, const std::string& fields = {})
{
    return "HTTP/1.1 " + statusLine + "\r\n" + fields + "Content-Length: 0\r\n\r\n";
}

// A server that takes requests only on an encrypted connection answers so,
// as cupsd does.
const std::string kUpgradeRequired = httpAnswer(
    "426 Upgrade Required", "Connection: Upgrade\r\nUpgrade: TLS/1.2,TLS/1.1,TLS/1.0\r\n");

// An IPP response of the given status with its message (none when empty),
// as CUPS sends one, and the id of the job it made.
std::string ippAnswer(int status, const std::string& message, std::optional<int> job = {},
                      bool aboutLaser = false)
{
    std::string body{'\x02', '\x00', char(status >> 8), char(status & 0xff), 0, 0, 0, 1, '\x01'};
    auto attribute = [&](char tag, const std::string& name, const std::string& value) {
        body += tag;
        for (const std::string* s : {&name, &value}) {
            body += char(s->size() >> 8);
            body += char(s->size() & 0xff);
            body += *s;
        }
    };
    attribute('\x47', "attributes-charset", "utf-8");
    attribute('\x48', "attributes-natural-language", "en");
    if (!message.empty())
        attribute('\x41', "status-message", message);
    if (job) {
        body += '\x02';
        const char id[] = {char(*job >> 24), char(*job >> 16), char(*job >> 8), char(*job)};
        attribute('\x21', "job-id", std::string(id, 4));
    }
    if (aboutLaser) {
        body += '\x04';
        attribute('\x42', "printer-name", "laser");
        attribute('\x45', "printer-uri-supported", "ipp://localhost/printers/laser");
        attribute('\x22', "printer-is-accepting-jobs", std::string(1, '\x01'));
    }
    body += '\x03';
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The answer broken off before its last byte (the IPP response's end),
// the connection closed.
std::string brokenOff(const std::string& answer)
{
    return answer.substr(0, answer.size() - 1);
}

// An answer that is no IPP response, whole: a web page, as a web server or
// a proxy's login page at the server's address sends one with a status of
// 200, and cupsd with a refusal by HTTP.
std::string webPage(const std::string& type = "text/html; charset=utf-8",
                    const std::string& statusLine = "200 OK", const std::string& fields = {})
{
    const std::string body = "<!DOCTYPE html>\n<html><body>Welcome.</body></html>\n";
    return "HTTP/1.1 " + statusLine + "\r\n" + fields + "Content-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// While one stands, a look of the program's at a connection to the server on
// `socket` that waits for nothing (libcups's, after it wrote the document,
// for an answer that came meanwhile) waits for the server instead, up to
// 2 s: as a loaded machine runs the worker again only once the server has
// read the request and answered. The test executable's poll (below) asks.
class LateLooks
{
  public:
    explicit LateLooks(const std::string& socket)
    {
        const std::lock_guard<std::mutex> lock(mutex());
        watched() = socket;
        count() = 0;
        on().store(true);
    }
    ~LateLooks() { on().store(false); }
    LateLooks(const LateLooks&) = delete;
    LateLooks& operator=(const LateLooks&) = delete;

    // The looks made late so far.
    int looks() const
    {
        const std::lock_guard<std::mutex> lock(mutex());
        return count();
    }

    // Whether a look at `fd` that waits for nothing is to come late.
    static bool late(int fd)
    {
        if (!on().load())
            return false;
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
            peer.sun_family != AF_UNIX)
            return false;
        const std::lock_guard<std::mutex> lock(mutex());
        if (watched() != std::string(peer.sun_path, ::strnlen(peer.sun_path, sizeof peer.sun_path)))
            return false;
        ++count();
        return true;
    }

  private:
    static std::atomic<bool>& on()
    {
        static std::atomic<bool> value{false};
        return value;
    }
    static std::mutex& mutex()
    {
        static std::mutex value;
        return value;
    }
    static std::string& watched()
    {
        static std::string value;
        return value;
    }
    static int& count()
    {
        static int value = 0;
        return value;
    }
};

// A session's job as the clerk would be told of it.
enum class Told { Taken, Silent, MayPrint, Refused };

struct JobTold {
    Told told;
    std::string warning;
};

JobTold submit(platform::CupsSession& session, const std::string& pdf)
{
    try {
        session.submitPdf("laser", "源泉徴収票 12-1", pdf);
        return {Told::Taken, ""};
    } catch (const platform::JobMayPrint& e) {
        return {Told::MayPrint, e.what()};
    } catch (const platform::PrinterLost& e) {
        return {Told::Silent, e.what()};
    } catch (const platform::PrintError& e) {
        return {Told::Refused, e.what()};
    }
}

// libcups finds neither settings nor a certificate of a server's own for
// this client; the server is the test's.
class CannedClient
{
  public:
    explicit CannedClient(const std::string& socket) : server_("CUPS_SERVER", socket) {}

  private:
    testing_support::TempFolder home_{"rakumore-canned-home"};
    testing_support::ScopedVariable homeVariable_{"HOME", home_.path().string()};
    testing_support::ScopedVariable root_{"CUPS_SERVERROOT", home_.path().string()};
    testing_support::ScopedVariable state_{"CUPS_STATEDIR", home_.path().string()};
    testing_support::ScopedVariable lpdest_{"LPDEST", std::nullopt};
    testing_support::ScopedVariable printer_{"PRINTER", std::nullopt};
    testing_support::ScopedVariable server_;
};

} // namespace

// The test executable's poll, which libcups calls: a look that waits for
// nothing may come late (LateLooks); every call goes on to the C library's.
extern "C" int poll(pollfd* fds, nfds_t count, int timeout)
{
    using Poll = int (*)(pollfd*, nfds_t, int);
    static const auto next = reinterpret_cast<Poll>(::dlsym(RTLD_NEXT, "poll"));
    if (timeout == 0 && count == 1 && (fds[0].events & POLLIN) && LateLooks::late(fds[0].fd))
        timeout = 2000;
    return next(fds, count, timeout);
}

TEST(CupsSession, TellsNoAnswerOnlyWhenNothingCameBackAndARefusalInTheServersWords)
{
    using namespace std::chrono_literals;
    const std::string password = platform::serverAsksPassword();
    const std::string silent = platform::serverNotAnswering();
    auto lookupRefused = [](const std::string& answer) {
        return "印刷サーバー（CUPS）がプリンタの問い合わせを断りました。（" + answer + "）";
    };
    auto jobRefused = [](const std::string& answer) {
        return "プリンタ「laser」が印刷を引き受けませんでした。（" + answer + "）";
    };
    auto unauthorized = [](const std::string& offer) {
        return httpAnswer("401 Unauthorized",
                          offer.empty() ? offer : "WWW-Authenticate: " + offer + "\r\n");
    };
    const std::string kDocument = "%PDF-1.4\n";
    // Larger than a connection's buffers take at once.
    const std::string kLargeDocument(2000000, 'x');
    const struct {
        const char* what;
        std::string answer;
        std::string lookup; // what a lookup is told; empty: it was answered
        Told told;          // what the job is told
        std::string job;
        int sends = 1; // the job's requests
        Reading reading = {};
        const std::string* document = nullptr;
    } cases[] = {
        // The request went whole: a job the server may have made before it
        // broke off may still print.
        {"the connection closed on the request", "", silent, Told::MayPrint,
         platform::jobMayStillPrint()},
        // A server that says it cannot serve now has answered: nothing was
        // taken, and the clerk is told what it said.
        {"HTTP's service unavailable", httpAnswer("503 Service Unavailable"),
         lookupRefused("Service Unavailable"), Told::Refused, jobRefused("Service Unavailable")},
        {"IPP's service unavailable", ippAnswer(0x0502, "Not now."), lookupRefused("Not now."),
         Told::Refused, jobRefused("Not now.")},
        // ...without a message of its own: the words of HTTP's, not IPP's
        // keyword.
        {"IPP's service unavailable, no message", ippAnswer(0x0502, ""),
         lookupRefused("Service Unavailable"), Told::Refused, jobRefused("Service Unavailable")},
        // A status line of 200 is no answer when the IPP response after it
        // broke off, whatever status it had begun to give.
        {"an IPP response that broke off", brokenOff(ippAnswer(0x0502, "Not now.")), silent,
         Told::MayPrint, platform::jobMayStillPrint()},
        // libcups gives every HTTP error it has no name for as IPP's
        // service unavailable: the server answered all the same.
        {"HTTP's internal server error", httpAnswer("500 Internal Server Error"),
         lookupRefused("Internal Server Error"), Told::Refused,
         jobRefused("Internal Server Error")},
        {"HTTP's bad gateway", httpAnswer("502 Bad Gateway"), lookupRefused("Bad Gateway"),
         Told::Refused, jobRefused("Bad Gateway")},
        {"HTTP's gateway timeout", httpAnswer("504 Gateway Timeout"),
         lookupRefused("Gateway Timeout"), Told::Refused, jobRefused("Gateway Timeout")},
        {"HTTP's method not allowed", httpAnswer("405 Method Not Allowed"),
         lookupRefused("Method Not Allowed"), Told::Refused, jobRefused("Method Not Allowed")},
        {"an HTTP status no one names", httpAnswer("418 I'm a teapot"), lookupRefused("HTTP 418"),
         Told::Refused, jobRefused("HTTP 418")},
        {"HTTP's forbidden", httpAnswer("403 Forbidden"), lookupRefused("Forbidden"), Told::Refused,
         jobRefused("Forbidden")},
        // ...with a page that says so, as cupsd sends: the status tells it.
        {"HTTP's forbidden, in a web page", webPage("text/html", "403 Forbidden"),
         lookupRefused("Forbidden"), Told::Refused, jobRefused("Forbidden")},
        // An encrypted connection asked for, which libcups cannot set up here:
        // the server drops libcups's request to upgrade.
        {"HTTP's upgrade required", kUpgradeRequired, lookupRefused("Upgrade Required"),
         Told::Refused, jobRefused("Upgrade Required")},
        // ...and one that leaves out the Upgrade field that HTTP asks for.
        {"HTTP's upgrade required, no Upgrade field", httpAnswer("426 Upgrade Required"),
         lookupRefused("Upgrade Required"), Told::Refused, jobRefused("Upgrade Required")},
        {"HTTP's upgrade required, in a web page",
         webPage("text/html", "426 Upgrade Required", "Upgrade: TLS/1.2\r\n"),
         lookupRefused("Upgrade Required"), Told::Refused, jobRefused("Upgrade Required")},
        {"IPP's server busy", ippAnswer(0x0507, "The server is busy."),
         lookupRefused("The server is busy."), Told::Refused, jobRefused("The server is busy.")},
        // The status libcups also gives a broken connection: the server
        // answered with it, so it is a refusal.
        {"IPP's internal error", ippAnswer(0x0500, "Spool full."), lookupRefused("Spool full."),
         Told::Refused, jobRefused("Spool full.")},
        {"a password asked for, by Basic", unauthorized("Basic realm=\"CUPS\""), password,
         Told::Refused, password},
        {"a password asked for, by Digest", unauthorized("Digest realm=\"CUPS\", nonce=\"Basic\""),
         password, Told::Refused, password},
        {"a password asked for, by Negotiate", unauthorized("Negotiate"), password, Told::Refused,
         password},
        {"a password asked for, in a web page",
         webPage("text/html", "401 Unauthorized", "WWW-Authenticate: Basic realm=\"CUPS\"\r\n"),
         password, Told::Refused, password},
        // A user the server will not take, whoever he says he is: no way to
        // give a password is offered.
        {"an unauthorized user", unauthorized(""), lookupRefused("Unauthorized"), Told::Refused,
         jobRefused("Unauthorized")},
        // libcups says who the user is by his credentials on the local
        // socket: the job goes once more, and the second refusal stands.
        {"a user the peer's credentials do not satisfy", unauthorized("PeerCred"),
         lookupRefused("Unauthorized"), Told::Refused, jobRefused("Unauthorized"), 2},
        {"an OK without a job id", ippAnswer(0x0000, "successful-ok"), "", Told::Taken, ""},
        // The server took the job before the document was in, and closed.
        {"a job id before the document was in",
         ippAnswer(0x0000, "successful-ok", 7),
         "",
         Told::MayPrint,
         platform::jobTakenCutShort("laser"),
         1,
         {0, 65536},
         &kLargeDocument},
        // ...or began to, and broke off: no answer, to a document that did
        // not go out whole.
        {"an answer before the document was in that broke off",
         brokenOff(ippAnswer(0x0000, "successful-ok", 7)),
         silent,
         Told::Silent,
         silent,
         1,
         {0, 65536},
         &kLargeDocument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CannedServer server(c.answer, c.reading);
        ASSERT_TRUE(server.listening());
        const CannedClient client(server.socket());
        const auto start = Clock::now();

        // A patience well beyond "at once", however busy the machine.
        platform::CupsSession lookup(6s);
        const CupsAnswer answer = lookup.askQueues(true);
        EXPECT_EQ(answer.answered, c.lookup.empty());
        EXPECT_EQ(answer.failure, c.lookup);
        EXPECT_EQ(lookup.lost(), c.lookup == silent);

        platform::CupsSession job(6s);
        const int before = server.requests();
        const JobTold told = submit(job, c.document ? *c.document : kDocument);
        EXPECT_EQ(told.told, c.told);
        EXPECT_EQ(told.warning, c.job);
        EXPECT_EQ(server.requests() - before, c.sends);
        // A server that fell silent is asked nothing more.
        EXPECT_EQ(job.lost(), c.told == Told::Silent || c.job == platform::jobMayStillPrint());
        // An answer, whatever it said, is told at once: not after a patience.
        EXPECT_LT(Clock::now() - start, 4s);
    }
}

// libcups's own prompt for a password reads the terminal: run where one is,
// a print server that asks for a password must get no prompt there, and
// what the clerk typed ahead stays his. The test runs itself again in a
// session of its own whose terminal (and standard input) is a
// pseudo-terminal with a line typed ahead; that run prints what it was told
// and what was left to read.
TEST(CupsSession, AServerAskingForAPasswordPromptsNowhere)
{
    using namespace std::chrono_literals;
    if (std::getenv("RAKUMORE_ON_A_TERMINAL")) {
        platform::CupsSession job(3s);
        try {
            job.submitPdf("laser", "源泉徴収票 12-1", "%PDF-1.4\n");
        } catch (const platform::PrintError& e) {
            std::cout << "told: " << e.what() << "\n";
        }
        ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
        char buffer[64];
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        std::cout << "left: " << (n > 0 ? std::string(buffer, std::size_t(n)) : "") << std::flush;
        return;
    }
    CannedServer server(
        httpAnswer("401 Unauthorized", "WWW-Authenticate: Basic realm=\"CUPS\"\r\n"));
    ASSERT_TRUE(server.listening());
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string typing = ::ptsname(terminal);
    const std::string typedAhead = "secret\n";
    ASSERT_EQ(::write(terminal, typedAhead.data(), typedAhead.size()), ssize_t(typedAhead.size()));

    const testing_support::TempFolder home("rakumore-terminal-home");
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RAKUMORE_ON_A_TERMINAL"), QStringLiteral("1"));
    env.insert(QStringLiteral("CUPS_SERVER"), QString::fromStdString(server.socket()));
    for (const char* name : {"HOME", "CUPS_SERVERROOT", "CUPS_STATEDIR"})
        env.insert(QString::fromUtf8(name), QString::fromStdString(home.path().string()));
    run.setProcessEnvironment(env);
    run.setChildProcessModifier([typing] {
        ::setsid();
        const int fd = ::open(typing.c_str(), O_RDWR);
        ::ioctl(fd, TIOCSCTTY, 0);
        ::dup2(fd, 0);
    });
    run.start(
        QStringLiteral("/proc/self/exe"),
        {QStringLiteral("--gtest_filter=CupsSession.AServerAskingForAPasswordPromptsNowhere")});
    ASSERT_TRUE(run.waitForFinished(30000)) << "the run on a terminal did not end";
    const std::string out = run.readAllStandardOutput().toStdString();
    EXPECT_NE(out.find("told: " + platform::serverAsksPassword() + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("left: " + typedAhead), std::string::npos) << out;
    // What the terminal showed: the echo of the typing, and no prompt.
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    std::string shown;
    char buffer[256];
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, std::size_t(n));
    EXPECT_EQ(shown.find("Password"), std::string::npos) << shown;
    ::close(terminal);
}

namespace
{

// IPP's operations, as a request names them.
constexpr int kGetPrinterAttributes = 0x000B;
constexpr int kGetDefault = 0x4001;
constexpr int kGetPrinters = 0x4002;
constexpr int kPrintJob = 0x0002;

// CUPS's answers about the queue "laser": the list of queues, the server's
// default and the queue's own attributes all name it.
const std::string kLaser = ippAnswer(0x0000, "successful-ok", {}, true);

// A server that answers every request as CUPS with the queue "laser" does,
// but for one operation, which it refuses from its `from`th request on.
CannedServer::Answers refusing(int operation, int from, const std::string& refusal)
{
    return [=](int op, int before) {
        if (op == operation && before >= from)
            return refusal;
        return op == kPrintJob ? ippAnswer(0x0000, "successful-ok", 7) : kLaser;
    };
}

// libcups's own words as a Japanese desktop shows them: libcups takes its
// language from LC_MESSAGES, LC_ALL or LANG while the C library's is the
// plain "C", anew on each thread.
class JapaneseDesktop
{
  public:
    JapaneseDesktop() : old_(std::setlocale(LC_MESSAGES, nullptr))
    {
        std::setlocale(LC_MESSAGES, "C");
    }
    ~JapaneseDesktop() { std::setlocale(LC_MESSAGES, old_.c_str()); }
    JapaneseDesktop(const JapaneseDesktop&) = delete;
    JapaneseDesktop& operator=(const JapaneseDesktop&) = delete;

  private:
    std::string old_;
    testing_support::ScopedVariable messages_{"LC_MESSAGES", std::nullopt};
    testing_support::ScopedVariable all_{"LC_ALL", "ja_JP.UTF-8"};
    testing_support::ScopedVariable lang_{"LANG", "ja_JP.UTF-8"};
};

template <class Check> void onThreadOfItsOwn(Check check)
{
    std::thread(check).join();
}

} // namespace

TEST(HttpStatusWords, AreLibcupsNamesOursOrTheStatusNumber)
{
    // The statuses libcups names, in English on this test's locale; the
    // refusals it has no name for, ours.
    const std::map<int, std::string> ours = {
        {405, "Method Not Allowed"}, {502, "Bad Gateway"}, {504, "Gateway Timeout"}};
    onThreadOfItsOwn([&] {
        for (int status = 300; status < 600; ++status) {
            const std::string name = httpStatus(static_cast<http_status_t>(status));
            const std::string expected = ours.contains(status) ? ours.at(status)
                                         : name == "Unknown"   ? "HTTP " + std::to_string(status)
                                                               : name;
            EXPECT_EQ(platform::httpStatusWords(status), expected) << status;
        }
    });
    // On a Japanese desktop libcups says "未知" for one it has no name for.
    const JapaneseDesktop japanese;
    onThreadOfItsOwn([] {
        const struct {
            int status;
            const char* words;
        } cases[] = {{401, "未許可"},
                     {403, "Forbidden"},
                     {500, "サーバー内部エラー"},
                     {503, "利用できないサービス"},
                     {405, "許可されていないメソッド"},
                     {502, "不正なゲートウェイ"},
                     {504, "ゲートウェイのタイムアウト"},
                     {418, "HTTP 418"}};
        for (const auto& c : cases)
            EXPECT_EQ(platform::httpStatusWords(c.status), c.words) << c.status;
    });
}

namespace
{

// What each request of a print is told when the server gives `answer` to
// that request and answers every other as CUPS with the queue "laser" does:
// a failure's words, empty when it was answered.
struct ToldOnEachRequest {
    std::string queues, defaultQueue, paper;
    JobTold job;
};

ToldOnEachRequest toldOnEachRequest(const std::string& answer)
{
    using namespace std::chrono_literals;
    ToldOnEachRequest told;
    {
        CannedServer server(refusing(kGetPrinters, 0, answer));
        const CannedClient client(server.socket());
        platform::CupsSession session(3s);
        told.queues = session.askQueues(false).failure;
    }
    {
        CannedServer server(refusing(kGetDefault, 0, answer));
        const CannedClient client(server.socket());
        platform::CupsSession session(3s);
        told.defaultQueue = session.askQueues(true).failure;
    }
    {
        // The queue's first lookup is answered; the one for its paper, which
        // the lookup of the default queue makes, is not: a refusal is kept
        // for the page, and no answer is the lookup's.
        CannedServer server(refusing(kGetPrinterAttributes, 1, answer));
        const CannedClient client(server.socket());
        const testing_support::ScopedVariable chosen("LPDEST", "laser");
        platform::CupsSession session(3s);
        const CupsAnswer queues = session.askQueues(true);
        told.paper = queues.failure;
        if (queues.answered) {
            try {
                session.page("laser");
            } catch (const platform::PrintError& e) {
                told.paper = e.what();
            }
        }
    }
    {
        CannedServer server(refusing(kPrintJob, 0, answer));
        const CannedClient client(server.socket());
        platform::CupsSession session(3s);
        told.job = submit(session, "%PDF-1.4\n");
    }
    return told;
}

} // namespace

// Every request a print makes (the queues, the default queue, the paper and
// the job), refused, is told with what the server answered, in the words of
// the desktop's language.
TEST(CupsSession, ARefusalOfAnyRequestIsToldInTheWordsOfTheDesktopsLanguage)
{
    const struct {
        std::string refusal;
        const char* japanese;
        const char* english;
    } refusals[] = {
        {httpAnswer("502 Bad Gateway"), "不正なゲートウェイ", "Bad Gateway"},
        {httpAnswer("504 Gateway Timeout"), "ゲートウェイのタイムアウト", "Gateway Timeout"},
        {httpAnswer("405 Method Not Allowed"), "許可されていないメソッド", "Method Not Allowed"},
        {httpAnswer("503 Service Unavailable"), "利用できないサービス", "Service Unavailable"},
        {httpAnswer("401 Unauthorized"), "未許可", "Unauthorized"},
        {httpAnswer("500 Internal Server Error"), "サーバー内部エラー", "Internal Server Error"},
        {httpAnswer("403 Forbidden"), "Forbidden", "Forbidden"},
        {kUpgradeRequired, "アップグレードが必要です", "Upgrade Required"},
        {httpAnswer("426 Upgrade Required"), "アップグレードが必要です", "Upgrade Required"},
        // IPP's "service unavailable" in an answer of 200, read whole, says
        // what HTTP's 503 says: told as it is, by the server's message or
        // else by the words of the 503.
        {ippAnswer(0x0502, "Not now."), "Not now.", "Not now."},
        {ippAnswer(0x0502, ""), "利用できないサービス", "Service Unavailable"},
        // Any other IPP status sent without a message is told by its
        // keyword, in any language.
        {ippAnswer(0x0500, ""), "server-error-internal-error", "server-error-internal-error"},
    };
    for (const bool japanese : {true, false}) {
        SCOPED_TRACE(japanese ? "a Japanese desktop" : "an English desktop");
        std::optional<JapaneseDesktop> desktop;
        if (japanese)
            desktop.emplace();
        for (const auto& r : refusals) {
            SCOPED_TRACE(r.refusal.substr(0, r.refusal.find('\r')) + " " + r.english);
            const std::string words =
                std::string("（") + (japanese ? r.japanese : r.english) + "）";
            const ToldOnEachRequest told = toldOnEachRequest(r.refusal);
            EXPECT_EQ(told.queues,
                      "印刷サーバー（CUPS）がプリンタの問い合わせを断りました。" + words);
            EXPECT_EQ(told.defaultQueue,
                      "印刷サーバー（CUPS）が通常使うプリンタの問い合わせを断りました。" + words);
            EXPECT_EQ(told.paper, "プリンタ「laser」の用紙を問い合わせられません。" + words);
            EXPECT_EQ(told.job.told, Told::Refused);
            EXPECT_EQ(told.job.warning, "プリンタ「laser」が印刷を引き受けませんでした。" + words);
        }
    }
}

// An answer of 200 whose IPP response broke off is no answer, on every
// request, whatever status it had begun to give: the job, whose document
// went out whole, may still print.
TEST(CupsSession, AnIppResponseThatBrokeOffIsNoAnswerOnAnyRequest)
{
    const std::string silent = platform::serverNotAnswering();
    const struct {
        const char* what;
        std::string answer;
    } cases[] = {
        {"service unavailable", ippAnswer(0x0502, "Not now.")},
        {"service unavailable, no message", ippAnswer(0x0502, "")},
        {"successful", ippAnswer(0x0000, "successful-ok", 7, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToldOnEachRequest told = toldOnEachRequest(brokenOff(c.answer));
        EXPECT_EQ(told.queues, silent);
        EXPECT_EQ(told.defaultQueue, silent);
        EXPECT_EQ(told.paper, silent);
        EXPECT_EQ(told.job.told, Told::MayPrint);
        EXPECT_EQ(told.job.warning, platform::jobMayStillPrint());
    }
}

// An answer of 200 that is no IPP response (a web page) is an answer: each
// lookup is told as refused, with the type the server named; the job, whose
// whole document the server may hold, as one that may have printed.
TEST(CupsSession, AnAnswerThatIsNoIppIsToldByItsTypeAndTheJobAsOneThatMayPrint)
{
    const struct {
        std::string answer;
        std::string type;
    } cases[] = {
        {webPage(), "text/html"},
        {webPage("TEXT/PLAIN"), "TEXT/PLAIN"},
        // ...cut short: the server said all the same that it sent no IPP.
        {brokenOff(webPage("text/html")), "text/html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.substr(0, c.answer.find("\r\n\r\n")));
        const std::string words = "（" + c.type + "）";
        const ToldOnEachRequest told = toldOnEachRequest(c.answer);
        EXPECT_EQ(told.queues, "印刷サーバー（CUPS）がプリンタの問い合わせを断りました。" + words);
        EXPECT_EQ(told.defaultQueue,
                  "印刷サーバー（CUPS）が通常使うプリンタの問い合わせを断りました。" + words);
        EXPECT_EQ(told.paper, "プリンタ「laser」の用紙を問い合わせられません。" + words);
        EXPECT_EQ(told.job.told, Told::MayPrint);
        EXPECT_EQ(told.job.warning, platform::jobAnswerNotIpp("laser", c.type));
    }
}

// The server reads the job's whole request and answers at once. Whether the
// worker looks for the answer before it has come, or only after (a loaded
// machine may run it late), the clerk is told the same; a document that
// went out whole is never told as one the server does not have.
TEST(CupsSession, AJobIsToldAlikeHoweverLateTheWorkerLooksForTheAnswer)
{
    using namespace std::chrono_literals;
    const std::string mayPrint = platform::jobMayStillPrint();
    const struct {
        const char* what;
        std::string answer;
        Told told;
        std::string warning;
    } cases[] = {
        {"the connection closed", "", Told::MayPrint, mayPrint},
        {"an IPP response that broke off", brokenOff(ippAnswer(0x0502, "Not now.")), Told::MayPrint,
         mayPrint},
        {"a web page", webPage(), Told::MayPrint, platform::jobAnswerNotIpp("laser", "text/html")},
        {"a job id", ippAnswer(0x0000, "successful-ok", 7), Told::Taken, ""},
    };
    // Written in one piece, after which libcups looks whether the server
    // has answered meanwhile.
    const std::string document(40000, 'x');
    for (const auto& c : cases) {
        for (const bool late : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (late ? ", looked for late" : ""));
            // Where the server lets the request go on at once, the line that
            // says so is still unread when libcups looks after the document:
            // it reads that, not the answer. A server that does not (libcups
            // sends on after a second) leaves it the answer to meet.
            Reading reading;
            reading.continues = !late;
            CannedServer server(c.answer, reading);
            ASSERT_TRUE(server.listening());
            const CannedClient client(server.socket());
            std::optional<LateLooks> looks;
            if (late)
                looks.emplace(server.socket());
            platform::CupsSession session(6s);
            const JobTold told = submit(session, document);
            EXPECT_EQ(told.told, c.told);
            EXPECT_EQ(told.warning, c.warning);
            if (late) {
                EXPECT_GT(looks->looks(), 0) << "the worker never looked for an early answer";
            }
        }
    }
}

// The chosen printer's first lookup refused: libcups asks again on a
// connection of its own (the server's default and its queues), finds the
// queue, and the sheet prints.
TEST(CupsSession, TheChosenPrintersFirstLookupRefusedIsAskedAgainAndTheSheetPrints)
{
    using namespace std::chrono_literals;
    const std::string refusals[] = {
        httpAnswer("500 Internal Server Error"), httpAnswer("502 Bad Gateway"),
        httpAnswer("503 Service Unavailable"), ippAnswer(0x0500, "Spool full.")};
    for (const std::string& refusal : refusals) {
        SCOPED_TRACE(refusal.substr(0, refusal.find('\r')));
        CannedServer server([&](int op, int before) {
            if (op == kGetPrinterAttributes && before == 0)
                return refusal;
            return refusing(-1, 0, "")(op, before);
        });
        const CannedClient client(server.socket());
        const testing_support::ScopedVariable chosen("LPDEST", "laser");
        platform::CupsSession session(3s);
        const CupsAnswer answer = session.askQueues(true);
        EXPECT_TRUE(answer.answered) << answer.failure;
        EXPECT_EQ(answer.defaultQueue, "laser");
        EXPECT_NO_THROW(session.page("laser"));
        const JobTold told = submit(session, "%PDF-1.4\n");
        EXPECT_EQ(told.told, Told::Taken) << told.warning;
    }
}

// Once the server has listed its queues it refuses every lookup of the
// chosen one, libcups's own included, which then says "not found": the
// queue's own answer says whether it is gone or refused.
TEST(CupsSession, TheChosenPrinterRefusedThroughoutIsToldAsRefusedAndOneGoneAsMissing)
{
    using namespace std::chrono_literals;
    const struct {
        const char* what;
        std::string refusal;
        std::string told; // what a print is told
    } cases[] = {
        {"HTTP's bad gateway", httpAnswer("502 Bad Gateway"),
         "プリンタ「laser」を問い合わせられません。（Bad Gateway）"},
        {"HTTP's forbidden", httpAnswer("403 Forbidden"),
         "プリンタ「laser」を問い合わせられません。（Forbidden）"},
        {"IPP's internal error", ippAnswer(0x0500, "Spool full."),
         "プリンタ「laser」を問い合わせられません。（Spool full.）"},
        {"IPP's not found", ippAnswer(0x0406, "No such queue."), "プリンタ「laser」がありません。"},
        {"HTTP's service unavailable", httpAnswer("503 Service Unavailable"),
         "プリンタ「laser」を問い合わせられません。（Service Unavailable）"},
        {"IPP's service unavailable", ippAnswer(0x0502, "Not now."),
         "プリンタ「laser」を問い合わせられません。（Not now.）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CannedServer server([&](int op, int before) {
            return op == kGetPrinters && before == 0 ? kLaser : c.refusal;
        });
        const CannedClient client(server.socket());
        const testing_support::ScopedVariable chosen("LPDEST", "laser");
        platform::CupsSession session(3s);
        const CupsAnswer answer = session.askQueues(true);
        EXPECT_TRUE(answer.answered) << answer.failure;
        EXPECT_FALSE(session.lost());
        try {
            session.page("laser");
            ADD_FAILURE() << "the queue's page was told";
        } catch (const platform::PrintError& e) {
            EXPECT_EQ(e.what(), c.told);
        }
    }
}

namespace
{

// The threads of this process, by their ids.
std::set<std::string> threadsNow()
{
    std::set<std::string> ids;
    for (const auto& task : fs::directory_iterator("/proc/self/task"))
        ids.insert(task.path().filename().string());
    return ids;
}

// Drives a job whose document the server holds stalled from the window's
// progress, not from the clock, by a timer of the GUI thread, which fires
// while the window waits for the worker. Made just before the job starts, it
// keeps the window from going on until the server holds the document and
// `deadlinePassed`, a time by which the window's deadline has passed, has
// come; then the window's own tick ends the wait that ran to the deadline:
// the window finds the document still going out. The timer's next firing,
// overdue by then, comes first in the window's next wait: it lets the
// server read on, when the case says so, and keeps the window waiting until
// the worker has ended, as a busy machine may keep it. Whatever the worker
// got by then, the window must use.
class WindowAtItsDeadline
{
  public:
    WindowAtItsDeadline(CannedServer& server, Clock::time_point deadlinePassed, bool readOn)
        : server_(server), readOn_(readOn), before_(threadsNow()), deadlinePassed_(deadlinePassed)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { fired(); });
        timer_.start();
    }
    // The window waited on past its deadline, and the worker ended meanwhile.
    bool heldToTheEnd() const { return stage_ == Stage::Done; }
    // When the window was let go on.
    Clock::time_point heldUntil() const { return heldUntil_; }
    // The server held the document before the window's deadline passed.
    bool stalledBeforeTheDeadline() const { return stalledInTime_; }

  private:
    enum class Stage { BeforeTheDeadline, PastTheDeadline, Done };

    void fired()
    {
        const auto giveUp = Clock::now() + std::chrono::seconds(30);
        if (stage_ == Stage::BeforeTheDeadline) {
            while (!server_.stalledSince() && Clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stalledInTime_ = server_.stalledSince() && *server_.stalledSince() < deadlinePassed_;
            std::this_thread::sleep_until(deadlinePassed_);
            stage_ = Stage::PastTheDeadline;
            // The window's tick (10 ms) is due; this timer does not fire
            // again inside its own firing.
            QCoreApplication::processEvents();
            return;
        }
        if (stage_ != Stage::PastTheDeadline)
            return;
        if (readOn_)
            server_.letGo();
        while (!workerEnded() && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stage_ = workerEnded() ? Stage::Done : Stage::PastTheDeadline;
        heldUntil_ = Clock::now();
        timer_.stop();
    }

    // No thread is left of those started since the job began: the worker
    // and the server's thread for its connection.
    bool workerEnded() const
    {
        const std::set<std::string> now = threadsNow();
        return std::includes(before_.begin(), before_.end(), now.begin(), now.end());
    }

    CannedServer& server_;
    const bool readOn_;
    const std::set<std::string> before_;
    const Clock::time_point deadlinePassed_;
    QTimer timer_;
    Stage stage_ = Stage::BeforeTheDeadline;
    bool stalledInTime_ = false;
    Clock::time_point heldUntil_{};
};

} // namespace

// A job's document still going out when the window's deadline passes: a
// server that reads on and answers while the window waits for the last of it
// has its answer used. One that reads on only after the window gave up
// never gets the document whole: the server has no job. The window is held
// at its deadline for as long as the worker needs, so the machine's speed
// decides nothing there. The patience is a wall clock from the lookup on:
// it lasts until the lookup is done and the document's first bytes are in,
// which a machine busy with builds beside the test stretches to a second
// and more.
TEST(CupsSession, AnAnswerThatComesWhileTheDocumentIsGoingOutIsUsed)
{
    using namespace std::chrono_literals;
    constexpr auto kPatience = 4s;
    const struct {
        const char* what;
        bool readOn; // the server reads on while the window waits
        Told told;
    } cases[] = {
        {"read on while the window waits for the last of the document", true, Told::Taken},
        {"read on only once the window has given up", false, Told::Silent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first 64 KB go in; the rest of the document waits for the
        // server, more than the connection's buffers take.
        // The server answers as CUPS with the queue "laser" does.
        CannedServer server(refusing(-1, 0, ""), {65536, 0});
        ASSERT_TRUE(server.listening());
        const CannedClient client(server.socket());
        platform::CupsSession session(kPatience);
        // The queue's lookup starts the patience that the sheet shares: the
        // session sets its deadline as the lookup starts.
        const Clock::time_point lookup = Clock::now();
        ASSERT_NO_THROW(session.page("laser"));
        const std::string document(1000000, 'x');
        const WindowAtItsDeadline window(server, lookup + kPatience + 10ms, c.readOn);
        const JobTold told = submit(session, document);
        ASSERT_TRUE(window.stalledBeforeTheDeadline())
            << "the document's first bytes reached the server only after the window's deadline";
        EXPECT_TRUE(window.heldToTheEnd());
        EXPECT_EQ(told.told, c.told) << told.warning;
        // Told at once once the worker has ended, not after a patience.
        EXPECT_LT(Clock::now() - window.heldUntil(), kPatience);
    }
}

// PRINTER=lp names no queue, as for lp: it neither chooses the default nor
// says that a print server is expected. Every other way of naming one does
// both.
TEST(CupsSession, PrinterLpNamesNoQueue)
{
    const testing_support::TempFolder home("rakumore-named-home");
    const testing_support::ScopedVariable homeVariable("HOME", home.path().string());
    const testing_support::ScopedVariable root("CUPS_SERVERROOT", home.path().string());
    const testing_support::ScopedVariable server("CUPS_SERVER", std::nullopt);
    const struct {
        const char* what;
        std::optional<std::string> lpdest, printer;
        const char* userDefault;   // the user's lpoptions
        const char* systemDefault; // the system's
        const char* named;
    } cases[] = {
        {"nothing named", {}, {}, "", "", ""},
        {"PRINTER=lp", {}, "lp", "", "", ""},
        {"PRINTER=lp, the user's lpoptions", {}, "lp", "laser", "", "laser"},
        {"PRINTER=lp, the system's lpoptions", {}, "lp", "", "inkjet", "inkjet"},
        {"PRINTER", {}, "inkjet", "laser", "", "inkjet"},
        {"LPDEST over PRINTER", "laser", "inkjet", "", "", "laser"},
        {"an empty LPDEST", "", "inkjet", "", "", "inkjet"},
        {"LPDEST=lp", "lp", {}, "", "", "lp"},
        {"the user's lpoptions over the system's", {}, {}, "laser/copies", "inkjet", "laser"},
    };
    const std::filesystem::path user = home.path() / ".cups" / "lpoptions";
    const std::filesystem::path system = home.path() / "lpoptions";
    std::filesystem::create_directories(user.parent_path());
    // The local scheduler's socket says that a server is there, whatever
    // the user named.
    const bool localServer = std::filesystem::is_socket("/run/cups/cups.sock");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::ScopedVariable lpdest("LPDEST", c.lpdest);
        const testing_support::ScopedVariable printer("PRINTER", c.printer);
        std::filesystem::remove(user);
        std::filesystem::remove(system);
        if (*c.userDefault)
            std::ofstream(user) << "Default " << c.userDefault << "\n";
        if (*c.systemDefault)
            std::ofstream(system) << "Default " << c.systemDefault << "\n";
        EXPECT_EQ(platform::userDefaultQueue(), c.named);
        if (!localServer) {
            EXPECT_EQ(platform::CupsSession().askQueues(false).configured, *c.named != '\0');
        }
    }
}
