// What the declaration windows say about a stored file they cannot take as
// it is (one that did not read, one whose opening holds its total, one that
// another window's press cannot store) is said once per file and content in
// a run of the program; a declaration that did not read stays with its
// employee and year, and is replaced only as the operator decides.

#include "tests/yearend/storedrecords.h"
#include "tests/yearend/windows_fixture.h"

#include "platform/holding.h"

#include <functional>
#include <map>

using namespace yearend_test;
namespace fs = std::filesystem;

namespace
{

class ToldDeclarations : public DeclarationWindows
{
  protected:
    void SetUp() override
    {
        DeclarationWindows::SetUp();
        for (auto [year, take] : {std::pair{"Form4.Text85", "Form4.Command36"},
                                  {"Form5.Text73", "Form5.Command36"},
                                  {"Form16.Text85", "Form16.Command36"}}) {
            set(year, "H18");
            platform::press(take);
        }
        for (const char* form : {"Form4", "Form5", "Form16"}) {
            set(std::string(form) + ".Text161", "1");
            set(std::string(form) + ".Text162", "1");
        }
        writeEmployee(0);
    }

    // Runs `action` inside another window's handler, as the main window's
    // choice, its openers and the ledger's save do.
    static void fromAnotherWindow(std::function<void()> action)
    {
        auto& b = platform::ctl<platform::CommandButton>("FormOther.Command1");
        b.onClick = std::move(action);
        b.press();
    }
    // The main window's choice of the employee, then its "扶養控除等".
    static void chooseAndOpenDependants()
    {
        fromAnotherWindow([] { platform::press("Form5.Command9"); });
        fromAnotherWindow([] {
            for (const char* b : {"Form5.Command10", "Form5.Command9", "Form5.Command22"})
                platform::press(b);
        });
    }
    // The ledger's save with `december` dependants in its December row.
    static void ledgerSave(const char* december = "1")
    {
        fromAnotherWindow([december] {
            set("Form5.Text48", december);
            platform::press("Form4.Command1");
            platform::press("Form5.Command3");
        });
    }

    // Employee 1's register record, holding `status` (1–7) or none.
    void writeEmployee(int status)
    {
        drive.writeRecord("年末調整/個人名/101.txt", employeeRecordLines(101, status));
    }
    // Employee 1's dependants file of 92 lines: the given lines, zeros and
    // empty texts elsewhere.
    void writeDeclaration(const std::map<int, std::string>& given)
    {
        drive.writeRecord(dependantsFile(), declarationLines(given));
    }
    static std::string dependantsFile() { return yearFile(101, 2); }
    // The events whose text holds `part`.
    std::size_t count(const std::vector<std::string>& events, const std::string& part)
    {
        return std::size_t(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
            return e.find(part) != std::string::npos;
        }));
    }
};

// A registered 障害者 whose file counts him by his amount and in the row:
// the opening holds 1,300,000円.
const std::map<int, std::string> kHeldFile = {{2, "270000"},   {10, "270000"}, {16, "760000"},
                                              {17, "1300000"}, {18, "1"},      {24, "1"},
                                              {26, "\"花子\""}};

} // namespace

