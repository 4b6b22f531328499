/*
 * Tests deletion of employee and company files, and changes of an employee's number, on a
 * temporary drive that the fixtures fill with company, employee and year files. An employee's key
 * is its company code times 100 plus its number, so company 3, employee 2 is 302, and company 30,
 * employee 1 is 3001. Saves are cut short in two ways: by injected file call errors, or by killing
 * a child process at a chosen call. Each test then checks what the deletion or renumbering does
 * with the half-finished save, and what a later start reports or undoes.
 */
#include "platform/core/files.h"
#include "platform/core/savetogether.h"
#include "records/damage.h"
#include "records/paths.h"
#include "registry/employeerecord.h"
#include "registry/maintenance.h"
#include "tests/registry/datafixture.h"
#include "tests/support/filecalls.h"
#include "tests/support/killedchild.h"
#include "tests/support/startagain.h"
#include "tests/support/unwritable.h"

#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace registry;
using namespace testing_support;

// Each test gets a fresh TempDrive; has takes a path relative to its root.
class Maintenance : public ::testing::Test
{
  protected:
    TempDrive drive;
    bool has(const std::string& rel) const { return drive.exists(rel); }
};

TEST_F(Maintenance, EmployeeDeletionSkipsMissingYearFilesAndKeepsOthers)
{
    addCompany(drive, 3, "甲");
    // Only suffixes 0 to 3 are written, so the deletion must skip the rest; with the record that
    // makes the five files counted in done.
    addEmployee(drive, 3, 2, "山田", {0, 1, 2, 3});
    addEmployee(drive, 3, 4, "佐藤");
    // The same key in another year's folder, which a deletion for H18 must not touch.
    addEmployee(drive, 3, 2, "山田", {0}, "H13");
    drive.writeRecord("年末調整/H18年末調整/3020004.txt", {"1"}); // April's pay

    auto run = deleteEmployeeFiles("H18", 302);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.done, 5);
    EXPECT_FALSE(has(employeeRel(302)));
    for (int s : kAllSuffixes)
        EXPECT_FALSE(has(yearRel(302, s))) << s;
    // Another employee, another year and the monthly pay files stay.
    EXPECT_TRUE(has(employeeRel(304)));
    EXPECT_TRUE(has(yearRel(304, 4)));
    EXPECT_TRUE(has(yearRel(302, 0, "H13")));
    EXPECT_TRUE(has("年末調整/H18年末調整/3020004.txt"));
}

// Year files go in suffix order and the run stops at the first failure: suffix 0 is gone, suffix 2
// and the record stay, and the failure names the suffix 1 file.
TEST_F(Maintenance, EmployeeDeletionThatFailsKeepsTheRecord)
{
    addEmployee(drive, 3, 2, "山田");
    // A folder where the insurance file belongs cannot be deleted as a file.
    std::filesystem::remove(drive.root() / yearRel(302, 1));
    std::filesystem::create_directory(drive.root() / yearRel(302, 1));

    auto run = deleteEmployeeFiles("H18", 302);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.failedPath.filename(), "3021.txt");
    EXPECT_FALSE(run.description.empty());
    EXPECT_FALSE(has(yearRel(302, 0)));
    EXPECT_TRUE(has(yearRel(302, 2)));
    EXPECT_TRUE(has(employeeRel(302)));
}

