#include "app/form1.h"
#include "app/startup.h"
#include "platform/core/files.h"
#include "platform/core/savetogether.h"
#include "records/paths.h"
#include "tests/registry/datafixture.h"
#include "tests/support/captionfit.h"
#include "tests/support/killedchild.h"
#include "tests/support/tempdrive.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace platform;
namespace fs = std::filesystem;

namespace
{

class MainWindow : public ::testing::Test
{
  protected:
    void SetUp() override { app::registerAllForms(); }
    void TearDown() override { unloadAllForms(); }
    app::Form1& start()
    {
        app::startProgram();
        return formAs<app::Form1>("Form1");
    }
    // A posting killed between its two moves: the payslip new, the ledger
    // old.
    void killPostingBetweenItsMoves()
    {
        drive.writeRecord(ledger, {"old ledger"});
        drive.writeRecord(payslip, {"old payslip"});
        ASSERT_FALSE(testing_support::runInChildKilledAtPoint(FaultPoint::Rename, 1, [&] {
                         SaveTogether together(records::dataTree(),
                                               "会社コード 1、個人コード 1 の1月分の給与計算");
                         writeWhole(drive.root() / payslip, "new payslip");
                         writeWhole(drive.root() / ledger, "new ledger");
                         together.commit();
                     }).finished);
        ASSERT_EQ(drive.readBytes(payslip), "new payslip");
    }
    testing_support::TempDrive drive;
    const std::string ledger = "年末調整/H18年末調整/1010.txt";
    const std::string payslip = "年末調整/H18年末調整/1010001.txt";
};

} // namespace

TEST_F(MainWindow, ChangingTheYearHidesEveryWindowThatShowsOneYearsData)
{
    auto& f1 = start();
    for (const char* f : {"Form2", "Form8", "Form10", "Form16", "Form17", "Form13"})
        showForm(f);
    f1.Option1.setValue(true);
    for (const char* f : {"Form2", "Form8", "Form10", "Form16"})
        EXPECT_FALSE(form(f).isVisible()) << f;
    // The batch print and summary windows keep what they show.
    EXPECT_TRUE(form("Form17").isVisible());
    EXPECT_TRUE(form("Form13").isVisible());
    EXPECT_EQ(f1.yearCode(), "H13");
}

TEST_F(MainWindow, StartUpRemovesWhatACrashLeftHalfWritten)
{
    struct Run {
        std::vector<std::string> torn, whole;
    };
    // First a drive with PDFs but no data tree yet (a PDF can be printed
    // before anything is registered), then one with both.
    const Run runs[] = {
        {{"年末調整印刷/.20070115-100000-1.pdf.Ab12Cd"}, {"年末調整印刷/20070115-100000-1.pdf"}},
        {{"年末調整印刷/.20070115-100000-2.pdf.k9LmN0", "年末調整/年調法人名/.1.txt.x1Y2z3",
          "年末調整/H18年末調整/.1010.txt.Qq9Zz0"},
         {"年末調整印刷/20070115-100000-1.pdf", "年末調整/年調法人名/1.txt",
          "年末調整/H18年末調整/1010.txt"}},
    };
    for (const Run& run : runs) {
        for (const auto& f : run.torn)
            drive.writeRecord(f, {"torn"});
        for (const auto& f : run.whole)
            drive.writeRecord(f, {"whole"});
        start();
        for (const auto& f : run.torn)
            EXPECT_FALSE(drive.exists(f)) << f;
        for (const auto& f : run.whole)
            EXPECT_TRUE(drive.exists(f)) << f;
        unloadAllForms();
    }
}

TEST_F(MainWindow, StartUpUndoesASaveAKillCutShortAndTellsItOnceBeforeAnyWindowReads)
{
    killPostingBetweenItsMoves();
    const std::string ledgerBefore = drive.readBytes(ledger);

    start();
    const auto events = drive.host().takeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(),
              "box title=前回の保存 text=前回、会社コード 1、個人コード 1 の1月分の給与計算を保存す"
              "る途中で、プログラムが止まりました。\\n「H18\\1010001.txt」と「H18\\1010.txt」を"
              "、保存の前の内容に戻しました。この保存はされていないので、もう一度入力して保存してく"
              "ださい。 buttons=OK icon=exclamation reply=OK");
    EXPECT_EQ(drive.readBytes(payslip), "old payslip\r\n");
    EXPECT_EQ(drive.readBytes(ledger), ledgerBefore);
    unloadAllForms();
    // Told once: the next start has nothing to say of it.
    start();
    for (const auto& e : drive.host().takeEvents())
        EXPECT_EQ(e.find("前回の保存"), std::string::npos) << e;
}

