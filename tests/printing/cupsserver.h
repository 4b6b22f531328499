#pragma once
// A CUPS server of a test's own: a cupsd with its configuration, spool, logs
// and socket in a temporary folder, cups-pdf queues with the margins a test
// asks for, and the client side of CUPS kept away from the system's
// settings. Used by the printing tests that go through real CUPS.

#include "platform/core/host.h"
#include "platform/qthost.h"
#include "tests/support/scopedvariable.h"
#include "tests/support/serverlistener.h"
#include "tests/support/tempfolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cups/cups.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace cups_testing
{

namespace fs = std::filesystem;

inline constexpr double kMmPerPoint = 25.4 / 72.0;

inline std::string findTool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromUtf8(name),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                           QStringLiteral("/sbin"), QStringLiteral("/bin")})
        .toStdString();
}

// Why these tests cannot run here, or empty.
inline std::string missingPrerequisite()
{
    if (geteuid() != 0)
        return "cups-pdf writes its files only for a cupsd running as root; run the tests as root";
    for (const char* tool : {"cupsd", "lpadmin", "cupsreject", "pdfinfo", "pdftotext", "pdftoppm"})
        if (findTool(tool).empty())
            return std::string(tool) +
                   " is missing (install cups, printer-driver-cups-pdf and poppler-utils)";
    if (!fs::exists("/usr/lib/cups/backend/cups-pdf"))
        return "the cups-pdf backend is missing (install printer-driver-cups-pdf)";
    return {};
}

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

inline ToolRun run(const std::string& tool, const QStringList& args, int timeoutMs = 15000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromStdString(findTool(tool.c_str())), args);
    ToolRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        r.output = tool + " did not finish";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = p.readAll().toStdString();
    return r;
}

inline void write(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
}