// Both cases leave a save of employee 201's record and its suffix 4 file recorded in the tree. The
// first finishes but cannot unlink its kept copies; the second is killed at its second rename. The
// deletion must settle that save before it deletes. Otherwise a later start could restore the
// files it removed.
TEST_F(Maintenance, ADeletionSettlesASaveOfItsFilesCutShortFirstSoThatNoStartBringsThemBack)
{
    struct Case {
        const char* what;
        // Leaves a registration of employee 201 standing in the tree.
        std::function<void(const std::function<void()>& registration)> leave;
        const char* toldAtDeletion; // the words' beginning, or nothing told
    };
    const Case cases[] = {
        {"finished, but its tidying failed",
         [](const std::function<void()>& registration) {
             // Only unlinks of kept copies fail with EIO, so the commit itself goes through but
             // leaves its tidying undone.
             const FailingCalls keptStay([](const std::string& call, const std::string& p) {
                 return call == "unlink" && p.find(".kept-") != std::string::npos ? EIO : 0;
             });
             registration();
         },
         nullptr},
        {"killed half way through its moves",
         [](const std::function<void()>& registration) {
             ASSERT_FALSE(runInChildKilledAtPoint(platform::FaultPoint::Rename, 1, [&] {
                              registration();
                          }).finished);
         },
         "前回、会社コード 2、個人コード 1 の個人登録を保存する途中で"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Company 2, employee 1 gives key 201, with year files for suffixes 0 and 4.
        addEmployee(drive, 2, 1, "旧姓", {0, 4});
        k.leave([&] {
            platform::SaveTogether together(records::dataTree(),
                                            records::employeeSave(201, "個人登録"));
            platform::writeWhole(drive.root() / employeeRel(201), "new record");
            platform::writeWhole(drive.root() / yearRel(201, 4), "new remarks");
            together.commit();
        });
        // Both cases must leave the save's record standing, or the deletion would have nothing to
        // settle.
        ASSERT_TRUE(recordStands(records::dataTree()));
        drive.host().takeEvents();

        const auto run = deleteEmployeeFiles("H18", 201);
        EXPECT_TRUE(run.ok) << run.description;
        const auto told = drive.host().takeEvents();
        // Only the killed save is reported, with a single notice; a finished save whose tidying
        // failed is settled without a word.
        if (k.toldAtDeletion) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(k.toldAtDeletion), std::string::npos) << told[0];
        } else {
            EXPECT_EQ(told, std::vector<std::string>{});
        }
        // Deleted, and deleted it stays: nothing is left for a start to undo.
        EXPECT_EQ(startAgain(records::dataTree()), "");
        EXPECT_FALSE(has(employeeRel(201)));
        EXPECT_FALSE(has(yearRel(201, 4)));
        // No kept copy or other leftover name may stay under the data root.
        EXPECT_EQ(namesLeftUnder(records::dataRoot()), std::vector<std::string>{});
    }
}

TEST_F(Maintenance, AFileASaveCutShortLeftWithoutItsNameIsNeverReadAsANewBlankRecord)
{
    // On a drive without hard links the old record takes its kept name by
    // a rename: killed before the new one moves in, no file has the name.
    addEmployee(drive, 2, 1, "山田");
    // Killed at the first rename with no hard links: the old record has already moved to its kept
    // name and the new one has not arrived.
    ASSERT_FALSE(runInChildKilledAtPoint(platform::FaultPoint::Rename, 0, [&] {
                     const NoHardLinks fat;
                     platform::SaveTogether together(records::dataTree(),
                                                     records::employeeSave(201, "個人登録"));
                     platform::writeWhole(drive.root() / employeeRel(201), "new record");
                     platform::writeWhole(drive.root() / yearRel(201, 4), "new remarks");
                     together.commit();
                 }).finished);
    ASSERT_FALSE(has(employeeRel(201)));
    // The missing file must read as a half-finished save, not as absent, so that no one takes it
    // for a new, blank employee.
    const auto read = readEmployeeRecord(drive.root() / employeeRel(201));
    EXPECT_TRUE(read.unreadable());
    EXPECT_EQ(read.whyUnreadable(), records::ReadFailure::HalfSaved);
    EXPECT_EQ(records::damagedEmployee(201, read.failure),
              "個人のデータを読み取れません。前回止まった保存の途中のままで、ファイルがありませ"
              "ん。次に起動したときに、元に戻すか最後まで済ませます。\n個人コード 1 (201.txt)");
    // Once the start has settled it, the old record reads.
    EXPECT_NE(startAgain(records::dataTree()), "");
    EXPECT_TRUE(readEmployeeRecord(drive.root() / employeeRel(201)).ok());
    // A file no record names is missing as ever.
    EXPECT_TRUE(readEmployeeRecord(drive.root() / employeeRel(202)).missing());
}