TEST_F(MainWindow, AStartOnATreeSomethingElseHoldsIsToldSoAndEndsTouchingNothing)
{
    // A posting cut short, and something else (another copy of the
    // program, or another program) that holds the data tree for a while.
    killPostingBetweenItsMoves();
    const auto patience = treeLockPatience();
    treeLockPatience() = std::chrono::milliseconds(200);
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        const TreeLock lock(records::dataRoot());
        char byte = lock.held() ? 1 : 0;
        if (::write(ready[1], &byte, 1) != 1 || ::read(done[0], &byte, 1) != 1)
            ::_exit(1);
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 1);
    bool ended = false;
    try {
        start();
    } catch (const ProgramEnded& e) {
        ended = e.code != 0;
    }
    // Told whatever holds the tree, and ended at OK, before any window
    // or the recovery looked at it.
    EXPECT_TRUE(ended);
    EXPECT_EQ(
        drive.host().takeEvents(),
        (std::vector<std::string>{
            "box title=ラクモアの起動 text=このデータ（「" + records::dataRoot().string() +
                "」）は、ほかのプログラムが使っています。別に起動しているラクモアがあれば、そち"
                "らを使ってください。ラクモアは、一つのデータに一つしか起動できません。\\n「OK」"
                "を押すと、終了します。 buttons=OK icon=exclamation reply=OK",
            "exit 1"}));
    EXPECT_EQ(drive.readBytes(payslip), "new payslip");
    EXPECT_FALSE(form("Form1").isVisible());
    // Once the other lets go, the next start holds the tree and recovers.
    char byte = 1;
    ASSERT_EQ(::write(done[1], &byte, 1), 1);
    int status = 0;
    ::waitpid(other, &status, 0);
    treeLockPatience() = patience;
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
    start();
    const auto events = drive.host().takeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().rfind("box title=前回の保存 ", 0), 0u) << events.front();
    EXPECT_EQ(drive.readBytes(payslip), "old payslip\r\n");
    EXPECT_TRUE(form("Form1").isVisible());
}

TEST_F(MainWindow, OnlyTheYearsThatSwitchCanBeChosen)
{
    auto& f1 = start();
    f1.Option1.setValue(true);
    // "１５年" to "１７年" switch nothing: they are shown but cannot be ticked,
    // so the year ticked is the year shown.
    for (auto* o : {&f1.Option3, &f1.Option4, &f1.Option5}) {
        EXPECT_TRUE(o->isVisible()) << o->name();
        EXPECT_FALSE(o->isEnabled()) << o->name();
        o->click(); // as the operator clicks
        EXPECT_FALSE(o->value()) << o->name();
    }
    EXPECT_TRUE(f1.Option1.value());
    EXPECT_EQ(f1.Label1.caption(), QStringLiteral("平成 13 年分"));
    for (auto* o : {&f1.Option1, &f1.Option2, &f1.Option6})
        EXPECT_TRUE(o->isEnabled()) << o->name();
    f1.Option6.click();
    EXPECT_EQ(f1.yearCode(), "H18");
    EXPECT_EQ(f1.Label1.caption(), QStringLiteral("平成 18 年分"));
}

TEST_F(MainWindow, ClosingTheFrameEndsTheProgramWithABeep)
{
    auto& f1 = start();
    drive.host().takeEvents();
    int cancel = 0;
    EXPECT_THROW(f1.Form_QueryUnload(cancel, 0), ProgramEnded);
    EXPECT_EQ(drive.host().takeEvents(), (std::vector<std::string>{"beep", "exit 0"}));
    // Unloads for other reasons are not the operator's close.
    EXPECT_NO_THROW(f1.Form_QueryUnload(cancel, 1));
}

