// A save of several files across a kill or a power cut: killed at each of
// its file calls, and its recovery killed at each of its own, every save
// ends all old or all new, nothing of it stays behind, and the clerk hears
// of it once. A kill shows nothing of a power cut: the order of the syncs
// is checked on its own.

#include "platform/core/files.h"
#include "platform/core/savetogether.h"
#include "tests/support/killedchild.h"
#include "tests/support/tempdrive.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;
namespace stdfs = std::filesystem;

namespace
{

// Three files over two folders of the data tree, saved as one as a
// registration saves 個人名/ and the year folder: a stands, b is new, c
// stands and commits.
class SaveAcrossFolders : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        root = drive.root() / "年末調整";
        people = root / "個人名";
        year = root / "H18年末調整";
        for (const auto& f : {root, people, year})
            ASSERT_TRUE(createFolder(f));
        a = people / "101.txt";
        b = year / "1010.txt";
        c = year / "1014.txt";
        lay();
    }
    void TearDown() override { injectedFault() = nullptr; }

    void lay()
    {
        for (const auto& f : {root, people, year})
            for (const auto& e : stdfs::directory_iterator(f))
                if (!e.is_directory())
                    stdfs::remove(e.path());
        ASSERT_TRUE(writeWhole(a, "old a"));
        ASSERT_TRUE(writeWhole(c, "old c"));
    }

    FileResult save()
    {
        SaveTogether together(c);
        FileResult r;
        for (const auto& [p, text] : {std::pair{a, "new a"}, {b, "new b"}, {c, "new c"}})
            if (!(r = writeWhole(p, text)))
                break;
        return r;
    }

    // Whether the three files hold the old contents ("old") or the new
    // ("new"); anything else is a half-done save.
    std::string holds()
    {
        const auto ra = readWhole(a), rc = readWhole(c);
        const bool bThere = stdfs::exists(b);
        if (ra == "old a" && rc == "old c" && !bThere)
            return "old";
        if (ra == "new a" && rc == "new c" && readWhole(b) == "new b")
            return "new";
        return "a=" + ra.value_or("-") + " b=" + readWhole(b).value_or("-") +
               " c=" + rc.value_or("-");
    }

    // Every name beside the three files: temporaries, second names, records.
    std::vector<std::string> leftovers()
    {
        std::vector<std::string> out;
        for (const auto& f : {root, people, year})
            for (const auto& e : stdfs::directory_iterator(f)) {
                const auto name = e.path().filename().string();
                if (!e.is_directory() && e.path() != a && e.path() != b && e.path() != c)
                    out.push_back(name);
            }
        return out;
    }

    bool recordStands()
    {
        // A record's own temporary, never moved into place, is none.
        const std::string prefix = ".rakumore-save-";
        for (const auto& e : stdfs::directory_iterator(root)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && name.find('.', prefix.size()) == std::string::npos)
                return true;
        }
        return false;
    }

    // Whether the work, in a child killed before its file call `at` (0 the
    // first), reached its end instead.
    template <class Work> bool killedAt(int at, Work work)
    {
        return testing_support::runInChildKilledAt(at, work).finished;
    }

    // The file calls the work makes with nothing failing.
    template <class Work> int callsOf(Work work)
    {
        int calls = 0;
        injectedFault() = [&](FaultPoint, const stdfs::path&) {
            ++calls;
            return 0;
        };
        work();
        injectedFault() = nullptr;
        return calls;
    }

    // What the next start does: the recovery, then the sweep of each folder.
    SaveRecovery start()
    {
        forgetSweptFolders();
        SaveRecovery r = recoverInterruptedSaves(root);
        for (const auto& f : {root, people, year})
            removeStaleTemporaries(f);
        return r;
    }

    testing_support::TempDrive drive;
    stdfs::path root, people, year, a, b, c;
};

std::string byName(const stdfs::path& p)
{
    return p.parent_path().filename().string() + "\\" + p.filename().string();
}

} // namespace

