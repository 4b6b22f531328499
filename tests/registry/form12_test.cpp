/*
 * Drives the data window, Form12, over a tree with company 3 and two employees: employee 1 has all
 * six year files and employee 2 has no suffix 5. The tests check backup to and restore from a
 * drive, deletions, list picks, recall and number changes through the files left behind and the
 * message boxes the host logs. SetUp offers media/usb under the test root as the only drive, sets
 * year H18, presses Command36 and picks the first company. Two helpers interrupt a backup in a
 * killed child and strip what it left, to test how a restore treats a copy that was left half
 * written.
 */
#include "platform/form.h"
#include "registry/backup.h"
#include "registry/form12.h"
#include "registry/forms.h"
#include "tests/registry/datafixture.h"
#include "tests/support/killedchild.h"

#include <gtest/gtest.h>

using namespace testing_support;
using platform::press;
using platform::setText;
using platform::text;

class DataWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        addCompany(drive, 3, "甲商事");
        addEmployee(drive, 3, 1, "一郎");
        addEmployee(drive, 3, 2, "二郎", {0, 1, 2, 3, 4});
        std::filesystem::create_directories(drive.root() / "media" / "usb");
        drive.host().setDrives({"media/usb"});
        registry::registerRegistryForms();
        setText("Form12.Text10", QStringLiteral("H18"));
        press("Form12.Command36");
        f = &platform::formAs<registry::Form12>("Form12");
        f->List1.setListIndex(0);
    }
    void TearDown() override { platform::unloadAllForms(); }

    TempDrive drive;
    registry::Form12* f = nullptr;
};

TEST_F(DataWindow, BackupRunsRedWithTheBarAndEndsNormalWithASummary)
{
    const QColor normal = f->palette().color(QPalette::Window);
    struct Seen {
        bool red, barVisible;
    };
    std::vector<Seen> seen;
    // Notes at each change of the bar's value whether the window is red and the bar is shown.
    QObject::connect(&f->ProgressBar1, &QProgressBar::valueChanged, [&] {
        seen.push_back(
            {f->palette().color(QPalette::Window) == QColor(255, 0, 0), f->ProgressBar1.visible()});
    });
    drive.host().takeEvents();
    press("Form12.Command14");

    ASSERT_GE(seen.size(), 16u);
    // Every change except the last must come while the window is red and the bar is shown; the
    // last change is not checked.
    for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_TRUE(seen[i].red && seen[i].barVisible) << i;
    EXPECT_EQ(f->palette().color(QPalette::Window), normal);
    EXPECT_EQ(f->ProgressBar1.value(), 0);
    EXPECT_TRUE(f->ProgressBar1.visible());
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "beep");
    // The 14 files are the company file, two employee records and 6 + 5 year files; the one
    // skipped is employee 2's missing suffix 5, 3025.txt.
    EXPECT_EQ(events[1], "box title=ドライブへのリカバリーを実行する text=従業員 2 人、ファイル 14 "
                         "個をコピーしました。\\nなかったファイル 1 個は飛ばしました。 buttons=OK "
                         "icon=information reply=OK");
    EXPECT_TRUE(drive.exists("media/usb/" + yearRel(302, 4)));
}

TEST_F(DataWindow, RestoreAsksAndCancelCopiesNothing)
{
    press("Form12.Command14");
    // Employee 1's record is removed after the backup, so the restore shows whether it copied
    // anything.
    std::filesystem::remove(drive.root() / employeeRel(301));
    drive.host().takeEvents();

    drive.host().queueReply(platform::Reply::Cancel);
    press("Form12.Command16");
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0],
              "box title=書き換えますか text=「甲商事」のデータを、ドライブ「media/usb」の"
              "控えで書き換えます。 buttons=OKCancel icon=question reply=Cancel");
    EXPECT_FALSE(drive.exists(employeeRel(301)));

    // No reply is queued here and the restore still runs, so a question with no queued reply is
    // answered OK.
    press("Form12.Command16");
    EXPECT_TRUE(drive.exists(employeeRel(301)));
}

TEST_F(DataWindow, TheDataTreesOwnDriveIsRefused)
{
    // The only drive offered is the data tree's own root; Command36 is pressed again after the
    // drive list is set, as in SetUp.
    drive.host().setDrives({drive.root().string()});
    press("Form12.Command36");
    drive.host().takeEvents();
    press("Form12.Command14");
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("title=ドライブへのリカバリーを実行する"), std::string::npos);
    EXPECT_NE(events[0].find("データそのもの"), std::string::npos);
    EXPECT_FALSE(drive.exists("年末調整/年末調整"));
}