TEST_F(MainWindow, ADamagedCompanyRecordIsLeftOutAndReported)
{
    const std::vector<std::string> whole = {"4",  "0",  "13", "1",      "1",
                                            "13", "12", "31", "\"フ\"", "\"丁\""};
    drive.writeRecord("年末調整/年調法人名/3.txt", {"3", "0"});
    drive.writeRecord("年末調整/年調法人名/4.txt", whole);
    // A number line that holds text: never listed as "00 : …".
    auto textCode = whole;
    textCode[0] = "五";
    drive.writeRecord("年末調整/年調法人名/5.txt", textCode);
    auto textCapital = whole;
    textCapital[1] = "1,000万";
    drive.writeRecord("年末調整/年調法人名/6.txt", textCapital);
    // Records that name another company, none or a negative one: never
    // listed under that code, nor chosen as that company.
    for (auto [file, code] : {std::pair{7, "4"}, {8, ""}, {9, "-5"}, {10, "   "}}) {
        auto other = whole;
        other[0] = code;
        drive.writeRecord("年末調整/年調法人名/" + std::to_string(file) + ".txt", other);
    }
    auto& f1 = start();
    ASSERT_EQ(f1.List1.listCount(), 1);
    EXPECT_EQ(f1.List1.itemText(0), "04 : 丁");
    auto ev = drive.host().takeEvents();
    ASSERT_EQ(ev.size(), 1u);
    // A blank code line in a record short of its layout stands before its
    // data, as far as the file can tell.
    std::string files;
    for (int c : {3, 5, 6, 7, 8, 9, 10})
        files += "\\n会社コード " + std::to_string(c) + " (" + std::to_string(c) + ".txt): " +
                 (c == 8 || c == 10 ? "記録の前に空の行があります。壊れています。"
                                    : "壊れているか、途中で切れています。");
    EXPECT_NE(ev[0].find("text=読み取れない会社のデータがあるため、一覧に表示していません。" +
                         files + " buttons="),
              std::string::npos)
        << ev[0];

    f1.Text161.setText("7");
    f1.Command12.press();
    ev = drive.host().takeEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("会社のデータを読み取れません。壊れているか、途中で切れています。"
                         "\\n会社コード 7 (7.txt)"),
              std::string::npos)
        << ev[0];
    EXPECT_EQ(platform::text("Form2.Text161"), "");

    // The list is filled again at each return to the main window: what was
    // told is not told again, but a file whose content changed since is.
    f1.Command19.press();
    EXPECT_EQ(f1.List1.listCount(), 1);
    EXPECT_TRUE(drive.host().takeEvents().empty());
    drive.writeRecord("年末調整/年調法人名/3.txt", {"3", "0", "0"});
    f1.Command19.press();
    ev = drive.host().takeEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("text=読み取れない会社のデータがあるため、一覧に表示していません。"
                         "\\n会社コード 3 (3.txt): 壊れているか、途中で切れています。 buttons="),
              std::string::npos)
        << ev[0];
}

