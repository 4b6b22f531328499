#include "platform/core/files.h"
#include "platform/core/savetogether.h"
#include "records/damage.h"
#include "records/paths.h"
#include "registry/backup.h"
#include "tests/registry/datafixture.h"
#include "tests/support/filecalls.h"
#include "tests/support/killedchild.h"
#include "tests/support/startagain.h"
#include "tests/support/unwritable.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace registry;
using namespace testing_support;

class DriveCopy : public ::testing::Test
{
  protected:
    TempDrive drive;
    std::filesystem::path usb() const { return drive.root() / "media" / "usb"; }
    std::string onUsb(const std::string& rel) const { return "media/usb/" + rel; }
    void SetUp() override { lay(); }
    // Company 3 with employees 1, 2 (without a spouse and housing file)
    // and 4, and another company.
    void lay()
    {
        std::filesystem::create_directories(usb());
        addCompany(drive, 3, "甲");
        addEmployee(drive, 3, 1, "一");
        addEmployee(drive, 3, 2, "二", {0, 1, 2, 3, 4});
        addEmployee(drive, 3, 4, "四");
        addEmployee(drive, 30, 1, "別会社");
    }
    // The data tree moves on after a backup: each employee's year files
    // change, employee 2 gains his spouse and housing file; the records in
    // the registers stay, so that a restore writes them again byte for
    // byte.
    void moveOn()
    {
        for (int key : {301, 302, 304})
            for (int suffix : kAllSuffixes)
                drive.writeRecord(yearRel(key, suffix), {"\"今\"", std::to_string(suffix)});
    }
};

TEST_F(DriveCopy, VolumesAndTheirProblems)
{
    EXPECT_EQ(volumeRoot("/media/me/USB"), std::filesystem::path("/media/me/USB"));
    EXPECT_EQ(volumeRoot("media/usb"), usb());
    EXPECT_FALSE(volumeProblem(usb()));
    EXPECT_TRUE(volumeProblem(drive.root() / "nowhere"));
    // Drive C itself holds the data tree; a folder inside the tree is no better.
    EXPECT_TRUE(volumeProblem(drive.root()));
    EXPECT_TRUE(volumeProblem(records::dataRoot() / "個人名"));
}

TEST_F(DriveCopy, BackupCopiesEveryExistingFileAcrossGaps)
{
    std::vector<std::pair<int, int>> steps;
    auto s = copyCompanyData(CopyDirection::Backup, usb(), "H18", 3,
                             [&](int n, int step) { steps.emplace_back(n, step); });
    ASSERT_TRUE(s.ok) << s.description;
    EXPECT_EQ(s.employees, 3);
    EXPECT_EQ(s.files, 1 + 7 + 6 + 7);
    EXPECT_EQ(s.skippedFiles, 1);
    EXPECT_EQ(summaryText(s), "従業員 3 人、ファイル 21 個をコピーしました。\n"
                              "なかったファイル 1 個は飛ばしました。");

    std::vector<std::string> copied = {companyRel(3)};
    for (int key : {301, 302, 304}) {
        copied.push_back(employeeRel(key));
        for (int suffix : kAllSuffixes)
            if (!(key == 302 && suffix == 5))
                copied.push_back(yearRel(key, suffix));
    }
    for (const auto& rel : copied)
        EXPECT_EQ(drive.readBytes(onUsb(rel)), drive.readBytes(rel)) << rel;
    EXPECT_FALSE(drive.exists(onUsb(yearRel(302, 5))));
    EXPECT_FALSE(drive.exists(onUsb(companyRel(30))));
    EXPECT_FALSE(drive.exists(onUsb(employeeRel(3001))));

    ASSERT_EQ(steps.size(), 3u * 8);
    EXPECT_EQ(steps.front(), std::make_pair(1, 1));
    EXPECT_EQ(steps[7], std::make_pair(1, 8));
    EXPECT_EQ(steps.back(), std::make_pair(4, 8));
}

TEST_F(DriveCopy, BackupFillsInMissingFoldersOfAnOlderBackup)
{
    std::filesystem::create_directories(usb() / "年末調整" / "H13年末調整");
    auto s = copyCompanyData(CopyDirection::Backup, usb(), "H18", 3);
    ASSERT_TRUE(s.ok) << s.description;
    EXPECT_TRUE(drive.exists(onUsb(yearRel(304, 5))));
}

