#include "platform/files.h"
#include "records/paths.h"
#include "registry/backup.h"
#include "tests/registry/datafixture.h"

#include <gtest/gtest.h>

using namespace registry;
using namespace testing_support;

class DriveCopy : public ::testing::Test
{
  protected:
    TempDrive drive;
    std::filesystem::path usb() const { return drive.root() / "media" / "usb"; }
    std::string onUsb(const std::string& rel) const { return "media/usb/" + rel; }
    void SetUp() override
    {
        std::filesystem::create_directories(usb());
        addCompany(drive, 3, "甲");
        addEmployee(drive, 3, 1, "一");
        addEmployee(drive, 3, 2, "二", {0, 1, 2, 3, 4});
        addEmployee(drive, 3, 4, "四");
        addEmployee(drive, 30, 1, "別会社");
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
    EXPECT_EQ(s.employees, 1);
    EXPECT_FALSE(drive.exists(onUsb(employeeRel(304))));
}