// Company 3 has employees 1, 2 and 4, a gap at 3, and a year file for 399 with no record. The
// deletion has to check every key from 300 to 399 rather than stop at the first gap. Key 3001 of
// company 30 also begins with "3" and must not be caught.
TEST_F(Maintenance, CompanyDeletionCoversGapsAndStrayYearFiles)
{
    addCompany(drive, 3, "甲");
    addCompany(drive, 30, "乙");
    addEmployee(drive, 3, 1, "一");
    addEmployee(drive, 3, 2, "二", {0, 1});
    addEmployee(drive, 3, 4, "四");
    drive.writeRecord(yearRel(399, 0), {"1"}); // year file without a record
    addEmployee(drive, 30, 1, "別会社");

    auto run = deleteCompanyFiles("H18", 3);
    EXPECT_TRUE(run.ok);
    EXPECT_FALSE(has(companyRel(3)));
    for (int key : {301, 302, 304, 399}) {
        EXPECT_FALSE(has(employeeRel(key))) << key;
        for (int s : kAllSuffixes)
            EXPECT_FALSE(has(yearRel(key, s))) << key << " " << s;
    }
    EXPECT_TRUE(has(companyRel(30)));
    EXPECT_TRUE(has(employeeRel(3001)));
    EXPECT_TRUE(has(yearRel(3001, 5)));
}

// A folder with a child cannot be removed. Employees go in order and the company record goes last,
// so 301 is deleted while 302 and the company stay.
TEST_F(Maintenance, CompanyDeletionThatFailsKeepsTheCompanyRecord)
{
    addCompany(drive, 3, "甲");
    addEmployee(drive, 3, 1, "一");
    addEmployee(drive, 3, 2, "二");
    std::filesystem::remove(drive.root() / yearRel(302, 3));
    std::filesystem::create_directories(drive.root() / yearRel(302, 3) / "x");

    auto run = deleteCompanyFiles("H18", 3);
    EXPECT_FALSE(run.ok);
    EXPECT_FALSE(has(employeeRel(301)));
    EXPECT_TRUE(has(employeeRel(302)));
    EXPECT_TRUE(has(companyRel(3)));
}

// Every year file is copied byte for byte. Only the record's first line changes, from 2 to 7; the
// record uses CRLF line ends.
TEST_F(Maintenance, NumberChangeCopiesEveryFileAndRenumbersTheRecord)
{
    addEmployee(drive, 3, 2, "山田");
    drive.writeRecord("年末調整/H18年末調整/3020004.txt", {"1"});
    ASSERT_EQ(changeEmployeeNumber("H18", 3, 2, 7).outcome, NumberChange::Outcome::Done);

    for (int s : kAllSuffixes)
        EXPECT_EQ(drive.readBytes(yearRel(307, s)), drive.readBytes(yearRel(302, s))) << s;
    const std::string before = drive.readBytes(employeeRel(302));
    const std::string after = drive.readBytes(employeeRel(307));
    EXPECT_EQ(before.substr(0, 3), "2\r\n");
    EXPECT_EQ(after.substr(0, 3), "7\r\n");
    // Both numbers have one digit, so everything after the first byte must match.
    EXPECT_EQ(after.substr(1), before.substr(1));
    // The old employee stays until it is deleted; pay files are not moved.
    EXPECT_TRUE(has(employeeRel(302)));
    EXPECT_FALSE(has("年末調整/H18年末調整/3070004.txt"));
}