TEST_F(DriveCopy, RestoreBringsTheTreeBack)
{
    ASSERT_TRUE(copyCompanyData(CopyDirection::Backup, usb(), "H18", 3).ok);
    const std::string ledger = drive.readBytes(yearRel(301, 0));
    std::filesystem::remove_all(drive.root() / "年末調整");

    auto s = copyCompanyData(CopyDirection::Restore, usb(), "H18", 3);
    ASSERT_TRUE(s.ok) << s.description;
    EXPECT_EQ(s.files, 21);
    EXPECT_EQ(drive.readBytes(yearRel(301, 0)), ledger);
    EXPECT_TRUE(drive.exists(employeeRel(304)));
    EXPECT_FALSE(drive.exists(employeeRel(3001)));
}

TEST_F(DriveCopy, MissingCompanyAndRealFailuresStop)
{
    auto none = copyCompanyData(CopyDirection::Backup, usb(), "H18", 5);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.files, 0);

    // A folder standing where employee 2's ledger copy belongs.
    std::filesystem::create_directories(usb() / "年末調整" / "H18年末調整" / "3020.txt");
    auto s = copyCompanyData(CopyDirection::Backup, usb(), "H18", 3);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.failedPath.filename(), "3020.txt");
    // The copy that could not be written is named, by its whole path.
    EXPECT_EQ(s.description, "同じ名前のフォルダーがあります。\n" + s.failedPath.string());
    // The backup is one save: nothing of it was copied, not even the files
    // before the one that failed.
    EXPECT_EQ(s.employees, 0);
    EXPECT_EQ(s.files, 0);
    EXPECT_FALSE(drive.exists(onUsb(companyRel(3))));
    EXPECT_FALSE(drive.exists(onUsb(employeeRel(301))));
    EXPECT_FALSE(drive.exists(onUsb(employeeRel(304))));
}

TEST_F(DriveCopy, WhatStandsInASourcesPlaceIsToldAsWhatItIsNamingTheSource)
{
    namespace fs = std::filesystem;
    // What may stand in a file's place, and the cause it is told by.
    struct Shape {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* cause;
    };
    const Shape shapes[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         "同じ名前のフォルダーがあります。"},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "ファイルではありません（名前付きパイプなど）。"},
        // A link is not copied through, wherever it leads: to a device, to
        // nothing at all.
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         "ファイルではなく、別の場所へのリンクです。"},
        {"a link that leads nowhere",
         [](const fs::path& p) { fs::create_symlink(p.parent_path() / "none.txt", p); },
         "ファイルではなく、別の場所へのリンクです。"},
        {"a file it may not read",
         [](const fs::path& p) {
             std::ofstream(p) << "1\r\n";
             fs::permissions(p, fs::perms::owner_write);
         },
         "読み取る権限がありません。"},
    };
    // Where it stands, what the warnings call that file and its one name.
    // Employee 2 has no spouse and housing file: what stands there is no
    // missing file either.
    struct Place {
        std::string rel;
        const char* kind;
        const char* name;
    };
    const Place places[] = {
        {companyRel(3), "会社のデータ", "会社コード 3 (3.txt)"},
        {employeeRel(302), "個人のデータ", "個人コード 2 (302.txt)"},
        {yearRel(302, 1), "保険料控除のファイル", "H18\\3021.txt"},
        {yearRel(302, 5), "配偶者特別控除・住宅取得控除のファイル", "H18\\3025.txt"},
    };
    // Root reads past any mode; here the modes bind it as they bind a clerk.
    ModesBind bind;
    for (CopyDirection direction : {CopyDirection::Backup, CopyDirection::Restore}) {
        const bool backup = direction == CopyDirection::Backup;
        for (const Place& place : places) {
            for (const Shape& shape : shapes) {
                SCOPED_TRACE(std::string(backup ? "backup, " : "restore, ") + shape.what + " at " +
                             place.rel);
                // The source tree holds the company's files, one of them
                // replaced by the shape.
                fs::remove_all(drive.root() / "年末調整");
                fs::remove_all(usb());
                lay();
                if (!backup) {
                    ASSERT_TRUE(copyCompanyData(CopyDirection::Backup, usb(), "H18", 3).ok);
                }
                const fs::path source = backup ? drive.root() / place.rel : usb() / place.rel;
                fs::remove(source);
                shape.make(source);
                // A restore reads every source before it replaces anything:
                // the data tree stays as it is, the files before the one that
                // does not read included.
                const std::string current = "\"今の台帳\"\r\n";
                if (!backup) {
                    ASSERT_TRUE(platform::writeWhole(drive.root() / yearRel(301, 0), current));
                }
                if (std::string(shape.what) == "a file it may not read" &&
                    ::faccessat(AT_FDCWD, source.c_str(), R_OK, AT_EACCESS) == 0) {
                    ADD_FAILURE() << "the modes do not bind this process";
                    continue;
                }

                const CopySummary s = copyCompanyData(direction, usb(), "H18", 3);
                EXPECT_FALSE(s.ok);
                EXPECT_EQ(s.failedPath, source);
                EXPECT_EQ(s.description, std::string(place.kind) + "を読み取れません。" +
                                             shape.cause + "\n" +
                                             (backup ? std::string(place.name) : source.string()));
                // Every source is read before anything is written: the
                // target holds none of the copy, the files before the one
                // that does not read included.
                EXPECT_EQ(s.files, 0);
                EXPECT_EQ(s.employees, 0);
                EXPECT_EQ(s.skippedFiles, 0);
                if (!backup) {
                    EXPECT_EQ(drive.readBytes(yearRel(301, 0)), current);
                } else {
                    EXPECT_FALSE(drive.exists(onUsb(employeeRel(301))));
                }
                // Readable again, so that the next lay can remove it.
                std::error_code ec;
                if (!fs::is_symlink(source))
                    fs::permissions(source, fs::perms::owner_all, ec);
            }
        }
    }
}

