// Which printer the sheets go to by default, from what CUPS answered: the
// PDF printer only when there is no CUPS to print to or the operator chose
// it; no printer (the error message) when the default is missing or the
// server does not answer. And how a print server's answer is told: "does
// not answer" only when nothing came back, any other refusal in the
// server's words, a request for a password as such, with no prompt.

#include "platform/cups.h"
#include "platform/printer.h"
#include "tests/support/unixlistener.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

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

TEST(CupsSession, AChosenDefaultPrinterMeansAServerIsExpected)
{
    // A printer named as the user's default: with its server down (its
    // socket gone), the sheets must not quietly become PDF files.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / "rakumore-cups-home";
    std::filesystem::create_directories(home / ".cups");
    std::ofstream(home / ".cups" / "lpoptions") << "Default laser\n";
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    setenv("CUPS_SERVERROOT", home.c_str(), 1);
    // Nobody listens here: asked, the server does not answer, at once.
    setenv("CUPS_SERVER", (home / "no.sock").c_str(), 1);
    platform::CupsSession refused;
    const CupsAnswer named = refused.askQueues(true);
    EXPECT_TRUE(named.configured);
    EXPECT_FALSE(named.answered);
    EXPECT_EQ(named.failure, platform::serverNotAnswering());
    EXPECT_TRUE(refused.lost());
    // Nothing more is asked of a server that did not answer.
    EXPECT_THROW(refused.page("laser"), platform::PrinterLost);
    EXPECT_THROW(refused.submitPdf("laser", "t", "%PDF-1.4\n"), platform::PrinterLost);
    unsetenv("CUPS_SERVER");
    const CupsAnswer fromOptions = platform::CupsSession().askQueues(false);
    EXPECT_TRUE(fromOptions.configured);
    EXPECT_EQ(platform::defaultPrinterFrom(named, false), "");
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("CUPS_SERVERROOT");
    std::filesystem::remove_all(home);
}

namespace
{

namespace fs = std::filesystem;

// A print server of the test's own on a socket of its own: it reads each
// request whole and gives the same answer to every one, or closes the
// connection without a word when the answer is empty.
class CannedServer
{
  public:
    explicit CannedServer(std::string answer)
        : answer_(std::move(answer)), listener_("rkcanned", 16)
    {
        if (listener_.ok())
            thread_ = std::thread([this] { loop(); });
    }
    ~CannedServer()
    {
        if (thread_.joinable()) {
            listener_.wake();
            thread_.join();
        }
    }
    CannedServer(const CannedServer&) = delete;
    CannedServer& operator=(const CannedServer&) = delete;

    bool listening() const { return thread_.joinable(); }
    std::string socket() const { return listener_.path(); }

  private:
    // Waits for the fd to be readable, but not for ever, nor past a stop.
    bool readable(int fd) const
    {
        pollfd fds[] = {{fd, POLLIN, 0}, {listener_.wakeFd(), POLLIN, 0}};
        return ::poll(fds, 2, 5000) > 0 && !fds[1].revents && fds[0].revents;
    }

    // Reads one request whole: its header, then as many bytes as its
    // Content-Length says. False at the connection's end.
    bool readRequest(int client)
    {
        std::string head;
        char c;
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (!readable(client) || ::read(client, &c, 1) != 1)
                return false;
            head += c;
        }
        std::string lower = head;
        for (char& ch : lower)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (lower.find("expect: 100-continue") != std::string::npos)
            send(client, "HTTP/1.1 100 Continue\r\n\r\n");
        const auto field = lower.find("content-length:");
        std::size_t left = field == std::string::npos ? 0 : std::stoul(lower.substr(field + 15));
        char buffer[65536];
        while (left > 0) {
            if (!readable(client))
                return false;
            const ssize_t n = ::read(client, buffer, std::min(left, sizeof buffer));
            if (n <= 0)
                return false;
            left -= std::size_t(n);
        }
        return true;
    }