TEST_F(DataWindow, DeletionNamesTheRecordInTheBoxesNotTheOneShown)
{
    // The company pick leaves the last listed name on show.
    EXPECT_EQ(text("Form12.Text3"), QStringLiteral("二郎"));
    // Text4 holds 1 while Text3 still shows employee 2's name, and the question must name employee
    // 1.
    setText("Form12.Text4", QStringLiteral("1"));
    drive.host().takeEvents();
    drive.host().queueReply(platform::Reply::Cancel);
    press("Form12.Command1");
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "box title=一郎 氏を削除しますか text= buttons=OKCancel icon=question "
                         "reply=Cancel");
    EXPECT_TRUE(drive.exists(employeeRel(301)));

    // Number 5 has no record, so only one box is shown and no question is asked.
    setText("Form12.Text4", QStringLiteral("5"));
    press("Form12.Command1");
    events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("title=個人データの削除"), std::string::npos);
}

TEST_F(DataWindow, AnEmployeeDeletionThatFailsNamesTheFileByItsOneName)
{
    // A folder with content where 3014.txt belongs cannot be removed as a file.
    std::filesystem::remove(drive.root() / yearRel(301, 4));
    std::filesystem::create_directories(drive.root() / yearRel(301, 4) / "x");
    setText("Form12.Text4", QStringLiteral("1"));
    drive.host().takeEvents();
    press("Form12.Command1");
    const auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 2u);
    // The file is named by year and file name, H18\3014.txt, and employee 1's record stays.
    EXPECT_EQ(events[1], "box title=個人データの削除 text=同じ名前のフォルダーがあります。\\nH18\\"
                         "3014.txt buttons=OK icon=exclamation reply=OK");
    EXPECT_TRUE(drive.exists(employeeRel(301)));
}

TEST_F(DataWindow, CompletionNoticeOnlyWhenTheWholeCompanyIsGone)
{
    // A folder where employee 2's ledger belongs cannot be deleted as a file.
    std::filesystem::remove(drive.root() / yearRel(302, 0));
    std::filesystem::create_directories(drive.root() / yearRel(302, 0) / "x");
    // One OK is queued for the company deletion's question.
    drive.host().queueReply(platform::Reply::OK);
    press("Form12.Command5");
    // The deletion goes on past the failure: employee 1 is removed, employee 2 and the company
    // file stay, and the completion label stays hidden.
    EXPECT_FALSE(f->Label3.visible());
    EXPECT_TRUE(drive.exists(companyRel(3)));
    EXPECT_TRUE(drive.exists(employeeRel(302)));
    EXPECT_FALSE(drive.exists(employeeRel(301)));
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 2u);
    // The file is named as every other warning names it.
    EXPECT_EQ(events[1], "box title=会社・従業員全員の削除 text=同じ名前のフォルダーがあります。"
                         "\\nH18\\3020.txt\\n削除できなかったデータが残っています。 buttons=OK "
                         "icon=exclamation reply=OK");

    // With the folder gone, the company is picked again by code and deleted whole; the label shows
    // and the list is empty.
    std::filesystem::remove_all(drive.root() / yearRel(302, 0));
    setText("Form12.Text1", QStringLiteral("3"));
    drive.host().queueReply(platform::Reply::OK);
    press("Form12.Command5");
    EXPECT_TRUE(f->Label3.visible());
    EXPECT_FALSE(drive.exists(companyRel(3)));
    EXPECT_EQ(f->List1.listCount(), 0);
}