// Each case builds a fresh drive with employee 302 on it. It checks the outcome and the file
// named. It also checks that the year folder holds as many entries afterwards as before, so a
// refused change copies nothing.
TEST_F(Maintenance, NumberChangeRefusals)
{
    using Outcome = NumberChange::Outcome;
    struct Case {
        const char* what;
        std::function<void(TempDrive&)> setUp;
        int from, to;
        Outcome outcome;
        const char* path;
    } cases[] = {
        {"target has a record", [](TempDrive& d) { addEmployee(d, 3, 7, "先客", {}); }, 2, 7,
         Outcome::TargetTaken, "307.txt"},
        {"target has only a year file", [](TempDrive& d) { d.writeRecord(yearRel(307, 4), {"x"}); },
         2, 7, Outcome::TargetTaken, "3074.txt"},
        {"source lacks its year-end result",
         [](TempDrive& d) { std::filesystem::remove(d.root() / yearRel(302, 3)); }, 2, 7,
         Outcome::SourceIncomplete, "3023.txt"},
        {"source has no record", [](TempDrive&) {}, 5, 7, Outcome::SourceIncomplete, "305.txt"},
        // Named as the file that failed: the source, not its copy.
        {"a source year file it may not read",
         [](TempDrive& d) {
             // Keeping only owner_write takes away read permission, so reading the source fails.
             std::filesystem::permissions(d.root() / yearRel(302, 1),
                                          std::filesystem::perms::owner_write);
         },
         2, 7, Outcome::Failed, "3021.txt"},
        {"source record names another employee",
         [](TempDrive& d) { d.writeRecord(employeeRel(302), employeeLines(1, "山田")); }, 2, 7,
         Outcome::SourceUnreadable, "302.txt"},
        {"source record cut short",
         [](TempDrive& d) {
             auto l = employeeLines(2, "山田");
             // Cutting the lines down to 20 leaves a record too short to read.
             l.resize(20);
             d.writeRecord(employeeRel(302), l);
         },
         2, 7, Outcome::SourceUnreadable, "302.txt"},
        {"same number", [](TempDrive&) {}, 2, 2, Outcome::Failed, ""},
        {"number out of range", [](TempDrive&) {}, 2, 100, Outcome::Failed, ""},
    };
    // Root reads past any mode; here the modes bind it as they bind a clerk.
    ModesBind bind;
    for (const auto& c : cases) {
        TempDrive d;
        addEmployee(d, 3, 2, "山田");
        c.setUp(d);
        auto before = std::filesystem::directory_iterator(d.root() / "年末調整/H18年末調整");
        const auto count = std::distance(begin(before), end(before));
        auto result = changeEmployeeNumber("H18", 3, c.from, c.to);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.path.filename().string(), c.path) << c.what;
        if (c.outcome == Outcome::SourceUnreadable) {
            EXPECT_EQ(result.description,
                      records::damagedEmployee(302, records::ReadFailure::Damaged))
                << c.what;
        }
        auto after = std::filesystem::directory_iterator(d.root() / "年末調整/H18年末調整");
        EXPECT_EQ(std::distance(begin(after), end(after)), count) << c.what << ": nothing copied";
    }
}