TEST_F(SaveAcrossFolders, AKillAtAnyCallOfTheSaveOrOfItsRecoveryEndsAllOldOrAllNewToldOnce)
{
    const int saveCalls = callsOf([&] { ASSERT_TRUE(save()); });
    lay();
    ASSERT_GT(saveCalls, 15);
    int recoveries = 0;
    for (int k = 0; k < saveCalls; ++k) {
        // First the recovery runs whole; then it is killed at each of its
        // calls, and the start after that finishes it.
        int recoveryCalls = 0;
        for (int j = -1; j < std::max(recoveryCalls, 0); ++j) {
            SCOPED_TRACE("save killed at call " + std::to_string(k) + ", recovery at " +
                         std::to_string(j));
            lay();
            ASSERT_FALSE(killedAt(k, [&] { save(); }));
            const bool interrupted = recordStands();
            int told = 0;
            if (j < 0) {
                recoveryCalls = callsOf([&] { told += static_cast<int>(start().saves.size()); });
            } else {
                // A recovery that ends tells; one killed first tells nothing.
                const bool finished = killedAt(j, [&] { start(); });
                ASSERT_FALSE(finished && recordStands());
                if (finished)
                    told += interrupted ? 1 : 0;
                const SaveRecovery again = start();
                told += static_cast<int>(again.saves.size());
                EXPECT_TRUE(again.strayKept.empty());
            }
            const std::string now = holds();
            EXPECT_TRUE(now == "old" || now == "new") << now;
            EXPECT_EQ(leftovers(), std::vector<std::string>{});
            EXPECT_EQ(told, interrupted ? 1 : 0);
            // Told once: the start after holds nothing more.
            EXPECT_TRUE(start().saves.empty());
            recoveries += j >= 0 ? 1 : 0;
        }
    }
    EXPECT_GT(recoveries, 0);
}

TEST_F(SaveAcrossFolders, EachNameIsOnTheDiskBeforeTheStepThatReliesOnIt)
{
    std::vector<std::pair<FaultPoint, stdfs::path>> calls;
    injectedFault() = [&](FaultPoint at, const stdfs::path& p) {
        calls.emplace_back(at, p);
        return 0;
    };
    ASSERT_TRUE(save());
    injectedFault() = nullptr;
    auto first = [&](auto match) {
        return std::find_if(calls.begin(), calls.end(), match) - calls.begin();
    };
    auto last = [&](auto match) {
        return calls.rend() - std::find_if(calls.rbegin(), calls.rend(), match) - 1;
    };
    auto is = [](FaultPoint point, stdfs::path p = {}) {
        return [point, p](const auto& call) {
            return call.first == point && (p.empty() || call.second == p);
        };
    };
    const auto recordSync = first(is(FaultPoint::RecordSync));
    const auto recordPlace = first(is(FaultPoint::RecordPlace));
    const auto firstMove = std::min(first(is(FaultPoint::Keep)), first(is(FaultPoint::Rename)));
    const auto lastMove = last(is(FaultPoint::Rename));
    const auto recordPath = calls[static_cast<std::size_t>(recordPlace)].second;
    const auto recordGone = first(is(FaultPoint::Remove, recordPath));
    ASSERT_LT(recordGone, static_cast<std::ptrdiff_t>(calls.size()));
    // Each temporary synced, then its folder, then the record synced and
    // placed and its folder synced, then the first move.
    EXPECT_LT(last(is(FaultPoint::Sync)), first(is(FaultPoint::SyncFolder, people)));
    EXPECT_LT(last(is(FaultPoint::Sync)), first(is(FaultPoint::SyncFolder, year)));
    EXPECT_LT(first(is(FaultPoint::SyncFolder, people)), recordSync);
    EXPECT_LT(first(is(FaultPoint::SyncFolder, year)), recordSync);
    EXPECT_LT(recordSync, recordPlace);
    const auto rootSynced =
        std::find_if(calls.begin() + recordPlace, calls.end(), is(FaultPoint::SyncFolder, root)) -
        calls.begin();
    EXPECT_LT(rootSynced, firstMove);
    // After the last move each folder is synced before the second names
    // go, and they go before the record, whose folder is synced last.
    for (const auto& folder : {people, year}) {
        const auto synced = std::find_if(calls.begin() + lastMove, calls.end(),
                                         is(FaultPoint::SyncFolder, folder)) -
                            calls.begin();
        EXPECT_LT(synced, first(is(FaultPoint::Remove)));
    }
    EXPECT_EQ(last(is(FaultPoint::Remove)), recordGone);
    EXPECT_TRUE(is(FaultPoint::SyncFolder, root)(calls.back()));
    EXPECT_EQ(static_cast<std::ptrdiff_t>(calls.size()) - 1, recordGone + 1);
}