TEST_F(MainWindow, ADamagedEmployeeRecordIsReportedAndTheOthersListed)
{
    drive.writeRecord("年末調整/年調法人名/2.txt",
                      {"2", "0", "0", "0", "0", "0", "0", "0", "\"フ\"", "\"B\""});
    const fs::path second = drive.root() / "年末調整/個人名/202.txt";
    // A whole record of employee 2's but for its number line.
    auto record = [&](const std::string& number) {
        return [&, number] {
            auto lines = testing_support::employeeLines(2, "社員2");
            lines[0] = number;
            drive.writeRecord("年末調整/個人名/202.txt", lines);
        };
    };
    constexpr const char* kDamaged = "壊れているか、途中で切れています。";
    struct Case {
        const char* what;
        std::function<void()> make; // employee 2's record
        const char* cause;
    } cases[] = {
        {"short",
         [&] {
             drive.writeRecord("年末調整/個人名/202.txt", {"2", "\"フ\""});
         },
         kDamaged},
        // Its number and name stand, the rest is cut off: listed, it would
        // be offered only to be refused once chosen.
        {"cut short after 5 lines",
         [&] {
             auto lines = testing_support::employeeLines(2, "社員2");
             lines.resize(5);
             drive.writeRecord("年末調整/個人名/202.txt", lines);
         },
         kDamaged},
        {"text for its number", record("二"), kDamaged},
        {"beyond 64 bits", record("99999999999999999999"), kDamaged},
        // Another employee's number, none, a negative one or only blanks:
        // never listed or opened as another employee.
        {"employee 3's number", record("3"), kDamaged},
        {"an empty number", record(""), kDamaged},
        {"a negative number", record("-2"), kDamaged},
        {"blanks for its number", record("  "), kDamaged},
        {"a folder", [&] { fs::create_directories(second); }, "同じ名前のフォルダーがあります。"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(second.c_str(), 0600), 0); },
         "ファイルではありません（名前付きパイプなど）。"},
        {"64 MB",
         [&] {
             record("2")();
             fs::resize_file(second, 64u << 20);
         },
         "記録のファイルとしては大きすぎます。壊れています。"},
        {"unreadable",
         [&] {
             record("2")();
             fs::permissions(second, fs::perms::none);
         },
         "読み取る権限がありません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int n : {1, 3})
            drive.writeRecord("年末調整/個人名/20" + std::to_string(n) + ".txt",
                              testing_support::employeeLines(n, "社員" + std::to_string(n)));
        fs::remove_all(second);
        c.make();
        if (std::string(c.what) == "unreadable" && ::access(second.c_str(), R_OK) == 0)
            continue; // root reads whatever the modes say
        auto& f1 = start();
        drive.host().takeEvents();

        // The list goes on past the damaged record, whichever scan fills it,
        // and says once in the run which file it left out and why.
        auto listsOneAndThree = [&](bool told) {
            ASSERT_EQ(f1.List2.listCount(), 2);
            EXPECT_EQ(f1.List2.itemText(0), "01 : 社員1");
            EXPECT_EQ(f1.List2.itemText(1), "03 : 社員3");
            auto ev = drive.host().takeEvents();
            ASSERT_EQ(ev.size(), told ? 1u : 0u);
            if (told) {
                EXPECT_NE(ev[0].find("title=個人一覧 text=読み取れない個人のデータがあるため、一覧"
                                     "に表示していません。\\n個人コード 2 (202.txt): " +
                                     std::string(c.cause) + " buttons="),
                          std::string::npos)
                    << ev[0];
            }
        };
        f1.List1.setListIndex(0);
        listsOneAndThree(true);
        f1.Command25.press();
        listsOneAndThree(false);

        // Chosen by its number, or stepped onto, it is told as damaged, not
        // as missing or as a wrong number, and no window takes another
        // employee for it.
        f1.Text162.setText("2");
        f1.Command11.press();
        f1.Text162.setText("1");
        f1.Command14.press();
        auto ev = drive.host().takeEvents();
        ASSERT_EQ(ev.size(), 2u);
        for (const auto& e : ev)
            EXPECT_NE(e.find("title=個人呼び出し text=個人のデータを読み取れません。" +
                             std::string(c.cause) + "\\n個人コード 2 (202.txt)"),
                      std::string::npos)
                << e;
        // A step onto him says how to go on past him.
        EXPECT_NE(ev[1].find("(202.txt)\\n「次の人」をもう一度押すと、この人を飛ばして先へ進"
                             "みます。 buttons="),
                  std::string::npos)
            << ev[1];
        EXPECT_EQ(f1.Command11.caption(), "個人名");
        EXPECT_EQ(platform::text("Form2.Text162"), "");
        unloadAllForms();
        app::registerAllForms();
        std::error_code ec;
        fs::permissions(second, fs::perms::owner_all, ec);
    }
}

// An employee record cut short is told once per content in a run by the
// lists that leave it out (the company chosen twice, 個人名全員表示, the data
// window); the clerk's own step onto him, with either pair of 次の人 and
// 前の人, is refused with words every time, and the number box stays on
// the employee the windows show.
TEST_F(MainWindow, ACutShortEmployeeIsListedOnceAndRefusedAtEveryStep)
{
    drive.writeRecord("年末調整/年調法人名/2.txt",
                      {"2", "0", "0", "0", "0", "0", "0", "0", "\"フ\"", "\"B\""});
    for (int n : {1, 3})
        drive.writeRecord("年末調整/個人名/20" + std::to_string(n) + ".txt",
                          testing_support::employeeLines(n, "社員" + std::to_string(n)));
    auto cutShort = testing_support::employeeLines(2, "社員2");
    cutShort.resize(5);
    drive.writeRecord("年末調整/個人名/202.txt", cutShort);
    auto& f1 = start();
    drive.host().takeEvents();
    const std::string notice = "title=個人一覧 text=読み取れない個人のデータがあるため、一覧に表示"
                               "していません。\\n個人コード 2 (202.txt)";
    const auto told = [&](const std::string& words) {
        std::size_t n = 0;
        for (const std::string& e : drive.host().takeEvents())
            n += e.find(words) != std::string::npos;
        return n;
    };
    std::size_t notices = 0;
    f1.List1.setListIndex(0);
    notices += told(notice);
    f1.List1.setListIndex(0);
    notices += told(notice);
    f1.Command25.press();
    notices += told(notice);
    f1.Command16.press();
    platform::ctl<platform::ListBox>("Form12.List1").setListIndex(0);
    notices += told(notice);
    EXPECT_EQ(notices, 1u);

    const std::string refusal =
        "title=個人呼び出し text=個人のデータを読み取れません。壊れているか、"
        "途中で切れています。\\n個人コード 2 (202.txt)\\n「";
    const auto standsOn = [&](int employee) {
        const std::string n = std::to_string(employee);
        EXPECT_EQ(f1.Text162.text().toStdString(), n);
        EXPECT_EQ(f1.Command11.caption().toStdString(), "社員" + n);
        EXPECT_EQ(platform::text("Form2.Text162").toStdString(), n);
    };
    // Each arrival at him is refused with words, the number box left on the
    // employee the windows show; the same button again goes on past him,
    // while another choice in between, or the other way, meets him again.
    // The words say which way the same button goes on.
    const std::string onward = "」をもう一度押すと、この人を飛ばして先へ進みます。 buttons=";
    const std::string back =
        "」をもう一度押すと、この人を飛ばして、その前の人へ進みます。 buttons=";
    struct Step {
        int from;
        platform::CommandButton* button;
        platform::CommandButton* back;
        std::string words;
    } steps[] = {{1, &f1.Command14, &f1.Command15, "次の人" + onward},
                 {1, &f1.Command24, &f1.Command23, "次の人" + onward},
                 {3, &f1.Command15, &f1.Command14, "前の人" + back},
                 {3, &f1.Command23, &f1.Command24, "前の人" + back}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button->name());
        const int beyond = 4 - s.from;
        f1.Text162.setText(QString::number(s.from));
        f1.Command11.press();
        drive.host().takeEvents();
        s.button->press();
        EXPECT_EQ(told(refusal + s.words), 1u);
        standsOn(s.from);
        f1.Command11.press(); // the clerk's own choice in between
        drive.host().takeEvents();
        s.button->press();
        EXPECT_EQ(told(refusal), 1u);
        standsOn(s.from);
        s.button->press();
        EXPECT_EQ(told(refusal), 0u);
        standsOn(beyond);
        // From there, the way back meets him again.
        s.back->press();
        EXPECT_EQ(told(refusal), 1u);
        standsOn(beyond);
    }

    // Cut short otherwise, it is told again.
    cutShort.resize(4);
    drive.writeRecord("年末調整/個人名/202.txt", cutShort);
    f1.Command25.press();
    EXPECT_EQ(told(notice), 1u);
}

