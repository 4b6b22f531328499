#include "platform/core/files.h"
#include "platform/core/saverecord.h"
#include "platform/core/saverecovery.h"
#include "platform/core/savetogether.h"
#include "tests/support/injectedfault.h"
#include "tests/support/tempdrive.h"
#include "tests/support/testtree.h"
#include "tests/support/unwritable.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;

TEST(Files, DriveCMapping)
{
    testing_support::TempDrive drive;
    EXPECT_EQ(mapPath("c:\\年末調整\\個人名"), drive.root() / "年末調整" / "個人名");
    EXPECT_EQ(mapPath("C:\\法人税\\法人名\\"), drive.root() / "法人税" / "法人名");
}

TEST(Files, CreateNewIsAnExistenceTest)
{
    testing_support::TempDrive drive;
    auto p = drive.root() / "a.txt";
    EXPECT_TRUE(createNew(p));
    auto again = createNew(p);
    EXPECT_FALSE(again);
    EXPECT_EQ(again.error, EEXIST);
    auto noFolder = createNew(drive.root() / "none" / "a.txt");
    EXPECT_EQ(noFolder.error, ENOENT);
    EXPECT_EQ(noFolder.description, "パスが見つかりません。");
}

TEST(Files, WholeWritesLeaveTheOldFileWhenTheyFail)
{
    testing_support::TempDrive drive;
    auto folder = drive.root() / "d";
    ASSERT_TRUE(createFolder(folder));
    auto p = folder / "r.txt";
    ASSERT_TRUE(writeWhole(p, "old"));
    struct stat st {
    };
    ::stat(p.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    if (::geteuid() != 0) { // root writes through any permission
        ::chmod(folder.c_str(), 0500);
        EXPECT_FALSE(writeWhole(p, "new"));
        ::chmod(folder.c_str(), 0700);
        EXPECT_EQ(readWhole(p), "old");
    }
    ASSERT_TRUE(writeWhole(p, "new"));
    EXPECT_EQ(readWhole(p), "new");
    // No temporary files are left behind.
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++n;
    }
    EXPECT_EQ(n, 1);
}