TEST_F(SaveAcrossFolders, AnInterruptedSavesFilesOutliveTheSweepAndTheClerkIsToldWhatWasDone)
{
    struct Case {
        const char* what;
        FaultPoint killAt; // the first call of this kind, for file `at`
        int nth;           // which call of that kind
        const char* holds;
        const char* told;
    } cases[] = {
        {"before any move", FaultPoint::Keep, 0, "old",
         "前回、保存の途中でプログラムが止まりました。\n「個人名\\101.txt」と「H18年末調整\\1010."
         "txt」と「H18年末調整\\1014.txt」を、保存の前の内容に戻しました。"},
        {"between two moves", FaultPoint::Rename, 1, "old",
         "前回、保存の途中でプログラムが止まりました。\n「個人名\\101.txt」と「H18年末調整\\1010."
         "txt」と「H18年末調整\\1014.txt」を、保存の前の内容に戻しました。"},
        {"after the last move", FaultPoint::Remove, 0, "new",
         "前回、保存の途中でプログラムが止まりました。\n「個人名\\101.txt」と「H18年末調整\\1010."
         "txt」と「H18年末調整\\1014.txt」の保存を、最後まで済ませました。"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        lay();
        ASSERT_FALSE(
            testing_support::runInChildKilledAtPoint(k.killAt, k.nth, [&] { save(); }).finished);
        ASSERT_TRUE(recordStands());
        // The sweep of a write in the meantime leaves the temporaries the
        // record names.
        const auto before = leftovers();
        forgetSweptFolders();
        for (const auto& f : {root, people, year})
            removeStaleTemporaries(f);
        EXPECT_EQ(leftovers(), before);
        const SaveRecovery r = start();
        EXPECT_EQ(recoveryText(r, byName), k.told);
        EXPECT_EQ(holds(), k.holds);
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
}

TEST_F(SaveAcrossFolders, ASecondNameThatDoesNotGoAfterASaveIsTidiedAtTheNextStart)
{
    // The save stands; the old a under its second name does not go at once.
    injectedFault() = [&](FaultPoint at, const stdfs::path& p) {
        return at == FaultPoint::Remove && p.filename().string().rfind("101.txt.kept-", 0) == 0
                   ? EIO
                   : 0;
    };
    ASSERT_TRUE(save());
    injectedFault() = nullptr;
    EXPECT_EQ(holds(), "new");
    const SaveRecovery r = start();
    ASSERT_EQ(r.saves.size(), 1u);
    EXPECT_EQ(r.saves[0].outcome, InterruptedSave::Outcome::Completed);
    EXPECT_EQ(holds(), "new");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(SaveAcrossFolders, AnotherCopysSaveUnderWayIsNeitherRecoveredNorSwept)
{
    // A save open with its first file prepared, as another copy's would be.
    {
        SaveTogether together(c);
        ASSERT_TRUE(writeWhole(a, "new a"));
        const auto prepared = leftovers();
        ASSERT_EQ(prepared.size(), 1u);
        const pid_t pid = ::fork();
        if (pid == 0) {
            forgetSweptFolders();
            const SaveRecovery r = recoverInterruptedSaves(root);
            removeStaleTemporaries(people);
            ::_exit(r.busy && leftovers() == prepared ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(recoverInterruptedSaves(root).busy);
        ASSERT_TRUE(writeWhole(b, "new b"));
        ASSERT_TRUE(writeWhole(c, "new c"));
        EXPECT_TRUE(together.committed());
    }
    EXPECT_EQ(holds(), "new");
    EXPECT_FALSE(recoverInterruptedSaves(root).busy);
}

TEST_F(SaveAcrossFolders, SecondNamesThatEarlierBuildsLeftAreToldAndKept)
{
    const auto stray = year / "1010.txt.kept-Ab12Cd";
    ASSERT_TRUE(writeWhole(stray, "an old ledger"));
    const SaveRecovery r = start();
    EXPECT_EQ(recoveryText(r, byName),
              "以前の保存で残ったファイルがあります。消さずに残しています。\n"
              "「H18年末調整\\1010.txt.kept-Ab12Cd」");
    EXPECT_EQ(readWhole(stray), "an old ledger");
    // A save beside it neither takes nor removes it.
    ASSERT_TRUE(save());
    EXPECT_EQ(readWhole(stray), "an old ledger");
    EXPECT_EQ(start().strayKept, std::vector<stdfs::path>{stray});
}

TEST_F(SaveAcrossFolders, ASaveThatCanBeNeitherUndoneNorCompletedIsLeftAsItStandsAndToldOnce)
{
    // Killed between two moves: a stands new, b and c are still to come.
    ASSERT_FALSE(
        testing_support::runInChildKilledAtPoint(FaultPoint::Rename, 1, [&] { save(); }).finished);
    // Then a's old content and b's new one go, by another hand.
    for (const auto& folder : {people, year})
        for (const auto& e : stdfs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("101.txt.kept-", 0) == 0 || name.rfind(".1010.txt.", 0) == 0)
                stdfs::remove(e.path());
        }
    EXPECT_EQ(
        recoveryText(start(), byName),
        "前回、保存の途中でプログラムが止まりました。\n"
        "元に戻すことも、最後まで済ませることもできませんでした。ファイルはそのままにして"
        "います。\n「個人名\\101.txt」は新しい内容です。元の内容は残っていません。\n"
        "「H18年末調整\\1010.txt」は元のままです。\n「H18年末調整\\1014.txt」は元のままです。");
    EXPECT_EQ(readWhole(a), "new a");
    EXPECT_EQ(readWhole(c), "old c");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_TRUE(start().saves.empty());
}