TEST_F(MainWindow, LongButtonCaptionsBreakBetweenWordsAndFit)
{
    auto& f1 = start();
    testing_support::expectWrappedCaption(f1.Command21,
                                          QStringLiteral("配偶者特別控除\n住宅取得控除"));
    testing_support::expectWrappedCaption(
        f1.Command25, QStringLiteral("個人名全員表示\n(とび番個人コードを有する時使用)"));
    // The caption itself stays as the window names it.
    EXPECT_EQ(f1.Command21.caption(), QStringLiteral("配偶者特別控除住宅取得控除"));
}

TEST_F(MainWindow, ChoosingAndPostingWriteEachFileOnce)
{
    auto& f1 = start();
    press("Form1.Command5");
    setText("Form11.Text1", "1");
    setText("Form11.Text3", "株式会社ラクモア");
    press("Form11.Command4");
    press("Form1.Command17");
    f1.List1.setListIndex(0);
    press("Form1.Command13");
    setText("Form6.Text5", "1");
    setText("Form6.Text6", "ヤマダ　タロウ");
    setText("Form6.Text7", "山田　太郎");
    press("Form6.Command3");
    f1.List1.setListIndex(0);
    f1.List2.setListIndex(0);

    int written = 0;
    injectedFault() = [&](FaultPoint at, const std::filesystem::path&) {
        written += at == FaultPoint::Written ? 1 : 0;
        return 0;
    };
    // The declarations read back at a second choice are the ones stored.
    f1.List2.setListIndex(0);
    EXPECT_EQ(written, 0);

    // January's save also stores the declarations of the insurance and
    // dependants windows for the first time; from then on a month writes
    // its pay file and the ledger, each once.
    setText("Form2.Text12", "250,000");
    press("Form2.Command1");
    ctl<OptionButton>("Form8.optFu2").setValue(true);
    press("Form8.Command1");
    written = 0;
    setText("Form2.Text21", "260,000");
    press("Form2.Command6");
    ctl<OptionButton>("Form8.optFu2").setValue(true);
    press("Form8.Command1");
    EXPECT_EQ(written, 2);
    EXPECT_EQ(text("Form2.Text25"), "4,170");

    // A bonus: the ledger once.
    written = 0;
    setText("Form2.Text129", "300,000");
    press("Form2.Command18");
    setText("Form9.Text1", "300,000");
    ctl<OptionButton>("Form9.optFu0").setValue(true);
    press("Form9.Command1");
    EXPECT_EQ(written, 1);
    injectedFault() = nullptr;
    EXPECT_NE(text("Form2.Text165"), "");
}
