// The windows on a real desktop: an X server and a window manager of the
// test's own (Xvfb and openbox, on a display number that Xvfb picks), the
// program's windows in rakumore-driver on that display, and what the window
// manager reports afterwards: which window is active, which is on top.
//
// Without Xvfb, openbox or xprop the test is skipped, saying why.

#include "records/keys.h"
#include "records/paths.h"
#include "registry/companyrecord.h"
#include "registry/employeerecord.h"
#include "tests/support/tempdrive.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <regex>
#include <signal.h>
#include <sstream>
#include <sys/prctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

std::string findTool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromUtf8(name)).toStdString();
}

// Why the test cannot run here, or empty.
std::string missingPrerequisite()
{
    for (const char* tool : {"Xvfb", "openbox", "xprop"})
        if (findTool(tool).empty())
            return std::string(tool) + " is missing (install xvfb, openbox and x11-utils)";
    return {};
}

// A child process that ends with the test process, should that die first;
// it does not hold the descriptor `notInChild` open.
std::unique_ptr<QProcess> childProcess(const QProcessEnvironment& env, int notInChild = -1)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setChildProcessModifier([notInChild] {
        if (notInChild >= 0)
            ::close(notInChild);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    return p;
}

void stop(std::unique_ptr<QProcess>& p)
{
    if (!p)
        return;
    p->terminate();
    if (!p->waitForFinished(5000)) {
        p->kill();
        p->waitForFinished(2000);
    }
    p.reset();
}

// How long Xvfb, openbox, the driver and the window manager's work may take
// on a busy machine (each step a program started, or a round of xprop runs),
// in milliseconds. Only a desktop that does not come up waits this long.
constexpr int kStartUp = 60000;

// Xvfb with openbox on it, both stopped when this ends.
class Desktop
{
  public:
    ~Desktop()
    {
        stop(windowManager_);
        stop(server_);
        if (!home_.empty()) {
            std::error_code ec;
            fs::remove_all(home_, ec);
        }
    }

    // Empty when the desktop is up and the window manager manages it.
    std::string start()
    {
        // Xvfb picks a free display and writes its number to this pipe once
        // it takes connections, so that tests running side by side never
        // share one.
        int ready[2];
        if (pipe(ready) != 0)
            return "no pipe";
        server_ = childProcess(QProcessEnvironment::systemEnvironment(), ready[0]);
        server_->setProcessChannelMode(QProcess::MergedChannels);
        server_->start(QString::fromStdString(findTool("Xvfb")),
                       {QStringLiteral("-displayfd"), QString::number(ready[1]),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        ::close(ready[1]);
        const std::string number = readLine(ready[0], kStartUp);
        ::close(ready[0]);
        if (number.empty())
            return "Xvfb gave no display: " + server_->readAll().toStdString();
        display_ = ":" + number;

        // openbox with its packaged settings, never a user's own.
        std::string tmpl = (fs::temp_directory_path() / "rkdesk-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            return "no temporary folder";
        home_ = tmpl;
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("HOME"), QString::fromStdString(home_.string()));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(home_.string()));
        windowManager_ = childProcess(env);
        windowManager_->setProcessChannelMode(QProcess::MergedChannels);
        windowManager_->start(QString::fromStdString(findTool("openbox")),
                              {QStringLiteral("--sm-disable")});
        if (!windowManager_->waitForStarted(5000))
            return "openbox did not start";
        QElapsedTimer clock;
        clock.start();
        while (xprop({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                   .find("window id") == std::string::npos) {
            if (windowManager_->state() != QProcess::Running || clock.elapsed() > kStartUp)
                return "openbox did not take the display: " +
                       windowManager_->readAll().toStdString();
            QThread::msleep(50);
        }
        return {};
    }

    // The environment of a program on this desktop.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return env;
    }

    std::string xprop(const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QString::fromStdString(findTool("xprop")), args);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(2000);
            return {};
        }
        return p.readAllStandardOutput().toStdString();
    }

  private:
    static std::string readLine(int fd, int timeoutMs)
    {
        std::string line;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char c;
            if (::read(fd, &c, 1) != 1)
                break;
            if (c == '\n')
                return line;
            line += c;
        }
        return {};
    }

    std::unique_ptr<QProcess> server_, windowManager_;
    std::string display_;
    fs::path home_;
};

// What the window manager shows: the active window and the stacking order,
// by window name, bottom first.
struct Screen {
    std::string active;
    std::vector<std::string> stacking;

    bool operator==(const Screen&) const = default;
    std::string top() const { return stacking.empty() ? std::string() : stacking.back(); }
    bool shows(const std::string& name) const
    {
        return std::find(stacking.begin(), stacking.end(), name) != stacking.end();
    }
    std::string describe() const
    {
        std::string s = "active \"" + active + "\", stacking bottom to top:";
        for (const auto& n : stacking)
            s += " \"" + n + "\"";
        return s;
    }
};

Screen readScreen(const Desktop& desktop)
{
    auto nameOf = [&](const std::string& id) {
        const std::string out =
            desktop.xprop({QStringLiteral("-id"), QString::fromStdString(id),
                           QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")});
        std::smatch m;
        return std::regex_search(out, m, std::regex("= \"(.*)\"")) ? m[1].str() : id;
    };
    const std::string root = desktop.xprop({QStringLiteral("-root"), QStringLiteral("-notype"),
                                            QStringLiteral("_NET_ACTIVE_WINDOW"),
                                            QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    Screen s;
    const std::regex id("0x[0-9a-f]+");
    std::istringstream lines(root);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> ids;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), id);
             it != std::sregex_iterator(); ++it)
            ids.push_back(it->str());
        if (line.rfind("_NET_ACTIVE_WINDOW", 0) == 0 && !ids.empty() && ids[0] != "0x0")
            s.active = nameOf(ids[0]);
        else if (line.rfind("_NET_CLIENT_LIST_STACKING", 0) == 0)
            for (const auto& i : ids)
                s.stacking.push_back(nameOf(i));
    }
    return s;
}