inline std::string slurp(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Unprintable margins of the paper held upright (portrait), in mm.
struct Margins {
    double left = 0, bottom = 0, right = 0, top = 0;
};

// A PostScript printer that cups-pdf stands in for, A4 and Letter with the
// given margins. cups-pdf reads its folders from the PPD, where a default
// ends at its first "/": they are named relative to cupsd's working folder,
// which is the server's folder.
inline std::string ppdFor(const std::string& queue, const Margins& m)
{
    auto pt = [](double mm) { return std::to_string(mm / kMmPerPoint); };
    auto area = [&](double width, double height) {
        return "\"" + pt(m.left) + " " + pt(m.bottom) + " " +
               std::to_string(width - m.right / kMmPerPoint) + " " +
               std::to_string(height - m.top / kMmPerPoint) + "\"";
    };
    std::ostringstream s;
    s << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
         "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
         "*Manufacturer: \"Generic\"\n*Product: \"(CUPS-PDF)\"\n"
         "*ModelName: \"Test "
      << queue << "\"\n*ShortNickName: \"Test " << queue << "\"\n*NickName: \"Test " << queue
      << "\"\n*PSVersion: \"(2017.000) 0\"\n*LanguageLevel: \"2\"\n*ColorDevice: True\n"
         "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"8\"\n"
         "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
         "*HWMargins: "
      << pt(m.left) << " " << pt(m.bottom) << " " << pt(m.right) << " " << pt(m.top)
      << "\n*OpenUI *PageSize/Page Size: PickOne\n*OrderDependency: 100 AnySetup *PageSize\n"
         "*DefaultPageSize: A4\n"
         "*PageSize A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
         "*PageSize Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
         "*CloseUI: *PageSize\n*OpenUI *PageRegion: PickOne\n"
         "*OrderDependency: 100 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
         "*PageRegion A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
         "*PageRegion Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
         "*CloseUI: *PageRegion\n*DefaultImageableArea: A4\n"
         "*ImageableArea A4/A4: "
      << area(595, 842) << "\n*ImageableArea Letter/US Letter: " << area(612, 792)
      << "\n*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n"
         "*PaperDimension Letter/US Letter: \"612 792\"\n"
         "*OpenUI *Out/Output folder: PickOne\n*DefaultOut: out-"
      << queue
      << "\n*CloseUI: *Out\n*OpenUI *Spool/Spool folder: PickOne\n*DefaultSpool: pdfspool\n"
         "*CloseUI: *Spool\n*OpenUI *Log/Log folder: PickOne\n*DefaultLog: pdflog\n"
         "*CloseUI: *Log\n*OpenUI *Label/Label: PickOne\n*DefaultLabel: 1\n"
         "*Label 1/Job id first: \"\"\n*CloseUI: *Label\n"
         "*DefaultFont: Courier\n*Font Courier: Standard \"(002.004S)\" Standard ROM\n";
    return s.str();
}

// Who may ask a server what: everyone everything, unasked.
inline const std::string kOpenAccess =
    "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
    "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";

// A cupsd of the test's own, stopped (and its folder removed) when this ends;
// it also ends with the test process, should that die first.
class CupsServer
{
  public:
    ~CupsServer() { stop(); }

    // Empty when the server runs and answers on its socket. `access`: the
    // server's locations and policies (cupsd.conf's lines); `files`: more
    // of cups-files.conf's lines.
    std::string start(const std::string& access = kOpenAccess, const std::string& files = {})
    {
        // Short, for the socket's path has room for 107 characters only.
        std::string tmpl = "/tmp/rkcups.XXXXXX";
        if (!mkdtemp(tmpl.data()))
            return "no temporary folder";
        dir_ = tmpl;
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        for (const char* sub :
             {"conf", "spool", "state", "cache", "log", "pdfspool", "pdflog", "tmp"})
            fs::create_directories(dir_ / sub);
        // The filters run as lp and write their temporary files here.
        fs::permissions(dir_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
        const std::string d = dir_.string();
        write(dir_ / "conf" / "cupsd.conf",
              "LogLevel info\nListen " + socket() +
                  "\nBrowsing No\nBrowseLocalProtocols none\nWebInterface No\n"
                  "IdleExitTimeout 0\nErrorPolicy abort-job\n" +
                  access);
        write(dir_ / "conf" / "cups-files.conf",
              "ServerRoot " + d + "/conf\nRequestRoot " + d + "/spool\nTempDir " + d +
                  "/tmp\nStateDir " + d + "/state\nCacheDir " + d + "/cache\nAccessLog " + d +
                  "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d +
                  "/log/page_log\nPrintcap " + d + "/printcap\n" + files);

        process_ = std::make_unique<QProcess>();
        process_->setWorkingDirectory(QString::fromStdString(d));
        process_->setProcessChannelMode(QProcess::MergedChannels);
        process_->setStandardOutputFile(QString::fromStdString(d + "/log/cupsd_output"));
        process_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_->start(QString::fromStdString(findTool("cupsd")),
                        {QStringLiteral("-f"), QStringLiteral("-c"),
                         QString::fromStdString(d + "/conf/cupsd.conf"), QStringLiteral("-s"),
                         QString::fromStdString(d + "/conf/cups-files.conf")});
        if (!process_->waitForStarted(5000))
            return "cupsd did not start";
        pid_ = static_cast<pid_t>(process_->processId());
        QElapsedTimer clock;
        clock.start();
        while (!answers()) {
            if (process_->state() != QProcess::Running || clock.elapsed() > 10000)
                return "cupsd did not answer on " + socket() + ": " + log();
            QThread::msleep(50);
        }
        return {};
    }

    void stop()
    {
        if (process_) {
            resume();
            process_->terminate();
            if (!process_->waitForFinished(5000)) {
                process_->kill();
                process_->waitForFinished(2000);
            }
            process_.reset();
        }
        if (!dir_.empty()) {
            std::error_code ec;
            fs::remove_all(dir_, ec);
            dir_.clear();
        }
    }

    // Stops the server where it is, as a machine that hangs does (SIGSTOP),
    // and returns once it stands still: true when every thread of it is
    // stopped ('T' in /proc), false when it is gone or still runs after a
    // minute. On a busy machine the server may wait a while before it takes
    // the signal; it runs nothing of its own before it does, so what it has
    // not read when the signal is sent it reads only once resumed.
    bool pause() const
    {
        if (pid_ <= 0 || ::kill(pid_, SIGSTOP) != 0)
            return false;
        QElapsedTimer clock;
        clock.start();
        for (Standing now = standing(); now != Standing::Stopped; now = standing()) {
            if (now == Standing::Gone || clock.elapsed() > 60000)
                return false;
            QThread::msleep(5);
        }
        return true;
    }
    void resume() const
    {
        if (pid_ > 0)
            ::kill(pid_, SIGCONT);
    }

    // From now on this process's CUPS calls go to this server.
    void use() const
    {
        setenv("CUPS_SERVER", socket().c_str(), 1);
        cupsSetServer(nullptr);
    }

    std::string socket() const { return (dir_ / "cups.sock").string(); }

    // Adds a cups-pdf queue; its files go to outputOf(queue).
    std::string addQueue(const std::string& queue, const Margins& margins)
    {
        fs::create_directories(outputOf(queue));
        const fs::path ppd = dir_ / (queue + ".ppd");
        write(ppd, ppdFor(queue, margins));
        // A device of a name without a configuration of its own, so that the
        // system's cups-pdf.conf plays no part.
        ToolRun r = run("lpadmin",
                        {QStringLiteral("-p"), QString::fromStdString(queue), QStringLiteral("-E"),
                         QStringLiteral("-v"), QStringLiteral("cups-pdf:/rakumore-test"),
                         QStringLiteral("-P"), QString::fromStdString(ppd.string())});
        return r.exitCode == 0 ? std::string() : "lpadmin " + queue + ": " + r.output;
    }

    fs::path outputOf(const std::string& queue) const { return dir_ / ("out-" + queue); }

    // The server's error log, for a failure's message.
    std::string log() const { return slurp(dir_ / "log" / "error_log"); }

  private:
    // What the server's threads stand at, as /proc tells their states
    // ("TID (cupsd) STATE ..."): all stopped (T), or it is gone (no thread,
    // or a dead one).
    enum class Standing { Running, Stopped, Gone };
    Standing standing() const
    {
        std::error_code ec;
        Standing standing = Standing::Gone;
        for (const auto& task :
             fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
            const std::string line = slurp(task.path() / "stat");
            const auto close = line.rfind(')');
            const char state = close + 2 < line.size() ? line[close + 2] : 'X';
            if (state == 'Z' || state == 'X')
                return Standing::Gone;
            if (state != 'T')
                standing = Standing::Running;
            else if (standing == Standing::Gone)
                standing = Standing::Stopped;
        }
        return standing;
    }

    bool answers() const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = socket();
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    fs::path dir_;
    std::unique_ptr<QProcess> process_;
    pid_t pid_ = 0;
};

// The client side of CUPS for the whole test program: its own empty
// configuration and home, so that neither the system's client.conf nor
// anyone's lpoptions names a server or a default; the environment as it was
// afterwards.
class ClientEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override { settings_.emplace(); }
    void TearDown() override { settings_.reset(); }

  private:
    static std::string madeFolder(const fs::path& folder)
    {
        fs::create_directories(folder);
        return folder.string();
    }
    struct Settings {
        testing_support::TempFolder folder{"rkcups-client"};
        testing_support::ScopedVariable root{"CUPS_SERVERROOT", folder.path().string()};
        testing_support::ScopedVariable home{"HOME", madeFolder(folder.path() / "home")};
        testing_support::ScopedVariable lpdest{"LPDEST", std::nullopt};
        testing_support::ScopedVariable printer{"PRINTER", std::nullopt};
        testing_support::ScopedVariable server{"CUPS_SERVER", std::nullopt};
    };
    std::optional<Settings> settings_;
};

// The client side of CUPS for one test: settings and a home of its own, so
// that the default a test chose (lpoptions writes it there) is not the next
// test's, and as they were afterwards.
class ClientFolders
{
  public:
    ClientFolders() = default;

  private:
    testing_support::TempFolder folder_{"rkcups-client"};
    testing_support::ScopedVariable root_{"CUPS_SERVERROOT", folder_.path().string()};
    testing_support::ScopedVariable home_{"HOME", folder_.path().string()};
};

// The print server this process's CUPS calls go to (CUPS_SERVER, and
// libcups's choice made from it) as it was before the scope, whichever
// server a test used meanwhile, also when a failed assertion ends the test.
class ServerChoiceKept
{
  public:
    ServerChoiceKept() = default;

  private:
    static std::optional<std::string> current()
    {
        const char* server = std::getenv("CUPS_SERVER");
        return server ? std::optional<std::string>(server) : std::nullopt;
    }
    // Destroyed last, once the variable is as it was: libcups chooses anew.
    struct Forget {
        ~Forget() { cupsSetServer(nullptr); }
    } forget_;
    testing_support::ScopedVariable variable_{"CUPS_SERVER", current()};
};

// Stands at a print server's address in front of the real one: it passes the
// first `answered` connections on to the server at `target` (none when
// empty), then takes every later connection and never answers, as a hung
// print server on the network does. It can also cut a connection it passes
// on once the client has sent so many bytes, as if the client were killed
// there; the connections after it are then not answered either. It can hold
// back the server's answers on a connection for a while, as a loaded server
// answers late. And it can run a test's hook (stopping the server) at a
// given byte of a job's request on its way through.
class ServerRelay
{
  public:
    using Where = testing_support::ServerListener::Where;

    // Listens on a Unix socket of its own, or on a free port of 127.0.0.1.
    ServerRelay(std::string target, int answered, Where where = Where::UnixSocket)
        : target_(std::move(target)), answered_(answered), listener_("rkrelay", 64, where)
    {
        listener_.serve([this] { loop(); });
    }
    ~ServerRelay() { listener_.stop(); }
    ServerRelay(const ServerRelay&) = delete;
    ServerRelay& operator=(const ServerRelay&) = delete;

    bool listening() const { return listener_.serving(); }
    std::string socket() const { return listener_.path(); }
    int port() const { return listener_.port(); }
    // From now on this process's CUPS calls, and the programs it starts, go
    // to the relay: to its socket, or by `host` to its port.
    void use(const std::string& host = {}) const
    {
        const std::string server =
            host.empty() ? socket() : host + ":" + std::to_string(listener_.port());
        setenv("CUPS_SERVER", server.c_str(), 1);
        cupsSetServer(nullptr);
    }
    // The next connection passed on is cut after the client sent `bytes`.
    void cutAfter(std::size_t bytes) { cutAfter_ = bytes; }
    // The server's answers on the next connection passed on reach the client
    // only `delay` after the relay took the connection.
    void delayAnswers(std::chrono::milliseconds delay) { delay_ = delay.count(); }
    // On the next connection passed on whose request (by its Content-Length)
    // is larger than `larger` bytes, which a job's is and a lookup's is not:
    // runs `hook` on the relay's thread just before the client's byte `at`
    // goes on to the server (at 0: the request's last byte).
    void beforeByte(std::size_t at, std::function<void()> hook, std::size_t larger = 4096)
    {
        const std::lock_guard<std::mutex> lock(armed_);
        hook_ = {at, larger, std::move(hook)};
    }
    // Connections taken so far.
    int connections() const { return connections_; }
    // When it took the latest: from then on a client it keeps silent to
    // waits for it.
    std::chrono::steady_clock::time_point lastTaken() const
    {
        return std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(lastTaken_.load()));
    }

  private:
    struct Hook {
        std::size_t at = 0, larger = 0;
        std::function<void()> run;
    };

    using Clock = std::chrono::steady_clock;

    struct Pair {
        int client, server;
        std::size_t sent = 0;
        std::size_t cutAt = 0; // 0: never
        std::string head;      // the request's first bytes, up to its header's end
        std::size_t whole = 0; // the request's length, once its header is read
        Hook hook;
        Clock::time_point answerAt{}; // the server's bytes wait until then
    };

    // Reads the request's length from its header as its bytes pass.
    static void follow(Pair& p, const char* data, std::size_t size)
    {
        if (p.whole || p.head.size() > 16384)
            return;
        p.head.append(data, std::min(size, std::size_t(16384)));
        const auto end = p.head.find("\r\n\r\n");
        if (end == std::string::npos)
            return;
        std::string lower = p.head.substr(0, end);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        const auto field = lower.find("\r\ncontent-length:");
        if (field != std::string::npos)
            p.whole = end + 4 + std::stoul(lower.substr(field + 17));
    }

    // Runs the armed hook when this pair's client is about to pass its byte.
    void hookBefore(Pair& p, std::size_t pass)
    {
        if (!p.hook.run && p.whole) {
            const std::lock_guard<std::mutex> lock(armed_);
            if (hook_.run && p.whole > hook_.larger)
                p.hook = std::exchange(hook_, Hook{});
        }
        if (!p.hook.run)
            return;
        const std::size_t at = p.hook.at ? p.hook.at : p.whole;
        if (p.sent + pass >= at)
            std::exchange(p.hook.run, nullptr)();
    }

    void loop()
    {
        std::vector<Pair> pairs;
        std::vector<int> silent;
        char buffer[65536];
        for (;;) {
            std::vector<pollfd> fds{{listener_.wakeFd(), POLLIN, 0}, {listener_.fd(), POLLIN, 0}};
            const Clock::time_point now = Clock::now();
            int timeout = -1;
            for (const Pair& p : pairs) {
                const bool held = now < p.answerAt;
                if (held) {
                    const auto left =
                        std::chrono::ceil<std::chrono::milliseconds>(p.answerAt - now);
                    timeout =
                        timeout < 0 ? int(left.count()) : std::min(timeout, int(left.count()));
                }
                fds.push_back({p.client, POLLIN, 0});
                fds.push_back({p.server, short(held ? 0 : POLLIN), 0});
            }
            if (::poll(fds.data(), fds.size(), timeout) < 0)
                continue;
            if (fds[0].revents)
                break;
            // Only the pairs polled have their entries in fds: a connection
            // taken below joins them for the next round.
            std::vector<Pair> kept;
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                Pair& p = pairs[i];
                bool open = true;
                if (fds[2 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t n = ::read(p.client, buffer, sizeof buffer);
                    std::size_t pass = n > 0 ? std::size_t(n) : 0;
                    follow(p, buffer, pass);
                    if (p.cutAt && p.sent + pass >= p.cutAt) {
                        pass = p.cutAt - p.sent;
                        open = false;
                        answered_ = 0;
                    }
                    if (pass) {
                        hookBefore(p, pass);
                        sendAll(p.server, buffer, pass);
                    }
                    p.sent += pass;
                    open = open && n > 0;
                }
                if (open && (fds[3 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR))) {
                    const ssize_t n = ::read(p.server, buffer, sizeof buffer);
                    if (n > 0)
                        sendAll(p.client, buffer, std::size_t(n));
                    open = n > 0;
                }
                if (open) {
                    kept.push_back(std::move(p));
                } else {
                    ::close(p.client);
                    ::close(p.server);
                }
            }
            pairs.swap(kept);
            if (fds[1].revents & POLLIN) {
                const int client = ::accept(listener_.fd(), nullptr, nullptr);
                lastTaken_ = Clock::now().time_since_epoch().count();
                ++connections_;
                const int server = passOn() ? connectTarget() : -1;
                if (server >= 0) {
                    pairs.push_back({client,
                                     server,
                                     0,
                                     cutAfter_.exchange(0),
                                     {},
                                     0,
                                     {},
                                     Clock::now() + std::chrono::milliseconds(delay_.exchange(0))});
                } else {
                    silent.push_back(client);
                }
            }
        }
        for (const Pair& p : pairs) {
            ::close(p.client);
            ::close(p.server);
        }
        for (int fd : silent)
            ::close(fd);
    }

    bool passOn()
    {
        if (target_.empty() || answered_ <= 0)
            return false;
        --answered_;
        return true;
    }

    int connectTarget() const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un addr = testing_support::unixAddress(target_);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    static void sendAll(int fd, const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            data += n;
            size -= std::size_t(n);
        }
    }

    std::string target_;
    std::atomic<int> answered_;
    std::atomic<std::size_t> cutAfter_{0};
    std::atomic<long long> delay_{0};
    std::mutex armed_;
    Hook hook_;
    std::atomic<int> connections_{0};
    std::atomic<Clock::rep> lastTaken_{0};
    // Last: its thread stops before the members it uses go.
    testing_support::ServerListener listener_;
};

// The scripted host with the real program's printers, so that the
// program's own messages show in its events and its jobs go to real
// printers; its settings in a file of the test's own.
class CupsHost : public platform::ScriptHost
{
  public:
    explicit CupsHost(const fs::path& settings) : qt(settings.string()) {}
    platform::PrinterList printers() override { return qt.printers(); }
    platform::PrinterChoice choosePrinter() override
    {
        platform::PrinterChoice choice = qt.choosePrinter();
        if (afterChoosing)
            afterChoosing();
        return choice;
    }
    platform::DefaultPrinterChange setDefaultPrinter(const std::string& name) override
    {
        return qt.setDefaultPrinter(name);
    }
    std::function<void(std::string)> printRecorder() override { return {}; }
    platform::QtHost qt;
    // Runs once a print action has looked up its printer.
    std::function<void()> afterChoosing;
};

} // namespace cups_testing