// The targets are record 307 and all of its year files. A renumbering that fails or is killed at
// any point must end with every target in place or with none of them, once a start has run.
TEST_F(Maintenance, ANumberChangeFailedOrKilledAtAnyFileCallLeavesEveryFileUnderTheNewNumberOrNone)
{
    namespace fs = std::filesystem;
    using platform::FaultPoint;
    addEmployee(drive, 3, 2, "山田");
    std::vector<std::string> targets = {employeeRel(307)};
    for (int s : kAllSuffixes)
        targets.push_back(yearRel(307, s));
    // "none", "all", or which files stand; and anything else beside them.
    const auto state = [&] {
        int standing = 0;
        for (const auto& rel : targets)
            standing += has(rel) ? 1 : 0;
        std::string out = standing == 0                                  ? "none"
                          : standing == static_cast<int>(targets.size()) ? "all"
                                                                         : "part";
        for (const auto& e : fs::recursive_directory_iterator(records::dataRoot())) {
            const std::string name = e.path().filename().string();
            if (name[0] == '.' || name.find(".kept-") != std::string::npos)
                out += " " + name;
        }
        return out;
    };
    const auto clear = [&] {
        for (const auto& rel : targets)
            fs::remove(drive.root() / rel);
    };

    // A failure at a step of a copy or of the record.
    for (FaultPoint point : {FaultPoint::Write, FaultPoint::Rename, FaultPoint::RecordSync}) {
        for (const std::string& rel : {yearRel(307, 3), employeeRel(307)}) {
            SCOPED_TRACE(rel + " " + std::to_string(static_cast<int>(point)));
            clear();
            // Returning EIO makes that file call fail at that point; 0 lets it go through.
            platform::injectedFault() = [&](FaultPoint at, const fs::path& p) {
                return at == point && (p == drive.root() / rel || at == FaultPoint::RecordSync)
                           ? EIO
                           : 0;
            };
            const auto result = changeEmployeeNumber("H18", 3, 2, 7);
            platform::injectedFault() = nullptr;
            EXPECT_EQ(result.outcome, NumberChange::Outcome::Failed);
            EXPECT_EQ(result.description, "デバイスの入出力エラーです。");
            // Every failure must be rolled back at once, with no start needed.
            EXPECT_EQ(state(), "none");
        }
    }

    // Killed at each file call, then started again.
    clear();
    // A clean run counts every file call, so the loop below can kill the child at each one in
    // turn.
    int calls = 0;
    platform::injectedFault() = [&](FaultPoint, const fs::path&) {
        ++calls;
        return 0;
    };
    ASSERT_EQ(changeEmployeeNumber("H18", 3, 2, 7).outcome, NumberChange::Outcome::Done);
    platform::injectedFault() = nullptr;
    ASSERT_EQ(state(), "all");
    // What each file under the new number holds after the change: the
    // copy of the old number's, and the record renumbered.
    std::map<std::string, std::string> after;
    for (const auto& rel : targets)
        after[rel] = drive.readBytes(rel);
    const auto holdsAll = [&] {
        for (const auto& rel : targets)
            if (!has(rel) || drive.readBytes(rel) != after[rel])
                return false;
        return true;
    };
    int undone = 0, done = 0;
    for (int k = 0; k < calls; ++k) {
        SCOPED_TRACE("killed at call " + std::to_string(k));
        clear();
        ASSERT_FALSE(testing_support::runInChildKilledAt(k, [] {
                         changeEmployeeNumber("H18", 3, 2, 7);
                     }).finished);
        // A kill after every target already holds its final bytes counts as done, even if the
        // save's record still stands.
        const bool interrupted = testing_support::recordStands(records::dataTree()) && !holdsAll();
        const std::string told = testing_support::startAgain(records::dataTree());
        const std::string now = state();
        EXPECT_TRUE(now == "none" || (now == "all" && holdsAll())) << now;
        if (interrupted) {
            EXPECT_EQ(now, "none");
            // An undone change must report that it was not made and ask for the number to be
            // changed again.
            EXPECT_TRUE(testing_support::toldUndone(
                told,
                "前回、会社コード 3、個人コード 2 の個人コードの変更（7 へ）を保存する途中で、プロ"
                "グラムが止まりました。\n「H18\\3070.txt」と",
                "と「個人コード 7 (307.txt)」",
                "この変更はされていないので、もう一度個人コードを変更してください。"));
        } else {
            EXPECT_EQ(told, "");
        }
        // Running the start a second time finds nothing left to settle.
        EXPECT_EQ(testing_support::startAgain(records::dataTree()), "");
        undone += interrupted ? 1 : 0;
        done += now == "all" ? 1 : 0;
    }
    // Some kill points must fall before the change is complete and some after it, so both outcomes
    // are exercised.
    EXPECT_GT(undone, 0);
    EXPECT_GT(done, 0);
}
