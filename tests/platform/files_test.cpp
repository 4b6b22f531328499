#include "platform/files.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
    struct stat st {};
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
