// The program itself, `rakumore`, started as the clerk starts it (on a
// drive C of the test's own) and ended by its main window's 終了: it ends
// with 0, and in a sanitizer build it looks for leaks as it ends, though
// it ends by std::_Exit, and fails on one.

#include "platform/leakcheck.h"
#include "tests/support/tempfolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

TEST(TheProgram, EndsByItsEndButtonWithItsLeakCheck)
{
    const testing_support::TempFolder drive("rakumore-end-drive");
    ASSERT_FALSE(drive.path().empty());
    const QString root = QString::fromStdString(drive.path().string());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("RAKUMORE_DRIVE_C"), root);
    // The program's settings and the print server's are the test's own.
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
    env.insert(QStringLiteral("CUPS_SERVER"), root + QStringLiteral("/no-server.sock"));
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