TEST_F(ToldDeclarations, AFileThatDidNotReadIsToldOncePerContent)
{
    struct Case {
        const char* what;
        int suffix;
        std::function<void()> load; // as the other windows press it
        std::function<void()> store;
        const char* kind;
    } cases[] = {
        {"insurance", 1,
         [] {
             // The main window's choice, then its "保険等".
             fromAnotherWindow([] { platform::press("Form4.Command2"); });
             fromAnotherWindow([] {
                 platform::press("Form4.Command3");
                 platform::press("Form4.Command2");
             });
         },
         [] { ledgerSave(); }, "保険料控除のファイル"},
        {"dependants", 2, [] { chooseAndOpenDependants(); }, [] { ledgerSave(); },
         "扶養控除等のファイル"},
        {"spouse and housing", 5,
         [] {
             for (int i = 0; i < 2; ++i)
                 fromAnotherWindow([] {
                     platform::press("Form16.Command10");
                     platform::press("Form16.Command5");
                 });
         },
         [] { fromAnotherWindow([] { platform::press("Form16.Command3"); }); },
         "配偶者特別控除・住宅取得控除のファイル"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = yearFile(101, c.suffix);
        drive.writeRecord(file, {"0", "\"x\""});
        const std::string damaged = drive.readBytes(file);
        c.load();
        auto ev = events();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_NE(ev[0].find(std::string(c.kind) + "を読み取れません。"), std::string::npos)
            << ev[0];
        // Every save of the year stores nothing there and says so once.
        for (int month = 1; month <= 12; ++month)
            c.store();
        ev = events();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_NE(ev[0].find(std::string(c.kind) + "を読み取れなかったため、登録していません。"),
                  std::string::npos)
            << ev[0];
        EXPECT_EQ(drive.readBytes(file), damaged);
        // Loaded again as it is: nothing more; damaged otherwise: told again.
        c.load();
        c.store();
        EXPECT_TRUE(events().empty());
        drive.writeRecord(file, {"0", "\"y\""});
        c.load();
        c.store();
        ev = events();
        EXPECT_EQ(count(ev, "を読み取れません。"), 1u);
        EXPECT_EQ(count(ev, "登録していません。"), 1u);
    }
}

TEST_F(ToldDeclarations, AHeldOpeningIsToldOncePerContentAndStillHolds)
{
    writeEmployee(2);
    writeDeclaration(kHeldFile);
    const std::string held = drive.readBytes(dependantsFile());
    chooseAndOpenDependants();
    auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("記録されている扶養控除額合計 1,300,000円 のままにしています。\\n"
                         "「計算実行」を押すと 1,030,000円 で登録します。"),
              std::string::npos)
        << ev[0];

    // Opened again (the print window's 初期画面に戻る chooses him again, the
    // step buttons load and press 計算実行): silent, and still held.
    chooseAndOpenDependants();
    fromAnotherWindow([] {
        platform::press("Form5.Command9");
        platform::press("Form5.Command3");
    });
    for (int month = 1; month <= 12; ++month)
        ledgerSave();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(get("Form5.Text23"), "1,300,000円");
    EXPECT_EQ(drive.readBytes(dependantsFile()), held);

    // A file whose bytes changed is told again.
    auto changed = kHeldFile;
    changed[26] = "\"桜子\"";
    writeDeclaration(changed);
    chooseAndOpenDependants();
    ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("のままにしています。"), std::string::npos) << ev[0];

    // The operator's own 計算実行 stores what it said.
    platform::press("Form5.Command3");
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(lines(dependantsFile())[16], "1030000");
}

TEST_F(ToldDeclarations, ALedgerSavesRefusalIsToldOncePerFile)
{
    // One typed disabled dependant, on a head count of 1.
    writeDeclaration(
        {{10, "270000"}, {16, "760000"}, {17, "1030000"}, {18, "1"}, {24, "1"}, {75, "1"}});
    const std::string stored = drive.readBytes(dependantsFile());
    chooseAndOpenDependants();
    ASSERT_TRUE(events().empty());
    // December's head count is 0: every save of the year is refused, told once.
    for (int month = 1; month <= 12; ++month)
        ledgerSave("0");
    auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("人数 1 が、扶養家族の人数 0 を超えています。\\n登録していません。"),
              std::string::npos)
        << ev[0];
    EXPECT_EQ(drive.readBytes(dependantsFile()), stored);
    // Opened again as it is, the next saves say nothing either.
    chooseAndOpenDependants();
    ledgerSave("0");
    EXPECT_TRUE(events().empty());
    // The operator's own press is told each time.
    platform::press("Form5.Command3");
    platform::press("Form5.Command3");
    EXPECT_EQ(count(events(), "登録していません。"), 2u);
    EXPECT_EQ(drive.readBytes(dependantsFile()), stored);
}