namespace
{
// Every file of company 3 in the data tree, by its place.
std::map<std::string, std::string> companyFiles(TempDrive& drive)
{
    std::map<std::string, std::string> out;
    std::vector<std::string> rels = {companyRel(3)};
    for (int key : {301, 302, 304}) {
        rels.push_back(employeeRel(key));
        for (int suffix : kAllSuffixes)
            rels.push_back(yearRel(key, suffix));
    }
    for (const auto& rel : rels)
        out[rel] = drive.exists(rel) ? drive.readBytes(rel) : "(none)";
    return out;
}

// Names beside the records: temporaries, kept names, records of saves.
std::vector<std::string> leftovers(const std::filesystem::path& root)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        if (!e.is_directory() && (name[0] == '.' || name.find(".kept-") != std::string::npos))
            out.push_back(name);
    }
    return out;
}
} // namespace

TEST_F(DriveCopy, ARestoreReplacesTheCompanysFilesAllOrNoneWhereverItFailsOrIsKilled)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(copyCompanyData(CopyDirection::Backup, usb(), "H18", 3).ok);
    const auto fromCopy = companyFiles(drive);
    // Employee 2's spouse and housing file, which the copy does not hold,
    // the restore keeps.
    moveOn();
    const auto current = companyFiles(drive);
    auto expectedFromCopy = fromCopy;
    expectedFromCopy[yearRel(302, 5)] = current.at(yearRel(302, 5));

    // A failure at any step of any file: nothing is replaced.
    using platform::FaultPoint;
    const auto ledger4 = drive.root() / yearRel(304, 0);
    const auto company = drive.root() / companyRel(3);
    for (FaultPoint point : {FaultPoint::Write, FaultPoint::Sync, FaultPoint::Rename,
                             FaultPoint::Keep, FaultPoint::RecordSync}) {
        for (const fs::path& at : {company, ledger4}) {
            SCOPED_TRACE(at.string() + " " + std::to_string(static_cast<int>(point)));
            bool fired = false;
            platform::injectedFault() = [&](FaultPoint p, const fs::path& file) {
                const bool hit = p == point && (file == at || p == FaultPoint::RecordSync);
                fired = fired || hit;
                return hit ? EIO : 0;
            };
            const CopySummary s = copyCompanyData(CopyDirection::Restore, usb(), "H18", 3);
            platform::injectedFault() = nullptr;
            EXPECT_TRUE(fired);
            EXPECT_FALSE(s.ok);
            EXPECT_EQ(s.files, 0);
            EXPECT_EQ(s.description.rfind("デバイスの入出力エラーです。\n", 0), 0u)
                << s.description;
            EXPECT_EQ(companyFiles(drive), current);
            EXPECT_EQ(leftovers(records::dataRoot()), std::vector<std::string>{});
        }
    }

    // Killed at each of its file calls, then started again.
    int calls = 0;
    platform::injectedFault() = [&](FaultPoint, const fs::path&) {
        ++calls;
        return 0;
    };
    ASSERT_TRUE(copyCompanyData(CopyDirection::Restore, usb(), "H18", 3).ok);
    platform::injectedFault() = nullptr;
    EXPECT_EQ(companyFiles(drive), expectedFromCopy);
    ASSERT_GT(calls, 21 * 4);
    int fromTheCopy = 0, undone = 0;
    for (int k = 0; k < calls; ++k) {
        SCOPED_TRACE("killed at call " + std::to_string(k));
        moveOn();
        ASSERT_FALSE(testing_support::runInChildKilledAt(k, [&] {
                         copyCompanyData(CopyDirection::Restore, usb(), "H18", 3);
                     }).finished);
        const bool interrupted = testing_support::recordStands(records::dataTree()) &&
                                 companyFiles(drive) != expectedFromCopy;
        // The next start.
        const std::string told = testing_support::startAgain(records::dataTree());
        const auto now = companyFiles(drive);
        EXPECT_TRUE(now == current || now == expectedFromCopy);
        fromTheCopy += now == expectedFromCopy ? 1 : 0;
        undone += interrupted ? 1 : 0;
        // Told once, that the restore was undone, naming each of its files.
        if (interrupted) {
            EXPECT_EQ(now, current);
            EXPECT_TRUE(testing_support::toldUndone(
                told,
                "前回、会社コード 3 "
                "のドライブからのリストアを保存する途中で、プログラムが止まりまし"
                "た。\n「会社コード 3 (3.txt)」と「個人コード 1 (301.txt)」と",
                ".txt」ほか 13 個のファイル",
                "このリストアは済んでいないので、もう一度リストアしてください。"));
        } else {
            EXPECT_EQ(told, "");
        }
        EXPECT_EQ(testing_support::startAgain(records::dataTree()), "");
        EXPECT_EQ(leftovers(records::dataRoot()), std::vector<std::string>{});
    }
    // Some kills came after the last move, some between the moves.
    EXPECT_GT(fromTheCopy, 0);
    EXPECT_GT(undone, 0);
}