// rakumore-driver on the desktop: the program's windows, driven by commands.
class Program
{
  public:
    Program(const Desktop& desktop, const fs::path& driveC)
    {
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("RAKUMORE_DRIVE_C"), QString::fromStdString(driveC.string()));
        env.insert(QStringLiteral("HOME"), QString::fromStdString(driveC.string()));
        process_ = childProcess(env);
        process_->start(QStringLiteral(RAKUMORE_DRIVER), QStringList{});
        process_->waitForStarted(10000);
    }
    ~Program()
    {
        if (process_) {
            process_->closeWriteChannel();
            process_->waitForFinished(5000);
        }
        stop(process_);
    }

    // Runs the command, if any, then lets the program handle what the
    // window system sent it meanwhile; returns what the command printed, or
    // "error: …".
    std::string run(const std::string& command = {})
    {
        if (!command.empty())
            process_->write(QByteArray::fromStdString(command + "\n"));
        // Its answer shows that the driver has run its event loop.
        process_->write("get Form1\n");
        std::string out;
        QElapsedTimer clock;
        clock.start();
        while (out.find("Form1.visible=") == std::string::npos) {
            if (clock.elapsed() > kStartUp || process_->state() != QProcess::Running)
                return "error: the driver did not answer: " + out +
                       process_->readAllStandardError().toStdString();
            if (!process_->canReadLine())
                process_->waitForReadyRead(100);
            while (process_->canReadLine())
                out += process_->readLine().toStdString();
        }
        out.erase(out.find("Form1.caption="));
        return out;
    }

  private:
    std::unique_ptr<QProcess> process_;
};

constexpr const char* kMainWindow = "平成 18 年分のラクモア";
constexpr const char* kLedger = "源泉徴収簿";
constexpr const char* kPrintWindow = "年末調整印刷";

// Waits, keeping the program's event loop turning, until the screen shows
// what `done` asks for and has stayed so for a while: the window manager
// has then handled everything that the program asked of it. Bounded.
Screen settle(Program& program, const Desktop& desktop,
              const std::function<bool(const Screen&)>& done)
{
    constexpr int kSteadyPolls = 6;
    Screen last;
    int steady = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartUp) {
        const std::string out = program.run();
        if (!out.empty()) {
            ADD_FAILURE() << out;
            break;
        }
        Screen now = readScreen(desktop);
        steady = (now == last && done(now)) ? steady + 1 : 0;
        last = std::move(now);
        if (steady == kSteadyPolls)
            return last;
        QThread::msleep(50);
    }
    ADD_FAILURE() << "the desktop did not settle: " << last.describe();
    return last;
}

class OnTheDesktop : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (const std::string why = missingPrerequisite(); !why.empty())
            GTEST_SKIP() << why;
        fs::create_directories(records::yearFolder("H18"));
        fs::create_directories(records::companyFolder());
        fs::create_directories(records::employeeFolder());
        registry::CompanyRecord company;
        company.companyCode = 12;
        company.companyName = "株式会社ラクモア商事";
        ASSERT_TRUE(registry::companyRecordLines(company).writeTo(records::companyRecordPath(12)));
        registry::EmployeeRecord employee;
        employee.employeeNumber = 1;
        employee.name = "山田 太郎";
        employee.birthEra = "昭和";
        employee.payKind[3] = "給与";
        ASSERT_TRUE(registry::employeeRecordWriter(employee).writeTo(
            records::employeeRecordPath(*records::personKey(12, 1))));
        const std::string why = desktop.start();
        ASSERT_TRUE(why.empty()) << why;
    }

    testing_support::TempDrive drive;
    Desktop desktop;
};

TEST_F(OnTheDesktop, BackFromThePrintWindowLeavesTheMainWindowActiveAndOnTop)
{
    Program program(desktop, drive.root());
    settle(program, desktop, [](const Screen& now) { return now.active == kMainWindow; });

    // Choosing the employee opens the ledger in front.
    ASSERT_EQ(program.run("select Form1.List1 0"), "");
    ASSERT_EQ(program.run("select Form1.List2 0"), "");
    Screen s = settle(program, desktop, [](const Screen& now) { return now.active == kLedger; });
    EXPECT_EQ(s.top(), kLedger) << s.describe();

    ASSERT_EQ(program.run("press Form1.Command6"), "");
    s = settle(program, desktop, [](const Screen& now) { return now.active == kPrintWindow; });
    EXPECT_EQ(s.top(), kPrintWindow) << s.describe();

    // "初期画面に戻る" hides the ledger with the print window, and the
    // selection it repeats shows the ledger again: the main window must
    // still end in front of it once the window manager has mapped it.
    ASSERT_EQ(program.run("press Form7.Command14"), "");
    s = settle(program, desktop,
               [](const Screen& now) { return now.shows(kLedger) && !now.shows(kPrintWindow); });
    EXPECT_EQ(s.active, kMainWindow) << s.describe();
    EXPECT_EQ(s.top(), kMainWindow) << s.describe();
}

} // namespace