TEST_F(ToldDeclarations, ADamagedDependantsFileIsReplacedAfterTheOperatorsClear)
{
    writeEmployee(2); // 障害者: his condition is stored with what he enters
    drive.writeRecord(dependantsFile(), {"0", "0", "0"});
    const std::string damaged = drive.readBytes(dependantsFile());
    chooseAndOpenDependants();
    ASSERT_EQ(events().size(), 1u);
    const platform::Holding employee1{1, 1, "H18"};

    // Another window's clear lets go (the opener's, the registration's);
    // the next load takes the declaration again.
    fromAnotherWindow([] { platform::press("Form5.Command10"); });
    EXPECT_FALSE(platform::heldBy("Form5"));
    chooseAndOpenDependants();

    // The operator's own clear keeps the window on him and his year.
    platform::press("Form5.Command10");
    EXPECT_EQ(platform::heldBy("Form5"), employee1);
    EXPECT_EQ(get("Form5.Text50"), "障害者");
    ledgerSave();
    ledgerSave();
    auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("扶養控除等のファイルを読み取れなかったため、登録していません。\\n"
                         "H18\\1012.txt"),
              std::string::npos)
        << ev[0];
    EXPECT_EQ(drive.readBytes(dependantsFile()), damaged);

    // His own 計算実行 replaces the file, without a question.
    set("Form5.Text48", "1");
    set("Form5.Text13", "山田　花子");
    platform::press("Form5.Command3");
    EXPECT_TRUE(events().empty());
    auto file = lines(dependantsFile());
    ASSERT_EQ(file.size(), 92u);
    EXPECT_EQ(file[1], "270000");
    EXPECT_EQ(file[16], "1030000");
    EXPECT_EQ(file[25], "\"山田　花子\"");
    // From then on it is his declaration as any other: the ledger's save
    // stores it, the next opening shows it.
    ledgerSave();
    chooseAndOpenDependants();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(get("Form5.Text23"), "1,030,000円");
}

TEST_F(ToldDeclarations, APreviousYearTakenOverADamagedFileStoresOnlyWhenAsked)
{
    drive.writeRecord(dependantsFile(), {"0", "0", "0"});
    const std::string damaged = drive.readBytes(dependantsFile());
    drive.writeRecord("年末調整/H17年末調整/1012.txt",
                      declarationLines({{16, "380000"}, {17, "380000"}, {26, "\"花子\""}}));
    chooseAndOpenDependants();
    events();
    platform::press("Form5.Command12");
    EXPECT_EQ(get("Form5.Text13"), "花子");
    ledgerSave();
    EXPECT_EQ(count(events(), "登録していません。"), 1u);
    EXPECT_EQ(drive.readBytes(dependantsFile()), damaged);
    drive.host().queueReply(platform::Reply::Cancel);
    platform::press("Form5.Command3");
    EXPECT_EQ(count(events(), "置き換えますか。\\nH18\\1012.txt"), 1u);
    EXPECT_EQ(drive.readBytes(dependantsFile()), damaged);
    platform::press("Form5.Command3");
    events();
    EXPECT_EQ(lines(dependantsFile())[25], "\"花子\"");
}