TEST_F(DriveCopy, ARestoreWhoseRecoveryIsKilledAtAnyOfItsCallsEndsAsItWasToldOnce)
{
    using platform::FaultPoint;
    ASSERT_TRUE(copyCompanyData(CopyDirection::Backup, usb(), "H18", 3).ok);
    moveOn();
    const auto current = companyFiles(drive);
    // Killed half way through its moves.
    const auto killRestore = [&] {
        moveOn();
        ASSERT_FALSE(testing_support::runInChildKilledAtPoint(FaultPoint::Rename, 10, [&] {
                         copyCompanyData(CopyDirection::Restore, usb(), "H18", 3);
                     }).finished);
        ASSERT_NE(companyFiles(drive), current);
    };
    int recoveryCalls = 0;
    killRestore();
    platform::injectedFault() = [&](FaultPoint, const fs::path&) {
        ++recoveryCalls;
        return 0;
    };
    const std::string words = testing_support::startAgain(records::dataTree());
    platform::injectedFault() = nullptr;
    ASSERT_GT(recoveryCalls, 21);
    EXPECT_TRUE(testing_support::toldUndone(
        words,
        "前回、会社コード 3 のドライブからのリストアを保存する途中で、プログラムが止まりまし",
        ".txt」ほか 13 個のファイル",
        "このリストアは済んでいないので、もう一度リストアしてください。"));
    for (int j = 0; j < recoveryCalls; ++j) {
        SCOPED_TRACE("recovery killed at call " + std::to_string(j));
        killRestore();
        const auto child = testing_support::runInChildKilledAt(
            j, [] { testing_support::startTellingParent(records::dataTree()); });
        std::vector<std::string> told;
        if (!child.said.empty())
            told.push_back(child.said);
        if (auto again = testing_support::startAgain(records::dataTree()); !again.empty())
            told.push_back(again);
        // Told once; again only where the box stood unanswered.
        EXPECT_EQ(told.size(), child.said.empty() || child.finished ? 1u : 2u);
        for (const std::string& text : told)
            EXPECT_EQ(text, words);
        EXPECT_EQ(companyFiles(drive), current);
        EXPECT_EQ(leftovers(records::dataRoot()), std::vector<std::string>{});
        EXPECT_EQ(testing_support::startAgain(records::dataTree()), "");
    }
}

namespace
{
// Every file of company 3 on the drive's copy, by its place.
std::map<std::string, std::string> copiedFiles(TempDrive& drive, const std::filesystem::path& usb)
{
    std::map<std::string, std::string> out;
    for (const auto& [rel, bytes] : companyFiles(drive)) {
        (void)bytes;
        const auto p = usb / rel;
        out[rel] = std::filesystem::exists(p) ? *platform::readWhole(p) : "(none)";
    }
    return out;
}

class BackupKilled : public DriveCopy, public ::testing::WithParamInterface<bool>
{
};
} // namespace

