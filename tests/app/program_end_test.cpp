// The program itself, `rakumore`, started as the clerk starts it (on a
// drive C of the test's own) and ended by its main window's 終了: it ends
// with 0, and in a sanitizer build it looks for leaks as it ends, though
// it ends by std::_Exit, and fails on one. And killed while its start's box
// about a save cut short stands: the next start shows the box again.

#include "platform/core/files.h"
#include "platform/core/savetogether.h"
#include "platform/leakcheck.h"
#include "records/paths.h"
#include "tests/support/killedchild.h"
#include "tests/support/scopedvariable.h"
#include "tests/support/tempfolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace
{

// The program or its driver, started on the drive as the clerk starts it;
// its settings and the print server's are the test's own.
QProcessEnvironment environmentOn(const QString& root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("RAKUMORE_DRIVE_C"), root);
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
    env.insert(QStringLiteral("CUPS_SERVER"), root + QStringLiteral("/no-server.sock"));
    return env;
}

} // namespace

TEST(TheProgram, EndsByItsEndButtonWithItsLeakCheck)
{
    const testing_support::TempFolder drive("rakumore-end-drive");
    ASSERT_FALSE(drive.path().empty());
    const QString root = QString::fromStdString(drive.path().string());
    QProcessEnvironment env = environmentOn(root);
    env.insert(QStringLiteral("RAKUMORE_PRESS_END"), QStringLiteral("1"));
#ifdef RAKUMORE_LEAK_CHECK
    // LeakSanitizer names each thread it looks at as it checks: only a check
    // that was made names one.
    const QString options = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"),
               options + (options.isEmpty() ? "" : ":") + QStringLiteral("log_threads=1"));
#endif
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(RAKUMORE_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(30000)) << "rakumore did not start";
    // A sanitizer build on a busy machine starts slowly.
    ASSERT_TRUE(program.waitForFinished(240000)) << "rakumore did not end";
    const std::string errors = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(program.exitCode(), 0) << errors;
#ifdef RAKUMORE_LEAK_CHECK
    EXPECT_NE(errors.find("Processing thread"), std::string::npos)
        << "no leak check as the program ended:\n"
        << errors;
#endif
}

namespace
{

// What the driver's start did: each event it printed, those of boxes
// titled `title` where one is given.
std::vector<std::string> startEvents(const QString& root, const std::string& title = {})
{
    QProcess driver;
    driver.setProcessEnvironment(environmentOn(root));
    driver.start(QStringLiteral(RAKUMORE_DRIVER), {});
    if (!driver.waitForStarted(30000))
        return {"the driver did not start"};
    driver.write("events\n");
    driver.closeWriteChannel();
    if (!driver.waitForFinished(240000))
        return {"the driver did not end"};
    std::vector<std::string> events;
    for (const QByteArray& line : driver.readAllStandardOutput().split('\n'))
        if (!line.isEmpty() && (title.empty() || line.startsWith(QByteArray::fromStdString(
                                                     "box title=" + title + " "))))
            events.push_back(line.toStdString());
    if (title.empty())
        events.push_back("exit code " + std::to_string(driver.exitCode()));
    return events;
}

// The boxes the driver's start showed titled 前回の保存.
std::vector<std::string> startBoxes(const QString& root)
{
    return startEvents(root, "前回の保存");
}

// Whether something holds the folder's lock.
bool held(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return taken;
}

} // namespace

