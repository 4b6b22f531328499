// A save, its own put back and the start's recovery, stopped before each of
// their real file calls as the C library sees them (not at the code's own
// hooks, which a call added without one would slip past), and the program's
// own start run after: every save ends all old or all new, nothing is left
// beside the files, and the clerk is told once, or again where the box
// stood unanswered.

#include "platform/core/files.h"
#include "platform/core/saverecord.h"
#include "platform/core/saverecovery.h"
#include "platform/core/savetogether.h"
#include "tests/support/filecalls.h"
#include "tests/support/killedatcall.h"
#include "tests/support/savefixture.h"
#include "tests/support/startagain.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace platform;
using testing_support::KilledRun;
using testing_support::runKilledAtRealCall;
using testing_support::SaveAcrossFolders;
using testing_support::startAgain;

namespace
{

class RealCalls : public SaveAcrossFolders
{
  protected:
    // The case on a tree whose drive makes hard links, and again on one
    // that makes none (FAT), each laid afresh.
    template <class Case> void onEachDrive(Case test)
    {
        for (const bool links : {true, false}) {
            SCOPED_TRACE(links ? "with hard links" : "without hard links");
            std::optional<testing_support::NoHardLinks> fat;
            if (!links)
                fat.emplace();
            lay();
            test();
        }
    }

    // c alone, saved as one.
    FileResult saveC()
    {
        SaveTogether together(tree, kWhat);
        if (auto r = writeWhole(c, "new c"); !r)
            return r;
        return together.commit();
    }

    // Kills a save half way through its moves: its record stands, a file
    // holds its new content and another its old one.
    void killHalfWay()
    {
        lay();
        const int calls = runKilledAtRealCall(root, -1, [&] { save(); }).calls;
        for (int k = 0; k < calls; ++k) {
            lay();
            ASSERT_FALSE(runKilledAtRealCall(root, k, [&] { save(); }).finished);
            if (recordStands() && holds() != "old" && holds() != "new")
                return;
        }
        FAIL() << "no call leaves the save half done";
    }

    // In a child: the save, its call `fails` (0 the first that changes the
    // disk under the root) failing with EIO, killed before its call `kill`
    // (-1 for none). The calls it made, where it ended.
    KilledRun failAndKill(int fails, int kill)
    {
        int n = 0;
        return runKilledAtRealCall(root, -1, [&] {
            const testing_support::FailingCalls calls(
                [&](const std::string& call, const std::string& p) {
                    if (!testing_support::changesAFile(call) ||
                        p.compare(0, root.string().size(), root.string()) != 0)
                        return 0;
                    const int at = n++;
                    if (at == kill)
                        ::raise(SIGKILL);
                    return at == fails ? EIO : 0;
                });
            const FileResult r = save();
            testing_support::tellParent(r ? "saved" : "failed");
        });
    }
};

} // namespace

TEST_F(RealCalls, ASaveKilledBeforeAnyOfItsCallsEndsAllOldOrAllNewAndIsToldOnce)
{
    onEachDrive([&] {
        const KilledRun whole = runKilledAtRealCall(root, -1, [&] { save(); });
        ASSERT_TRUE(whole.finished);
        ASSERT_GT(whole.calls, 12);
        int undone = 0, saved = 0;
        for (int k = 0; k < whole.calls; ++k) {
            SCOPED_TRACE("killed before call " + std::to_string(k));
            lay();
            ASSERT_FALSE(runKilledAtRealCall(root, k, [&] { save(); }).finished);
            const std::string told = startAgain(tree);
            const std::string now = holds();
            EXPECT_TRUE(now == "old" || now == "new") << now;
            // Undone and told, or never begun or finished and not a word.
            EXPECT_TRUE(told.empty() || (now == "old" && told == undoneWords())) << told;
            EXPECT_EQ(leftovers(), std::vector<std::string>{});
            EXPECT_EQ(startAgain(tree), "");
            undone += told.empty() ? 0 : 1;
            saved += now == "new" ? 1 : 0;
        }
        EXPECT_GT(undone, 0);
        EXPECT_GT(saved, 0);
    });
}

TEST_F(RealCalls, ASaveOfOneFileMakesTheCallsOfAFileWrittenAloneAndEndsOldOrNewWithNothingToTell)
{
    onEachDrive([&] {
        // Its temporary synced and moved, its folder synced: no record, no
        // kept name.
        const KilledRun whole = runKilledAtRealCall(root, -1, [&] { saveC(); });
        ASSERT_TRUE(whole.finished);
        EXPECT_EQ(whole.calls, 3);
        for (int k = 0; k < whole.calls; ++k) {
            SCOPED_TRACE("killed before call " + std::to_string(k));
            lay();
            ASSERT_FALSE(runKilledAtRealCall(root, k, [&] { saveC(); }).finished);
            EXPECT_EQ(startAgain(tree), "");
            const auto now = readWhole(c);
            EXPECT_TRUE(now == "old c" || now == "new c") << now.value_or("(none)");
            EXPECT_EQ(leftovers(), std::vector<std::string>{});
        }
    });
}

