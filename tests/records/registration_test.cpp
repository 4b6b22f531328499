/*
 * Tests the creation of the data folders and the saving of records under them through a TempDrive
 * whose host records each message box as an event string and answers boxes from queued replies.
 * createDataTree makes the root, company, employee and year folders at mode 0700.
 * registrationWrite writes a new record without asking and gives it mode 0600. Over an existing
 * record it shows a warning and then a question, and writes only on OK. A missing folder, a
 * refused text or a damaged record each get a single warning. saveRecordIfChanged skips the write
 * when the stored bytes and mode already match.
 */
#include "records/damage.h"
#include "records/paths.h"
#include "records/registration.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace records;

class Registration : public ::testing::Test
{
  protected:
    testing_support::TempDrive drive;
    // Builds company record 7 with the name labelled as its field, so that a refused name is
    // reported as that field.
    static RecordWriter company(const std::string& name)
    {
        RecordWriter w;
        w.number(7).text(name, "会社名").placeholders();
        return w;
    }
    // Masks to the permission bits. If stat fails, the zeroed struct yields 0, which fails the
    // mode checks.
    static mode_t modeOf(const std::filesystem::path& p)
    {
        struct stat st {
        };
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
};

TEST_F(Registration, DataTreeOnAnEmptyDrive)
{
    ASSERT_TRUE(createDataTree("H18"));
    for (auto p : {dataRoot(), companyFolder(), employeeFolder(), yearFolder("H18")}) {
        EXPECT_TRUE(std::filesystem::is_directory(p)) << p;
        // Every folder of the tree is private to its owner.
        EXPECT_EQ(modeOf(p), 0700u) << p;
    }
}

TEST_F(Registration, DataTreeFillsInMissingFolders)
{
    std::filesystem::create_directory(dataRoot());
    // Only the year that is named gets a folder; other years stay absent.
    ASSERT_TRUE(createDataTree("H13"));
    EXPECT_TRUE(std::filesystem::is_directory(companyFolder()));
    EXPECT_TRUE(std::filesystem::is_directory(employeeFolder()));
    EXPECT_TRUE(std::filesystem::is_directory(yearFolder("H13")));
    EXPECT_FALSE(std::filesystem::exists(yearFolder("H18")));
}

TEST_F(Registration, NewRecordIsWrittenWithoutAsking)
{
    createDataTree("H18");
    ASSERT_TRUE(registrationWrite(companyRecordPath(7), company("甲"), "会社登録"));
    // No event at all: a new record is written without any box.
    EXPECT_TRUE(drive.host().events().empty());
    EXPECT_EQ(modeOf(companyRecordPath(7)), 0600u);
}

TEST_F(Registration, OverwriteAsksTwiceAndCancelKeepsTheBytes)
{
    createDataTree("H18");
    ASSERT_TRUE(registrationWrite(companyRecordPath(7), company("甲"), "会社登録"));
    const std::string before = drive.readBytes("年末調整/年調法人名/7.txt");

    // Replies are used in order: the first acknowledges the warning, and the second answers the
    // overwrite question.
    drive.host().queueReply(platform::Reply::OK);
    drive.host().queueReply(platform::Reply::Cancel);
    EXPECT_FALSE(registrationWrite(companyRecordPath(7), company("乙"), "会社登録"));
    EXPECT_EQ(drive.readBytes("年末調整/年調法人名/7.txt"), before);
    auto ev = drive.host().takeEvents();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_NE(ev[0].find("title=同じコード名があります"), std::string::npos);
    EXPECT_NE(ev[0].find("buttons=OK icon=exclamation"), std::string::npos);
    // Each event string records the box title, text, buttons, icon and the reply that was given.
    EXPECT_EQ(ev[1], "box title=書き換えますか text= buttons=OKCancel icon=question reply=Cancel");

    drive.host().queueReply(platform::Reply::OK);
    drive.host().queueReply(platform::Reply::OK);
    EXPECT_TRUE(registrationWrite(companyRecordPath(7), company("乙"), "会社登録"));
    EXPECT_EQ(drive.readBytes("年末調整/年調法人名/7.txt"), company("乙").bytes());
}

TEST_F(Registration, MissingFolderIsAWarningNotAnOverwriteQuestion)
{
    std::filesystem::create_directory(dataRoot());
    // The data root exists but the company folder does not, so the write fails with one warning
    // and no question.
    EXPECT_FALSE(registrationWrite(companyRecordPath(7), company("甲"), "会社登録"));
    auto ev = drive.host().takeEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("title=会社登録"), std::string::npos);
    EXPECT_NE(ev[0].find("パスが見つかりません"), std::string::npos);
}