TEST_F(DataWindow, ListItemsAndPicksCarryTheirNumbers)
{
    addCompany(drive, 5, "丙");
    addCompany(drive, 42, "丁");
    addCompany(drive, 123, "戊");
    // Command12 lists the companies again, now with the three new files.
    press("Form12.Command12");
    ASSERT_EQ(f->List1.listCount(), 4);
    const struct {
        int item;
        QString text, code;
    } companies[] = {{0, QStringLiteral("03 : 甲商事"), "3"},
                     {1, QStringLiteral("05 : 丙"), "5"},
                     {2, QStringLiteral("042 : 丁"), "42"},
                     {3, QStringLiteral("123 : 戊"), "123"}};
    // Items show codes padded as listed, 3 as 03 and 42 as 042, but a pick writes the bare code
    // into Text1.
    for (const auto& c : companies) {
        EXPECT_EQ(f->List1.itemText(c.item), c.text);
        f->List1.setListIndex(c.item);
        EXPECT_EQ(text("Form12.Text1"), c.code) << c.item;
    }

    f->List1.setListIndex(0);
    ASSERT_EQ(f->List2.listCount(), 2);
    EXPECT_EQ(f->List2.itemText(1), QStringLiteral("02 : 二郎"));
    f->List2.setListIndex(1);
    // Picking an employee puts the bare number in Text4, empties Text5 and shows the name.
    EXPECT_EQ(text("Form12.Text4"), "2");
    EXPECT_EQ(text("Form12.Text5"), "");
    EXPECT_EQ(text("Form12.Text3"), QStringLiteral("二郎"));
}

TEST_F(DataWindow, RecallOfAMissingEmployeeSaysTheFileIsMissing)
{
    setText("Form12.Text4", QStringLiteral("5"));
    drive.host().takeEvents();
    press("Form12.Command4");
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "box title=個人呼び出し text=ファイルが見つかりません。 buttons=OK "
                         "icon=exclamation reply=OK");
    // A failed recall leaves the name that was shown.
    EXPECT_EQ(text("Form12.Text3"), QStringLiteral("二郎"));
}

TEST_F(DataWindow, ARecordThatDoesNotReadIsNotGivenANewNumber)
{
    for (bool namesAnother : {false, true}) {
        SCOPED_TRACE(namesAnother ? "names employee 2" : "cut short");
        // The record either names employee 2 on its number line or is cut to 20 of its 43 lines.
        auto l = employeeLines(namesAnother ? 2 : 1, "一郎");
        if (!namesAnother)
            l.resize(20);
        drive.writeRecord(employeeRel(301), l);
        setText("Form12.Text4", QStringLiteral("1"));
        setText("Form12.Text5", QStringLiteral("7"));
        drive.host().takeEvents();
        press("Form12.Command10");
        EXPECT_EQ(drive.host().takeEvents(),
                  std::vector<std::string>{
                      "box title=個人コードの変更 text=個人のデータを読み取れません。壊れているか、"
                      "途中で切れています。\\n個人コード 1 (301.txt)\\n個人コードは変更していませ"
                      "ん。 buttons=OK icon=exclamation reply=OK"});
        // Neither record 307 nor its year file 3070 appears.
        EXPECT_FALSE(drive.exists(employeeRel(307)));
        EXPECT_FALSE(drive.exists(yearRel(307, 0)));
    }
}

namespace
{
// A backup of the changed data tree killed on the drive after its first
// file moved: the copy there is half the older and half the newer.
void leaveHalfABackup(TempDrive& drive)
{
    // The local ledger 3010 and the company file get new text, so a copy stopped part way holds
    // older and newer files.
    drive.writeRecord(yearRel(301, 0), {"\"新しい台帳\""});
    drive.writeRecord(companyRel(3), {"3", "\"新\""});
    // The child is killed at its first rename, and the assertion checks that it did not finish.
    ASSERT_FALSE(runInChildKilledAtPoint(platform::FaultPoint::Rename, 1, [] {
                     registry::copyCompanyData(registry::CopyDirection::Backup,
                                               registry::volumeRoot("media/usb"), "H18", 3);
                 }).finished);
}
// The names in the folder that hold the text: the old text's kept name,
// or the new text's temporary.
void removeTheTextOf(const std::filesystem::path& folder, const std::string& file, bool kept)
{
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // With kept true, this removes names that start with the file name and ".kept-"; otherwise
        // it removes names that start with a dot, the file name and a dot.
        if (kept ? name.rfind(file + ".kept-", 0) == 0 : name.rfind("." + file + ".", 0) == 0)
            std::filesystem::remove(e.path());
    }
}
} // namespace