    static void send(int fd, const std::string& bytes)
    {
        [[maybe_unused]] const auto n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    void loop()
    {
        while (readable(listener_.fd())) {
            const int client = ::accept(listener_.fd(), nullptr, nullptr);
            while (!answer_.empty() && readRequest(client))
                send(client, answer_);
            if (answer_.empty())
                readRequest(client);
            ::close(client);
        }
    }

    std::string answer_;
    testing_support::UnixListener listener_;
    std::thread thread_;
};

std::string httpAnswer(const std::string& statusLine, const std::string& fields = {})
{
    return "HTTP/1.1 " + statusLine + "\r\n" + fields + "Content-Length: 0\r\n\r\n";
}

// An IPP response of the given status with its message, as CUPS sends one.
std::string ippAnswer(int status, const std::string& message)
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
    attribute('\x41', "status-message", message);
    body += '\x03';
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

TEST(CupsSession, TellsNoAnswerOnlyWhenNothingCameBackAndARefusalInTheServersWords)
{
    using namespace std::chrono_literals;
    enum Told { Silent, MayPrint, Refused };
    const std::string password = platform::serverAsksPassword();
    const struct {
        const char* what;
        std::string answer;
        Told told;
        std::string lookup; // what a lookup is told; the job's refusal says the same in its words
        std::string job;    // what the job is told
    } cases[] = {
        // The request went whole: a job the server may have made before it
        // broke off may still print.
        {"the connection closed on the request", "", MayPrint, platform::serverNotAnswering(),
         platform::jobMayStillPrint()},
        {"HTTP's service unavailable", httpAnswer("503 Service Unavailable"), Silent,
         platform::serverNotAnswering(), platform::serverNotAnswering()},
        {"IPP's service unavailable", ippAnswer(0x0502, "Not now."), Silent,
         platform::serverNotAnswering(), platform::serverNotAnswering()},
        {"HTTP's forbidden", httpAnswer("403 Forbidden"), Refused,
         "印刷サーバー（CUPS）がプリンタの問い合わせを断りました。（Forbidden）",
         "プリンタ「laser」が印刷を引き受けませんでした。（Forbidden）"},
        {"IPP's server busy", ippAnswer(0x0507, "The server is busy."), Refused,
         "印刷サーバー（CUPS）がプリンタの問い合わせを断りました。（The server is busy.）",
         "プリンタ「laser」が印刷を引き受けませんでした。（The server is busy.）"},
        // The status libcups also gives a broken connection: the server
        // answered with it, so it is a refusal.
        {"IPP's internal error", ippAnswer(0x0500, "Spool full."), Refused,
         "印刷サーバー（CUPS）がプリンタの問い合わせを断りました。（Spool full.）",
         "プリンタ「laser」が印刷を引き受けませんでした。（Spool full.）"},
        {"a password asked for",
         httpAnswer("401 Unauthorized", "WWW-Authenticate: Basic realm=\"CUPS\"\r\n"), Refused,
         password, password},
    };
    const fs::path home = fs::temp_directory_path() / "rakumore-canned-home";
    fs::create_directories(home);
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    setenv("CUPS_SERVERROOT", home.c_str(), 1);
    // No certificate of the server's for libcups to offer instead.
    setenv("CUPS_STATEDIR", home.c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CannedServer server(c.answer);
        ASSERT_TRUE(server.listening());
        setenv("CUPS_SERVER", server.socket().c_str(), 1);
        const auto start = std::chrono::steady_clock::now();

        platform::CupsSession lookup(3s);
        const CupsAnswer answer = lookup.askQueues(true);
        EXPECT_FALSE(answer.answered);
        EXPECT_EQ(answer.failure, c.lookup);
        EXPECT_EQ(lookup.lost(), c.lookup == platform::serverNotAnswering());

        platform::CupsSession job(3s);
        std::optional<Told> told;
        std::string warning;
        try {
            job.submitPdf("laser", "源泉徴収票 12-1", "%PDF-1.4\n");
        } catch (const platform::JobMayPrint& e) {
            told = MayPrint, warning = e.what();
        } catch (const platform::PrinterLost& e) {
            told = Silent, warning = e.what();
        } catch (const platform::PrintError& e) {
            told = Refused, warning = e.what();
        }
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(warning, c.job);
        EXPECT_EQ(job.lost(), c.told != Refused);
        // An answer, whatever it said, is told at once.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    }
    unsetenv("CUPS_SERVER");
    unsetenv("CUPS_STATEDIR");
    unsetenv("CUPS_SERVERROOT");
    setenv("HOME", oldHome.c_str(), 1);
    fs::remove_all(home);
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

    const fs::path home = fs::temp_directory_path() / "rakumore-terminal-home";
    fs::create_directories(home);
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RAKUMORE_ON_A_TERMINAL"), QStringLiteral("1"));
    env.insert(QStringLiteral("CUPS_SERVER"), QString::fromStdString(server.socket()));
    for (const char* name : {"HOME", "CUPS_SERVERROOT", "CUPS_STATEDIR"})
        env.insert(QString::fromUtf8(name), QString::fromStdString(home.string()));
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
    fs::remove_all(home);
}