TEST(TheProgram, ShowsASaveCutShortAgainAfterAKillWhileItsBoxStandsAndNotOnceAnswered)
{
    const testing_support::TempFolder drive("rakumore-box-drive");
    ASSERT_FALSE(drive.path().empty());
    const QString root = QString::fromStdString(drive.path().string());
    // A posting killed between its two moves.
    {
        testing_support::ScopedVariable driveC("RAKUMORE_DRIVE_C", drive.path().string());
        const std::filesystem::path year = records::yearFolder("H18");
        std::filesystem::create_directories(year);
        ASSERT_TRUE(platform::writeWhole(year / "1010.txt", "old ledger"));
        ASSERT_TRUE(platform::writeWhole(year / "1010001.txt", "old payslip"));
        ASSERT_FALSE(testing_support::runInChildKilledAtPoint(platform::FaultPoint::Rename, 1, [&] {
                         platform::SaveTogether together(
                             records::dataTree(), "会社コード 1、個人コード 1 の1月分の給与計算");
                         platform::writeWhole(year / "1010001.txt", "new payslip");
                         platform::writeWhole(year / "1010.txt", "new ledger");
                         together.commit();
                     }).finished);
    }
    // The program shows its box, and is killed while the box stands.
    QProcess program;
    program.setProcessEnvironment(environmentOn(root));
    program.start(QStringLiteral(RAKUMORE_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(30000)) << "rakumore did not start";
    const auto told = [&] {
        for (const auto& e : std::filesystem::directory_iterator(drive.path() / "年末調整"))
            if (e.path().filename().string().ends_with("-told"))
                return true;
        return false;
    };
    for (int waited = 0; waited < 2400 && !told(); ++waited)
        program.waitForFinished(100);
    ASSERT_TRUE(told()) << "no words stood beside the data tree";
    // The box stands until it is answered: give it time to show.
    program.waitForFinished(2000);
    ASSERT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(30000);
    const std::string words =
        "box title=前回の保存 text=前回、会社コード 1、個人コード 1 の1月分の給与計算を保存する途"
        "中で、プログラムが止まりました。\\n「H18\\1010001.txt」と「H18\\1010.txt」を、保存の前の"
        "内容に戻しました。この保存はされていないので、もう一度入力して保存してください。 "
        "buttons=OK icon=exclamation reply=OK";
    EXPECT_EQ(startBoxes(root), std::vector<std::string>{words});
    EXPECT_EQ(startBoxes(root), std::vector<std::string>{});
}

TEST(TheProgram, ASecondStartOnDataInUseIsToldAndEndsWhileACopyOfTheDataStartsAlongside)
{
    const testing_support::TempFolder drive("rakumore-two-drive");
    const testing_support::TempFolder other("rakumore-copy-drive");
    ASSERT_FALSE(drive.path().empty() || other.path().empty());
    const std::filesystem::path tree = drive.path() / "年末調整";
    std::filesystem::create_directories(tree / "H18年末調整");
    const QString root = QString::fromStdString(drive.path().string());

    QProcess first;
    first.setProcessEnvironment(environmentOn(root));
    first.start(QStringLiteral(RAKUMORE_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted(30000)) << "rakumore did not start";
    for (int waited = 0; waited < 2400 && !held(tree); ++waited)
        first.waitForFinished(100);
    ASSERT_TRUE(held(tree)) << "the first copy does not hold its data";

    // The second copy on the same data is told so, whatever holds it, and ends.
    EXPECT_EQ(
        startEvents(root),
        (std::vector<std::string>{
            "box title=ラクモアの起動 text=このデータ（「" + tree.string() +
                "」）は、ほかのプログラムが使っています。別に起動しているラクモアがあれば、そち"
                "らを使ってください。ラクモアは、一つのデータに一つしか起動できません。\\n「OK」"
                "を押すと、終了します。 buttons=OK icon=exclamation reply=OK",
            "exit 1", "exit code 1"}));
    EXPECT_EQ(first.state(), QProcess::Running);
    // A copy of the data is another tree: a copy of the program starts on it.
    std::filesystem::copy(drive.path() / "年末調整", other.path() / "年末調整",
                          std::filesystem::copy_options::recursive);
    EXPECT_EQ(startEvents(QString::fromStdString(other.path().string())),
              std::vector<std::string>{"exit code 0"});

    // Once the first has ended, the data is free again.
    first.kill();
    first.waitForFinished(30000);
    EXPECT_EQ(startEvents(root), std::vector<std::string>{"exit code 0"});
}