// A declaration of nothing but empty lines holds no record, and a link in
// a declaration's place is not his: each is told as a file that did not
// read, with its name and why, never read as amounts of 0 or as another
// employee's; and it is replaced, the link itself, only as the operator
// decides. The file a link leads to is never touched.
TEST_F(ToldDeclarations, EmptyLinesOrALinkAreToldAndReplacedOnlyAsTheOperatorDecides)
{
    writeEmployee(0);
    struct Declaration {
        const char* what;
        int suffix;
        std::function<void()> load;
        std::function<void()> store; // another window's press
        const char* ownSave;
        const char* kind;
    } declarations[] = {
        {"insurance", 1,
         [] {
             fromAnotherWindow([] {
                 platform::press("Form4.Command3");
                 platform::press("Form4.Command2");
             });
         },
         [] { ledgerSave(); }, "Form4.Command1", "保険料控除のファイル"},
        {"dependants", 2, [] { chooseAndOpenDependants(); }, [] { ledgerSave(); }, "Form5.Command3",
         "扶養控除等のファイル"},
        {"spouse and housing", 5,
         [] {
             fromAnotherWindow([] {
                 platform::press("Form16.Command10");
                 platform::press("Form16.Command5");
             });
         },
         [] { fromAnotherWindow([] { platform::press("Form16.Command3"); }); }, "Form16.Command3",
         "配偶者特別控除・住宅取得控除のファイル"},
    };
    // Employee 2's declarations as the program stores them: a total of
    // 760,000 and more that would pass for employee 1's.
    drive.writeRecord(yearFile(102, 2), declarationLines(kHeldFile));
    drive.writeRecord(yearFile(102, 1), std::vector<std::string>(75, "50000"));
    drive.writeRecord(yearFile(102, 5), std::vector<std::string>(22, "30000"));
    const struct {
        const char* what;
        bool link;
        const char* cause;
    } shapes[] = {
        {"120 empty lines", false, "空の行や空白だけで、記録が入っていません。"},
        {"a link to employee 2's", true, "ファイルではなく、別の場所へのリンクです。"},
    };
    for (const auto& d : declarations) {
        for (const auto& s : shapes) {
            SCOPED_TRACE(std::string(d.what) + ", " + s.what);
            const std::string file = yearFile(101, d.suffix), other = yearFile(102, d.suffix);
            const fs::path path = drive.root() / file;
            fs::remove(path);
            if (s.link)
                fs::create_symlink(path.parent_path() / fs::path(other).filename(), path);
            else
                drive.writeRecord(file, std::vector<std::string>(120, ""));
            const std::string standing = drive.readBytes(file), otherBytes = drive.readBytes(other);
            const auto unchanged = [&] {
                EXPECT_EQ(fs::is_symlink(path), s.link);
                EXPECT_EQ(drive.readBytes(file), standing);
                EXPECT_EQ(drive.readBytes(other), otherBytes);
            };
            const std::string name = "H18\\" + path.filename().string();

            d.load();
            auto ev = events();
            ASSERT_EQ(ev.size(), 1u);
            EXPECT_NE(
                ev[0].find(std::string(d.kind) + "を読み取れません。" + s.cause + "\\n" + name),
                std::string::npos)
                << ev[0];
            // Nothing of it, nor of employee 2, stands in the window.
            if (d.suffix == 2) {
                EXPECT_EQ(get("Form5.Text23").find("円"), std::string::npos);
                EXPECT_EQ(get("Form5.Text13"), "");
            }
            for (int month = 1; month <= 3; ++month)
                d.store();
            EXPECT_EQ(count(events(), "を読み取れなかったため、登録していません。"), 1u);
            unchanged();

            // The operator's own press asks first; cancelled, nothing changes.
            drive.host().queueReply(platform::Reply::Cancel);
            platform::press(d.ownSave);
            EXPECT_EQ(count(events(), "置き換えますか。\\n" + name), 1u);
            unchanged();
            // Answered OK, a file of his own takes the place; employee 2's
            // stays his.
            platform::press(d.ownSave);
            events();
            EXPECT_FALSE(fs::is_symlink(path));
            EXPECT_NE(drive.readBytes(file), standing);
            EXPECT_GT(lines(file).size(), 20u);
            EXPECT_EQ(drive.readBytes(other), otherBytes);
            fs::remove(path);
        }
    }
}