namespace
{
// Runs the write in a child process that dies at the hook, as a crash
// between the write's steps would; returns once the child is gone.
template <class Write> void crashDuring(Write write)
{
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        injectedFault() = [](FaultPoint at, const std::filesystem::path&) {
            if (at == FaultPoint::Written)
                ::_exit(0);
            return 0;
        };
        write();
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// The warnings' names are the records' business; here a file is its name.
std::string byFileName(const std::filesystem::path& p)
{
    return p.filename().string();
}

std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(Files, ANewFileKilledHalfWayIsAbsentNeverEmpty)
{
    testing_support::TempDrive drive;
    auto p = drive.root() / "101.txt";
    crashDuring([&] { createWhole(p, "record"); });
    EXPECT_FALSE(std::filesystem::exists(p));
    // The next start's sweep clears what the crash left behind.
    EXPECT_EQ(removeStaleTemporaries(drive.root()), 1);
    ASSERT_TRUE(createWhole(p, "record"));
    EXPECT_EQ(namesIn(drive.root()), std::vector<std::string>{"101.txt"});
    EXPECT_EQ(readWhole(p), "record");
    // A replacement killed half-way leaves the old record.
    crashDuring([&] { writeWhole(p, "other"); });
    EXPECT_EQ(readWhole(p), "record");
}

TEST(Files, CreateWholeNeverReplacesAFile)
{
    testing_support::TempDrive drive;
    auto p = drive.root() / "a.txt";
    ASSERT_TRUE(createWhole(p, "first"));
    auto again = createWhole(p, "second");
    EXPECT_EQ(again.error, EEXIST);
    EXPECT_EQ(readWhole(p), "first");
    EXPECT_EQ(namesIn(drive.root()).size(), 1u);
    struct stat st {
    };
    ::stat(p.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(createWhole(drive.root() / "none" / "a.txt", "x").error, ENOENT);
}

TEST(Files, StaleTemporariesGoWithTheSweepAndNotWithAWrite)
{
    testing_support::TempDrive drive;
    auto folder = drive.root() / "H18";
    ASSERT_TRUE(createFolder(folder));
    for (const char* name : {".1010.txt.Ab12Cd", ".12030004.txt.zzzzzz"})
        ASSERT_TRUE(writeWhole(folder / name, "torn"));
    // Names that only look alike stay.
    for (const char* name : {".hidden", "1010.txt.Ab12Cd", ".x.txt.ab-123"})
        ASSERT_TRUE(writeWhole(folder / name, "keep"));
    // A write sweeps nothing: a save under way in another running copy may
    // hold a temporary there.
    ASSERT_TRUE(writeWhole(folder / "1010.txt", "ledger"));
    EXPECT_EQ(namesIn(folder).size(), 6u);
    EXPECT_EQ(removeStaleTemporaries(folder), 2);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{".hidden", ".x.txt.ab-123", "1010.txt",
                                                         "1010.txt.Ab12Cd"}));
}

TEST(Files, AFailureIsDescribedInJapaneseWithTheLibrarysWordsAtMostAfter)
{
    namespace fs = std::filesystem;
    const std::error_code denied(EACCES, std::generic_category());
    const fs::filesystem_error statDenied("status", fs::path("/home/k/年末調整印刷/a.pdf"), denied);
    const fs::filesystem_error copyMissing("copy", fs::path("/a/1.txt"), fs::path("/b/1.txt"),
                                           std::error_code(ENOENT, std::generic_category()));
    const std::system_error io(std::error_code(EIO, std::system_category()), "read");
    const std::runtime_error own("個人名のファイルが読めません");
    const std::out_of_range library("basic_string::substr: __pos (which is 9) > this->size()");
    const std::runtime_error empty("");
    const std::bad_alloc memory;
    const std::bad_array_new_length tooLong;
    const struct {
        const std::exception& e;
        std::string text;
    } cases[] = {
        {memory, "メモリが足りません。"},
        {tooLong, "メモリが足りません。"},
        {statDenied, "ファイル「/home/k/年末調整印刷/a.pdf」を扱えませんでした。アクセスが拒否され"
                     "ました。\n(" +
                         std::string(statDenied.what()) + ")"},
        {copyMissing, "ファイル「/a/1.txt」と「/b/1.txt」を扱えませんでした。パスが見つかりませ"
                      "ん。\n(" +
                          std::string(copyMissing.what()) + ")"},
        {io, "システムの操作に失敗しました。デバイスの入出力エラーです。\n(" +
                 std::string(io.what()) + ")"},
        {own, "個人名のファイルが読めません"},
        {library, "プログラムの内部エラーです。\n(basic_string::substr: __pos (which is 9) > "
                  "this->size())"},
        {empty, "原因の分からないエラーです。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureDescription(c.e), c.text) << c.e.what();
}

TEST(Files, WhatIsNotAFileIsRefusedAtOnceNeverWaitedOn)
{
    namespace fs = std::filesystem;
    testing_support::TempDrive drive;
    const fs::path pipe = drive.root() / "12011.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path folder = drive.root() / "12012.txt";
    fs::create_directory(folder);
    const fs::path file = drive.root() / "12013.txt";
    ASSERT_TRUE(writeWhole(file, "\"第一生命\"\r\n"));
    const struct {
        fs::path path;
        int error;
        std::string description;
    } cases[] = {
        {pipe, EINVAL, "ファイルではありません（名前付きパイプなど）。"},
        {folder, EISDIR, "同じ名前のフォルダーがあります。"},
        {file, 0, ""},
    };
    for (const auto& c : cases) {
        FileResult r;
        auto reading = std::async(std::launch::async, [&] { return readWhole(c.path, &r); });
        if (reading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            // A writer that comes and goes ends the wait, and the test.
            ::close(::open(c.path.c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << c.path << " was waited on";
        }
        const auto bytes = reading.get();
        EXPECT_EQ(bytes.has_value(), c.error == 0) << c.path;
        EXPECT_EQ(r.error, c.error) << c.path;
        EXPECT_EQ(r.description, c.description) << c.path;
    }
}

namespace
{
// Three files saved as one, c.txt the last: a.txt and c.txt stand before,
// b.txt is new. Stops at the first failed write, as a save does, and
// commits after the last. The folder is one of a tree whose root is its
// parent.
FileResult saveThree(const std::filesystem::path& folder, bool* replaced = nullptr)
{
    SaveTogether together(testing_support::testTree(folder.parent_path()), {}, folder / "c.txt");
    FileResult r;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        if (!(r = writeWhole(folder / name, std::string("new ") + name)))
            break;
    if (r)
        r = together.commit();
    if (replaced)
        *replaced = together.committed();
    return r;
}
} // namespace

TEST(Files, FilesSavedAsOneAreReplacedAllOrNone)
{
    testing_support::TempDrive drive;
    const auto folder = drive.root() / "d";
    ASSERT_TRUE(createFolder(folder));
    const auto a = folder / "a.txt", b = folder / "b.txt", c = folder / "c.txt";
    ASSERT_TRUE(writeWhole(a, "old a"));
    ASSERT_TRUE(writeWhole(c, "old c"));
    const std::vector<std::string> before = {"a.txt", "c.txt"};

    struct Case {
        FaultPoint point;
        const char* file;
        const char* named; // every file the warning names
    } cases[] = {
        {FaultPoint::Write, "a.txt", "「a.txt」と「c.txt」"},
        {FaultPoint::Sync, "a.txt", "「a.txt」と「c.txt」"},
        {FaultPoint::Write, "b.txt", "「a.txt」と「b.txt」と「c.txt」"},
        {FaultPoint::Sync, "b.txt", "「a.txt」と「b.txt」と「c.txt」"},
        {FaultPoint::Write, "c.txt", "「a.txt」と「b.txt」と「c.txt」"},
        {FaultPoint::Sync, "c.txt", "「a.txt」と「b.txt」と「c.txt」"},
        // The renames: the first before anything moved, the later ones
        // after a.txt (and b.txt) stand new and must be put back.
        {FaultPoint::Rename, "a.txt", "「a.txt」と「b.txt」と「c.txt」"},
        {FaultPoint::Rename, "b.txt", "「a.txt」と「b.txt」と「c.txt」"},
        {FaultPoint::Rename, "c.txt", "「a.txt」と「b.txt」と「c.txt」"},
        // The old file's kept name, made under the name the save's record
        // holds: its failure is told as it is, for the file it keeps.
        {FaultPoint::Keep, "a.txt", "「a.txt」と「b.txt」と「c.txt」"},
        {FaultPoint::Keep, "c.txt", "「a.txt」と「b.txt」と「c.txt」"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.file) + " " + std::to_string(static_cast<int>(k.point)));
        bool replaced = true;
        FileResult r;
        {
            testing_support::InjectedFault fault(k.point, folder / k.file);
            r = saveThree(folder, &replaced);
        }
        EXPECT_FALSE(r);
        EXPECT_FALSE(replaced);
        EXPECT_EQ(r.file, folder / k.file);
        EXPECT_EQ(failureText(r, byFileName), std::string("デバイスの入出力エラーです。\n") +
                                                  k.file + "\n何も保存していません。" + k.named +
                                                  "は元のままです。");
        EXPECT_EQ(readWhole(a), "old a");
        EXPECT_EQ(readWhole(c), "old c");
        // No new file, no temporary, no kept name of an old file.
        EXPECT_EQ(namesIn(folder), before);
    }

    // Nothing fails: all three, and nothing beside them.
    bool replaced = false;
    ASSERT_TRUE(saveThree(folder, &replaced));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(readWhole(a), "new a.txt");
    EXPECT_EQ(readWhole(b), "new b.txt");
    EXPECT_EQ(readWhole(c), "new c.txt");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
}

TEST(Files, AFolderThatCannotBeSyncedIsToldAsAFolderNotAsOneOfTheFiles)
{
    testing_support::TempDrive drive;
    const auto folder = drive.root() / "d";
    ASSERT_TRUE(createFolder(folder));
    ASSERT_TRUE(writeWhole(folder / "a.txt", "old a"));
    ASSERT_TRUE(writeWhole(folder / "c.txt", "old c"));
    const std::string allOld =
        "\n何も保存していません。「a.txt」と「b.txt」と「c.txt」は元のままです。";
    const struct {
        const char* what;
        int failing; // which sync of the folder fails
        std::function<FileResult()> save;
        std::string told;
    } cases[] = {
        {"a file on its own", 0, [&] { return writeWhole(folder / "a.txt", "new a"); }, ""},
        {"several, before the first move", 0, [&] { return saveThree(folder); }, allOld},
        {"several, after the last move", 1, [&] { return saveThree(folder); }, allOld},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        int syncs = 0;
        injectedFault() = [&](FaultPoint at, const std::filesystem::path& p) {
            return at == FaultPoint::SyncFolder && p == folder && syncs++ == k.failing ? EIO : 0;
        };
        const FileResult r = k.save();
        injectedFault() = nullptr;
        EXPECT_TRUE(r.folder);
        EXPECT_EQ(failureText(r, byFileName),
                  "デバイスの入出力エラーです。\nフォルダー「d」" + k.told);
    }
    EXPECT_EQ(readWhole(folder / "c.txt"), "old c");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"a.txt", "c.txt"}));
}

TEST(Files, ASaveOfSeveralFilesThatCannotBePutBackSaysWhichFileHoldsWhat)
{
    testing_support::TempDrive drive;
    const auto folder = drive.root() / "d";
    ASSERT_TRUE(createFolder(folder));
    const auto a = folder / "a.txt", c = folder / "c.txt";
    ASSERT_TRUE(writeWhole(a, "old a"));
    ASSERT_TRUE(writeWhole(c, "old c"));
    // The last rename fails, and so does putting a.txt back.
    int calls = 0;
    injectedFault() = [&](FaultPoint at, const std::filesystem::path& p) {
        ++calls;
        const bool fail =
            (at == FaultPoint::Rename && p == c) || (at == FaultPoint::PutBack && p == a);
        return fail ? EIO : 0;
    };
    const FileResult r = saveThree(folder);
    injectedFault() = nullptr;
    ASSERT_FALSE(r);
    EXPECT_GT(calls, 0);
    // a.txt holds the new text, its old one under its kept name
    // that the warning gives; b.txt went again; c.txt was never replaced.
    EXPECT_EQ(readWhole(a), "new a.txt");
    EXPECT_EQ(readWhole(c), "old c");
    // Beside them the old a under its kept name, and in the tree's root the
    // record of the save, which names it, marked as being undone.
    auto names = namesIn(folder);
    ASSERT_EQ(names.size(), 3u);
    const std::string backup = names[1];
    EXPECT_EQ(backup.rfind("a.txt.kept-", 0), 0u);
    EXPECT_EQ(readWhole(folder / backup), "old a");
    std::vector<saverecord::Name> beside;
    for (const std::string& name : namesIn(drive.root()))
        if (name != "d")
            beside.push_back(saverecord::kindOf(name));
    EXPECT_EQ(beside, (std::vector<saverecord::Name>{saverecord::Name::Record,
                                                     saverecord::Name::UndoMark}));
    EXPECT_EQ(failureText(r, byFileName),
              "デバイスの入出力エラーです。\nc.txt\n"
              "保存は途中で止まり、元に戻せなかったファイルがあります。\n"
              "「a.txt」は新しい内容です。元の内容は「" +
                  backup + "」にあります。\n「b.txt」は元のままです。\n「c.txt」は元のままです。");
    // The next start puts it back from the record, and tells so.
    const SaveRecovery recovery = recoverInterruptedSaves(testing_support::testTree(drive.root()));
    ASSERT_EQ(recovery.saves.size(), 1u);
    EXPECT_EQ(recovery.saves[0].outcome, InterruptedSave::Outcome::Undone);
    forgetToldNotes(recovery);
    EXPECT_EQ(readWhole(a), "old a");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(namesIn(drive.root()), std::vector<std::string>{"d"});
}

TEST(Files, ASaveOfSeveralFilesClosedBeforeItsLastWriteReplacesNothing)
{
    testing_support::TempDrive drive;
    const auto tree = testing_support::testTree(drive.root());
    ASSERT_TRUE(createFolder(drive.root() / "d"));
    const auto a = drive.root() / "d" / "a.txt", c = drive.root() / "d" / "c.txt";
    ASSERT_TRUE(writeWhole(a, "old a"));
    {
        SaveTogether together(tree, {}, c);
        ASSERT_TRUE(writeWhole(a, "new a"));
        EXPECT_EQ(readWhole(a), "old a"); // only prepared
        EXPECT_FALSE(together.committed());
    }
    EXPECT_EQ(readWhole(a), "old a");
    EXPECT_EQ(namesIn(drive.root() / "d"), std::vector<std::string>{"a.txt"});
    // Committed without the file that makes it whole, it replaces nothing
    // and has nothing to tell.
    {
        SaveTogether together(tree, {}, c);
        ASSERT_TRUE(writeWhole(a, "new a"));
        EXPECT_TRUE(together.commit());
        EXPECT_FALSE(together.committed());
    }
    EXPECT_EQ(readWhole(a), "old a");
    EXPECT_EQ(namesIn(drive.root() / "d"), std::vector<std::string>{"a.txt"});
    // The writes after the commit are saves of their own.
    {
        SaveTogether together(tree, {}, c);
        ASSERT_TRUE(writeWhole(c, "new c"));
        EXPECT_FALSE(together.committed());
        ASSERT_TRUE(together.commit());
        EXPECT_TRUE(together.committed());
        ASSERT_TRUE(writeWhole(a, "later a"));
        EXPECT_EQ(readWhole(a), "later a");
    }
    EXPECT_EQ(readWhole(c), "new c");
}

TEST(Files, OneWriteFailsAtEachStepAndLeavesTheOldFile)
{
    testing_support::TempDrive drive;
    const auto p = drive.root() / "a.txt";
    ASSERT_TRUE(writeWhole(p, "old"));
    for (FaultPoint point :
         {FaultPoint::Write, FaultPoint::Sync, FaultPoint::Written, FaultPoint::Rename}) {
        testing_support::InjectedFault fault(point, p);
        const FileResult r = writeWhole(p, "new");
        EXPECT_EQ(r.error, EIO);
        EXPECT_TRUE(r.together.empty());
        EXPECT_EQ(failureText(r, byFileName), "デバイスの入出力エラーです。\na.txt");
        EXPECT_EQ(readWhole(p), "old");
        EXPECT_EQ(namesIn(drive.root()), std::vector<std::string>{"a.txt"});
    }
    // A new file fails at the same steps, and nothing of it appears.
    const auto fresh = drive.root() / "b.txt";
    for (FaultPoint point :
         {FaultPoint::Write, FaultPoint::Sync, FaultPoint::Written, FaultPoint::Rename}) {
        SCOPED_TRACE(static_cast<int>(point));
        testing_support::InjectedFault fault(point, fresh);
        EXPECT_EQ(createWhole(fresh, "new").error, EIO);
        EXPECT_TRUE(fault.fired());
        EXPECT_EQ(namesIn(drive.root()), std::vector<std::string>{"a.txt"});
    }
}

TEST(Files, AFolderInAFilesPlaceIsToldAsOneInASaveOfOneFileOrOfSeveral)
{
    testing_support::TempDrive drive;
    const auto folder = drive.root() / "d";
    ASSERT_TRUE(createFolder(folder));
    const auto a = folder / "a.txt", c = folder / "c.txt";
    const std::string folderWords = "同じ名前のフォルダーがあります。";
    struct Case {
        const char* what;
        const char* folderAt;
        std::function<FileResult()> save;
        const char* told;
    };
    const auto saveAC = [&](const std::function<void()>& between = {}) {
        SaveTogether together(testing_support::testTree(drive.root()), {}, c);
        FileResult r = writeWhole(a, "new a");
        if (!r)
            return r;
        if (between)
            between();
        if (r = writeWhole(c, "new c"); !r)
            return r;
        return together.commit();
    };
    const Case cases[] = {
        {"one file", "a.txt", [&] { return writeWhole(a, "new a"); }, "a.txt"},
        {"several, at the first file", "a.txt", [&] { return saveAC(); },
         "a.txt\n何も保存していません。「a.txt」と「c.txt」は元のままです。"},
        {"several, at the committing file", "c.txt", [&] { return saveAC(); },
         "c.txt\n何も保存していません。「a.txt」と「c.txt」は元のままです。"},
        // Made after the first file was prepared: met as the files are
        // replaced, where keeping the folder under a kept name fails.
        {"several, made while the save runs", nullptr,
         [&] { return saveAC([&] { std::filesystem::create_directory(c); }); },
         "c.txt\n何も保存していません。「a.txt」と「c.txt」は元のままです。"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(createFolder(folder));
        if (k.folderAt)
            std::filesystem::create_directory(folder / k.folderAt);
        const FileResult r = k.save();
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, EISDIR);
        EXPECT_EQ(failureText(r, byFileName), folderWords + "\n" + k.told);
        // The folder stands, and nothing beside it.
        EXPECT_EQ(namesIn(folder).size(), 1u);
    }
}

TEST(Files, AReadIsToldAsAReadAndACopyNamesTheSideThatFailed)
{
    namespace fs = std::filesystem;
    testing_support::TempDrive drive;
    const fs::path source = drive.root() / "1010.txt", target = drive.root() / "copy.txt";
    const fs::path folder = drive.root() / "folder.txt", pipe = drive.root() / "pipe.txt";
    ASSERT_TRUE(writeWhole(source, "ledger"));
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path link = drive.root() / "link.txt";
    fs::create_symlink(source, link);
    const fs::path unreadable = drive.root() / "secret.txt";
    ASSERT_TRUE(writeWhole(unreadable, "secret"));
    ::chmod(unreadable.c_str(), 0200);
    // Root reads past any mode; here the modes bind it as they bind a clerk.
    testing_support::ModesBind bind;
    if (::faccessat(AT_FDCWD, unreadable.c_str(), R_OK, AT_EACCESS) == 0)
        GTEST_SKIP() << "the modes do not bind this process";

    const struct {
        fs::path from, to;
        fs::path failed;
        std::string told;
    } cases[] = {
        {unreadable, target, unreadable, "読み取る権限がありません。"},
        {folder, target, folder, "同じ名前のフォルダーがあります。"},
        {pipe, target, pipe, "ファイルではありません（名前付きパイプなど）。"},
        {link, target, link, "ファイルではなく、別の場所へのリンクです。"},
        {drive.root() / "none.txt", target, drive.root() / "none.txt",
         "ファイルが見つかりません。"},
        {source, folder, folder, "同じ名前のフォルダーがあります。"},
        {source, drive.root() / "none" / "copy.txt", drive.root() / "none" / "copy.txt",
         "パスが見つかりません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.filename().string() + " to " + c.to.string());
        if (c.failed == c.from) {
            FileResult read;
            EXPECT_FALSE(readWhole(c.from, &read));
            EXPECT_EQ(read.file, c.from);
            EXPECT_EQ(read.description, c.told);
        }
        const FileResult copied = copyFile(c.from, c.to);
        EXPECT_FALSE(copied);
        EXPECT_EQ(copied.file, c.failed);
        EXPECT_EQ(copied.description, c.told);
        EXPECT_FALSE(fs::exists(target));
    }
}

// A link in a file's place is never read or written through: it is told
// as not a file, and a write replaces the link itself, leaving the file it
// leads to as it was. The folders on the way may be links: a data tree
// kept on another disk reads and writes as any other.
TEST(Files, ALinkInAFilesPlaceIsNotFollowedAndALinkedFolderServes)
{
    namespace fs = std::filesystem;
    testing_support::TempDrive drive;
    const fs::path disk = drive.root() / "disk", linked = drive.root() / "linked";
    fs::create_directory(disk);
    fs::create_directory_symlink(disk, linked);
    const fs::path other = linked / "2020.txt", own = linked / "2010.txt";
    ASSERT_TRUE(writeWhole(other, "other's"));
    fs::create_symlink("2020.txt", own);
    const fs::path nowhere = linked / "2011.txt";
    fs::create_symlink("none.txt", nowhere);

    for (const fs::path& p : {own, nowhere}) {
        SCOPED_TRACE(p.filename().string());
        FileResult r;
        EXPECT_FALSE(readWhole(p, &r));
        EXPECT_EQ(r.error, ELOOP);
        EXPECT_EQ(r.description, "ファイルではなく、別の場所へのリンクです。");
        EXPECT_EQ(r.file, p);
    }
    {
        // Saved as one with another file, as a posting saves.
        SaveTogether together(testing_support::testTree(drive.root()), {}, own);
        ASSERT_TRUE(writeWhole(linked / "2010004.txt", "payslip"));
        ASSERT_TRUE(writeWhole(own, "own"));
        ASSERT_TRUE(together.commit());
        ASSERT_TRUE(together.committed());
    }
    ASSERT_TRUE(writeWhole(nowhere, "own insurance"));
    EXPECT_FALSE(fs::is_symlink(disk / "2010.txt"));
    EXPECT_EQ(readWhole(own), "own");
    EXPECT_EQ(readWhole(disk / "2010004.txt"), "payslip");
    EXPECT_EQ(readWhole(nowhere), "own insurance");
    EXPECT_EQ(readWhole(other), "other's");
    EXPECT_FALSE(fs::exists(disk / "none.txt"));
    // Nothing is left behind in the folder the link leads to.
    std::vector<std::string> names = folderEntries(disk);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"2010.txt", "2010004.txt", "2011.txt", "2020.txt"}));
}