TEST_P(BackupKilled, LeavesTheOlderOrTheNewerCopyWholeToldOnceAndARestoreBringsBackAWholeOne)
{
    namespace fs = std::filesystem;
    std::optional<testing_support::NoHardLinks> fat;
    if (!GetParam())
        fat.emplace();
    const fs::path copy = usb() / "年末調整";
    const platform::SaveTree copyTree = records::treeAt(copy);
    // The older copy on the drive; then the data tree moves on, and
    // employee 2 gains the spouse and housing file the older copy lacks.
    ASSERT_TRUE(copyCompanyData(CopyDirection::Backup, usb(), "H18", 3).ok);
    const auto older = copiedFiles(drive, usb());
    const fs::path olderCopy = drive.root() / "older";
    fs::copy(copy, olderCopy, fs::copy_options::recursive);
    moveOn();
    drive.writeRecord(companyRel(3), {"3", "\"新\""});
    const auto current = companyFiles(drive);
    auto layOlder = [&] {
        fs::remove_all(copy);
        fs::copy(olderCopy, copy, fs::copy_options::recursive);
    };

    int calls = 0;
    platform::injectedFault() = [&](platform::FaultPoint, const fs::path&) {
        ++calls;
        return 0;
    };
    ASSERT_TRUE(copyCompanyData(CopyDirection::Backup, usb(), "H18", 3).ok);
    platform::injectedFault() = nullptr;
    const auto newer = copiedFiles(drive, usb());
    ASSERT_EQ(newer, current);
    ASSERT_GT(calls, 21 * 4);

    int undone = 0, finished = 0;
    for (int k = 0; k < calls; ++k) {
        SCOPED_TRACE("killed at call " + std::to_string(k));
        layOlder();
        ASSERT_FALSE(testing_support::runInChildKilledAt(k, [&] {
                         copyCompanyData(CopyDirection::Backup, usb(), "H18", 3);
                     }).finished);
        const bool interrupted =
            testing_support::recordStands(copyTree) && copiedFiles(drive, usb()) != newer;
        if (interrupted) {
            // Left unfinished, the copy is no source for a restore.
            const CopySummary refused = copyCompanyData(CopyDirection::Restore, usb(), "H18", 3);
            EXPECT_FALSE(refused.ok);
            EXPECT_EQ(companyFiles(drive), current);
        }
        // The next backup or restore from the drive settles it first.
        const platform::SaveRecovery settled = settleVolume(usb());
        const std::string told = platform::recoveryText(settled);
        platform::forgetToldNotes(settled);
        EXPECT_EQ(unsettledCopy(usb(), 3), std::nullopt);
        const auto now = copiedFiles(drive, usb());
        EXPECT_TRUE(now == older || now == newer);
        if (interrupted) {
            // Named as the program names them, below the drive's copy, and
            // told to back up again.
            EXPECT_EQ(
                told.rfind("前回、ドライブ「" + usb().string() +
                               "」の控えに、会社コード 3 のドライブへのバックアップを保存する"
                               "途中で、プログラムが止まりました。\n「会社コード 3 (3.txt)」と",
                           0),
                0u)
                << told;
            EXPECT_TRUE(std::regex_search(
                told, std::regex(".txt」ほか 1[34] 個のファイルを、保存の前の内容に戻しました。"
                                 "このバックアップは済んでいないので、もう一度バックアップしてく"
                                 "ださい。$")))
                << told;
        } else {
            EXPECT_EQ(told, "");
        }
        EXPECT_EQ(platform::recoveryText(settleVolume(usb())), "");
        EXPECT_EQ(testing_support::namesLeftUnder(copy), std::vector<std::string>{});
        // A restore from it brings back the one copy or the other, whole.
        ASSERT_TRUE(copyCompanyData(CopyDirection::Restore, usb(), "H18", 3).ok);
        auto restored = companyFiles(drive);
        if (now == older)
            restored[yearRel(302, 5)] = "(none)";
        EXPECT_EQ(restored, now);
        for (const auto& [rel, bytes] : current) {
            if (bytes != "(none)") {
                ASSERT_TRUE(platform::writeWhole(drive.root() / rel, bytes));
            }
        }
        undone += interrupted ? 1 : 0;
        finished += now == newer ? 1 : 0;
    }
    EXPECT_GT(undone, 0);
    EXPECT_GT(finished, 0);
}

INSTANTIATE_TEST_SUITE_P(Drives, BackupKilled, ::testing::Bool(), [](const auto& param) {
    return std::string(param.param ? "WithHardLinks" : "WithoutHardLinks");
});