TEST_F(DataWindow, ABackupLeftUnfinishedOnTheDriveIsUndoneAndToldOnceBeforeAnyCopy)
{
    // A full backup comes first, so the drive holds the older texts that an undo should bring
    // back.
    press("Form12.Command14");
    const std::string olderLedger = drive.readBytes("media/usb/" + yearRel(301, 0));
    const std::string olderCompany = drive.readBytes("media/usb/" + companyRel(3));
    leaveHalfABackup(drive);
    // The drive's company file already holds the newer text, which shows the child stopped part
    // way.
    ASSERT_NE(drive.readBytes("media/usb/" + companyRel(3)), olderCompany);
    drive.host().takeEvents();

    // The restore first reports the unfinished backup and undoes it, then asks and copies, for
    // four boxes in all.
    press("Form12.Command16");
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 4u);
    // Told of the drive's copy, its files named below it, and what to do.
    EXPECT_EQ(
        events[0].rfind("box title=前回の保存 text=前回、ドライブ「" +
                            (drive.root() / "media" / "usb").string() +
                            "」の控えに、会社コード 3 のドライブへのバックアップを保存する途中"
                            "で、プログラムが止まりました。\\n「会社コード 3 (3.txt)」と",
                        0),
        0u)
        << events[0];
    EXPECT_NE(events[0].find("を、保存の前の内容に戻しました。このバックアップは済んでいないので、"
                             "もう一度バックアップしてください。"),
              std::string::npos)
        << events[0];
    EXPECT_NE(events[1].find("title=書き換えますか"), std::string::npos);
    // The restore brought back the older copy whole.
    EXPECT_EQ(drive.readBytes(yearRel(301, 0)), olderLedger);
    EXPECT_EQ(drive.readBytes(companyRel(3)), olderCompany);

    // A second restore has nothing to undo: three boxes starting with the question, so the report
    // is given only once.
    press("Form12.Command16");
    events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NE(events[0].find("title=書き換えますか"), std::string::npos);
}

TEST_F(DataWindow, ACopyOnTheDriveThatCanBeNeitherUndoneNorFinishedIsNeverRestored)
{
    namespace fs = std::filesystem;
    press("Form12.Command14");
    leaveHalfABackup(drive);
    // The old text of the file that moved is gone, and the new text of the
    // next, which still holds its old one.
    const fs::path copy = drive.root() / "media" / "usb" / "年末調整";
    removeTheTextOf(copy / "年調法人名", "3.txt", true);
    removeTheTextOf(copy / "個人名", "301.txt", false);
    const std::string ledger = drive.readBytes(yearRel(301, 0));
    drive.host().takeEvents();

    press("Form12.Command16");
    const auto events = drive.host().takeEvents();
    // Two boxes: the report that the copy could be neither undone nor finished, then the refusal;
    // the local ledger is untouched.
    ASSERT_EQ(events.size(), 2u) << testing::PrintToString(events);
    EXPECT_NE(events[0].find("title=前回の保存 text=前回、ドライブ「" +
                             (drive.root() / "media" / "usb").string() +
                             "」の控えに、会社コード 3 のドライブへのバックアップを保存する途中で、"
                             "プログラムが止まりました。\\n元に戻すことも、最後まで済ませることも"
                             "できませんでした。"),
              std::string::npos)
        << events[0];
    const std::string refused =
        "box title=ドライブより、リストアする text=ドライブ「" +
        (drive.root() / "media" / "usb").string() +
        "」の控えの、会社コード 3 のデータは、書き込みの途中で止まったままです。リストアしていませ"
        "ん。\\nもう一度バックアップすると、控えが書き直され、リストアできるようになります。 "
        "buttons=OK icon=exclamation reply=OK";
    EXPECT_EQ(events[1], refused);
    EXPECT_EQ(drive.readBytes(yearRel(301, 0)), ledger);
    // Refused at every press, its record set aside though it is.
    press("Form12.Command16");
    EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{refused});
    EXPECT_EQ(drive.readBytes(yearRel(301, 0)), ledger);
    // Until a backup has written the company's copy anew: then it restores.
    press("Form12.Command14");
    drive.host().takeEvents();
    EXPECT_EQ(drive.readBytes("media/usb/" + yearRel(301, 0)), ledger);
    press("Form12.Command16");
    const auto restored = drive.host().takeEvents();
    // The restore now runs normally: the question first and the copy summary last.
    ASSERT_EQ(restored.size(), 3u) << testing::PrintToString(restored);
    EXPECT_NE(restored[0].find("title=書き換えますか"), std::string::npos);
    EXPECT_NE(restored[2].find("をコピーしました"), std::string::npos) << restored[2];
}