TEST_F(RealCalls, ASaveThatFailsAndIsKilledWhilePuttingItsFilesBackEndsAsItsFailureLeftIt)
{
    onEachDrive([&] {
        const int calls = runKilledAtRealCall(root, -1, [&] { save(); }).calls;
        int putBacks = 0;
        for (int f = 0; f < calls; ++f) {
            // Failed there, the save is done where only its tidying failed.
            lay();
            const KilledRun failed = failAndKill(f, -1);
            ASSERT_TRUE(failed.finished);
            const std::string expected = failed.said == "saved" ? "new" : "old";
            const int afterFailure = failed.calls;
            for (int k = f + 1; k < afterFailure; ++k) {
                SCOPED_TRACE("failed at call " + std::to_string(f) + ", killed before call " +
                             std::to_string(k));
                lay();
                ASSERT_FALSE(failAndKill(f, k).finished);
                const std::string told = startAgain(tree);
                // Killed before it told its failure, it may end either way,
                // but whole; once it had begun to put its files back, old.
                const std::string now = holds();
                EXPECT_TRUE(now == "old" || now == "new") << now;
                if (expected == "new") {
                    EXPECT_EQ(now, "new");
                }
                EXPECT_TRUE(told.empty() || (now == "old" && told == undoneWords())) << told;
                EXPECT_EQ(leftovers(), std::vector<std::string>{});
                EXPECT_EQ(startAgain(tree), "");
                putBacks += now == "old" && !told.empty() ? 1 : 0;
            }
        }
        // Some of those kills came while files were going back.
        EXPECT_GT(putBacks, 0);
    });
}

TEST_F(RealCalls, AStartKilledBeforeAnyOfItsCallsLeavesTheSaveToTheNextWhichTellsItAtLeastOnce)
{
    onEachDrive([&] {
        killHalfWay();
        const KilledRun whole = runKilledAtRealCall(root, -1, [&] { startTelling(); });
        ASSERT_TRUE(whole.finished);
        ASSERT_EQ(whole.said, undoneWords());
        ASSERT_GT(whole.calls, 5);
        for (int j = 0; j < whole.calls; ++j) {
            SCOPED_TRACE("start killed before call " + std::to_string(j));
            killHalfWay();
            const KilledRun start = runKilledAtRealCall(root, j, [&] { startTelling(); });
            ASSERT_FALSE(start.finished);
            const std::string again = startAgain(tree);
            // Told by the start that was killed, where its box stood, and
            // again by the next until a box was answered.
            EXPECT_TRUE(!start.said.empty() || !again.empty());
            for (const std::string& told : {start.said, again})
                EXPECT_TRUE(told.empty() || told == undoneWords()) << told;
            EXPECT_EQ(holds(), "old");
            EXPECT_EQ(leftovers(), std::vector<std::string>{});
            EXPECT_EQ(startAgain(tree), "");
        }
    });
}

TEST_F(RealCalls, AStartKilledWhileItsBoxStandsShowsTheBoxAgainAndOnceAnsweredNever)
{
    killHalfWay();
    const KilledRun killed =
        runKilledAtRealCall(root, -1, [&] { testing_support::startKilledAtTheBox(tree); });
    ASSERT_FALSE(killed.finished);
    EXPECT_EQ(killed.said, undoneWords());
    EXPECT_EQ(holds(), "old");
    EXPECT_EQ(startAgain(tree), undoneWords());
    EXPECT_EQ(startAgain(tree), "");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(RealCalls, ASaveWhosePutBackFailedIsToldAtTheNextStartAsAFailureNotAStop)
{
    // The third file's move fails, and so does the put back of the first.
    {
        bool movedC = false;
        const testing_support::FailingCalls calls(
            [&](const std::string& call, const std::string& p) {
                const std::string name = std::filesystem::path(p).filename().string();
                if (call == "rename" && name.rfind(".1014.txt.", 0) == 0)
                    return movedC = true, EIO;
                if (movedC && call == "rename" && name.rfind("101.txt.kept-", 0) == 0)
                    return EIO;
                return 0;
            });
        const FileResult r = save();
        ASSERT_FALSE(r);
        EXPECT_NE(failureText(r, tree.namer()).find("元に戻せなかったファイルがあります。"),
                  std::string::npos);
    }
    EXPECT_EQ(startAgain(tree),
              "前回、会社コード 1、個人コード 1 の個人登録の保存に失敗したとき、元に戻せなかったフ"
              "ァイルがありました。\n「個人名\\101.txt」と「H18年末調整\\1010.txt」と「H18年末調整"
              "\\1014.txt」を、保存の前の内容に戻しました。この保存はされていないので、もう一度入"
              "力して保存してください。");
    EXPECT_EQ(holds(), "old");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}
