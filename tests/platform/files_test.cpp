#include "platform/files.h"
#include "tests/support/tempdrive.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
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
        interruption() = [](WriteStep) { ::_exit(0); };
        write();
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    interruption() = nullptr;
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
    // The next write in the folder clears what the crash left behind.
    forgetSweptFolders();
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

TEST(Files, StaleTemporariesGoWithTheNextWriteInTheirFolder)
{
    testing_support::TempDrive drive;
    auto folder = drive.root() / "H18";
    ASSERT_TRUE(createFolder(folder));
    for (const char* name : {".1010.txt.Ab12Cd", ".12030004.txt.zzzzzz"})
        ASSERT_TRUE(writeWhole(folder / name, "torn"));
    // Names that only look alike stay.
    for (const char* name : {".hidden", "1010.txt.Ab12Cd", ".x.txt.ab-123"})
        ASSERT_TRUE(writeWhole(folder / name, "keep"));
    forgetSweptFolders();
    ASSERT_TRUE(writeWhole(folder / "1010.txt", "ledger"));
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