TEST_F(Registration, ARefusedTextWritesNothing)
{
    createDataTree("H18");
    // A quote inside a text is refused before anything is written, and the warning names the
    // field.
    EXPECT_FALSE(registrationWrite(companyRecordPath(7), company("A\"B"), "会社登録"));
    EXPECT_FALSE(drive.exists("年末調整/年調法人名/7.txt"));
    auto ev = drive.host().takeEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("「会社名」"), std::string::npos);
}

TEST_F(Registration, AStoreSetOffByOtherWorkWritesOnlyAChange)
{
    createDataTree("H18");
    const auto path = companyRecordPath(7);
    int writes = 0;
    // The hook only counts Written points. Returning 0 lets each step go ahead unfaulted.
    platform::injectedFault() = [&](platform::FaultPoint at, const std::filesystem::path&) {
        writes += at == platform::FaultPoint::Written ? 1 : 0;
        return 0;
    };
    struct Case {
        const char* name;
        const char* stored; // nullptr: no file yet
        mode_t mode;
        const char* saved;
        int writes;
    };
    // Each case gives the stored text and mode, the text then saved, and how many writes that save
    // should make.
    const Case cases[] = {
        {"no file yet", nullptr, 0600, "甲", 1},
        {"the same bytes, private", "甲", 0600, "甲", 0},
        {"another text", "甲", 0600, "乙", 1},
        // Written anew so that it becomes private like every record.
        {"the same bytes, readable by others", "甲", 0644, "甲", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        if (c.stored) {
            // The record is saved first and its mode changed afterwards, so the chmod sets the
            // mode the case tests.
            ASSERT_TRUE(saveRecord(path, company(c.stored), "計算実行"));
            ::chmod(path.c_str(), c.mode);
        }
        // Reset so that only the writes of saveRecordIfChanged are counted.
        writes = 0;
        ASSERT_TRUE(saveRecordIfChanged(path, company(c.saved), "計算実行"));
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(drive.readBytes("年末調整/年調法人名/7.txt"), company(c.saved).bytes());
        // The mode is checked after every case, so a skipped write still leaves the file at 0600.
        EXPECT_EQ(modeOf(path), 0600u);
    }
    // Clears the hook so that later writes are not counted or faulted.
    platform::injectedFault() = nullptr;
    EXPECT_TRUE(drive.host().events().empty());
}

TEST_F(Registration, AFolderUnderTheCodeIsToldAndNotReplaced)
{
    createDataTree("H18");
    std::filesystem::create_directories(companyRecordPath(7) / "x");
    const std::string damaged = damagedCompany(7, ReadFailure::Folder);
    // The callback reports the record as a folder, so registrationWrite shows that text instead of
    // asking to overwrite.
    EXPECT_FALSE(registrationWrite(companyRecordPath(7), company("甲"), "会社登録", [&] {
        return std::optional<DamagedRecord>({damaged, ReadFailure::Folder});
    }));
    // The folder's own warning, and no question: OK could not replace it.
    std::string told = damaged + "\n登録していません。";
    // The event string shows each newline as the two characters backslash n. at += 2 steps past
    // the replacement.
    for (std::size_t at = 0; (at = told.find('\n', at)) != std::string::npos; at += 2)
        told.replace(at, 1, "\\n");
    EXPECT_EQ(drive.host().takeEvents(),
              std::vector<std::string>{"box title=会社登録 text=" + told +
                                       " buttons=OK icon=exclamation reply=OK"});
    // The folder and its contents are left where they were.
    EXPECT_TRUE(std::filesystem::is_directory(companyRecordPath(7) / "x"));
}