// A folder in the declaration's place cannot be replaced: the clerk's
// 計算実行, before and after his own clear, is one warning that names it,
// never a question whose yes could only fail.
TEST_F(ToldDeclarations, AFolderInTheDeclarationsPlaceIsNamedNotOffered)
{
    std::filesystem::create_directories(drive.root() / dependantsFile());
    chooseAndOpenDependants();
    events();
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "after his own clear" : "as opened");
        if (cleared)
            platform::press("Form5.Command10");
        set("Form5.Text48", "1");
        platform::press("Form5.Command3");
        const auto ev = events();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_NE(ev[0].find("同じ名前のフォルダーがあります。"), std::string::npos) << ev[0];
        EXPECT_NE(ev[0].find("H18\\1012.txt"), std::string::npos) << ev[0];
        EXPECT_EQ(ev[0].find("置き換えますか"), std::string::npos) << ev[0];
        EXPECT_EQ(ev[0].find("reply=Cancel"), std::string::npos) << ev[0];
        EXPECT_TRUE(std::filesystem::is_directory(drive.root() / dependantsFile()));
    }
}

// 計算実行 replaces a held total only once the clerk has been shown why it
// was held and what replaces it: pressed on what the opening told, it
// stores without a word; on a window whose marks or counts changed what it
// stores, it asks with the words for that, and キャンセル stores nothing.
TEST_F(ToldDeclarations, AHeldTotalIsReplacedOnlyAfterItsCauseAndTotalWereShown)
{
    writeEmployee(2);
    writeDeclaration(kHeldFile);
    const std::string held = drive.readBytes(dependantsFile());
    chooseAndOpenDependants();
    ASSERT_EQ(events().size(), 1u);

    // A head count of 2 stores 1,410,000円, which no word named.
    set("Form5.Text48", "2");
    drive.host().queueReply(platform::Reply::Cancel);
    platform::press("Form5.Command3");
    auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("box title=扶養控除等 text=記録されている扶養控除額合計 1,300,000円 のまま"
                         "にしています。\\n「計算実行」を押すと 1,410,000円 で登録します。\\n"),
              std::string::npos)
        << ev[0];
    EXPECT_NE(ev[0].find("だれの控除にも数えていません。"), std::string::npos) << ev[0];
    EXPECT_NE(ev[0].find("\\n1,410,000円 で登録しますか。 buttons=OKCancel"), std::string::npos)
        << ev[0];
    EXPECT_EQ(drive.readBytes(dependantsFile()), held);
    platform::press("Form5.Command3");
    ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("reply=OK"), std::string::npos) << ev[0];
    EXPECT_EQ(lines(dependantsFile())[16], "1410000");

    // Pressed on what an opening told of these bytes in this run, it
    // stores without a word.
    writeDeclaration(kHeldFile);
    chooseAndOpenDependants();
    EXPECT_TRUE(events().empty());
    platform::press("Form5.Command3");
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(lines(dependantsFile())[16], "1030000");
}

// What the register counts not is told once for the same declaration: the
// main window's choice, whose 計算実行 rewrites the file's bytes, and then
// its opener say it once.
TEST_F(ToldDeclarations, WhatTheRegisterDoesNotCountIsToldOncePerDeclaration)
{
    drive.writeRecord("年末調整/個人名/101.txt",
                      employeeRecordLines(
                          101, std::vector<int>{yearend::kOwnWidow, yearend::kOwnWorkingStudent}));
    // As an earlier build stored it: line 25 is 1, which the window stores as 0.
    writeDeclaration({{2, "270000"}, {16, "380000"}, {17, "650000"}, {25, "1"}});
    const std::string before = drive.readBytes(dependantsFile());
    chooseAndOpenDependants();
    EXPECT_NE(drive.readBytes(dependantsFile()), before);
    const auto ev = events();
    EXPECT_EQ(ev.size(), 1u) << ::testing::PrintToString(ev);
    EXPECT_EQ(count(ev, "社員登録の本人の条件の寡婦は、勤労学生と同じ行（2行目）の控除で"), 1u);
    // A register changed since is told again.
    drive.writeRecord("年末調整/個人名/101.txt",
                      employeeRecordLines(101, std::vector<int>{yearend::kOwnWidower,
                                                                yearend::kOwnWorkingStudent}));
    chooseAndOpenDependants();
    EXPECT_EQ(count(events(), "社員登録の本人の条件の寡夫は"), 1u);
}
