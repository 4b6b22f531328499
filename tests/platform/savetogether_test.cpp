// A save of several files across a kill or a power cut: killed at each of
// its file calls, and its recovery killed at each of its own, every save
// ends all old or all new, nothing of it stays behind, and the clerk hears
// of it once, on a tree with hard links and on one without (a FAT drive). A
// kill shows nothing of a power cut: the order of the real calls, syncs
// among them, is checked on its own.

#include "platform/core/files.h"
#include "platform/core/saverecovery.h"
#include "platform/core/savetogether.h"
#include "tests/support/filecalls.h"
#include "tests/support/killedchild.h"
#include "tests/support/savefixture.h"
#include "tests/support/startagain.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;
using testing_support::SaveAcrossFolders;
using testing_support::startAgain;
namespace stdfs = std::filesystem;

namespace
{

// The same save on a tree whose file system makes hard links (true) and on
// one that makes none and renames nothing RENAME_NOREPLACE (false).
class SaveOnEachTree : public SaveAcrossFolders, public ::testing::WithParamInterface<bool>
{
};

std::string treeKind(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "WithHardLinks" : "WithoutHardLinks";
}

// The real calls of a save, and where each kind stands among them.
struct Calls {
    std::vector<testing_support::FileCall> calls;
    static constexpr std::ptrdiff_t kNone = 1 << 20;

    template <class Match> std::ptrdiff_t first(Match m, std::ptrdiff_t from = 0) const
    {
        for (auto i = static_cast<std::size_t>(from); i < calls.size(); ++i)
            if (m(calls[i]))
                return static_cast<std::ptrdiff_t>(i);
        return kNone;
    }
    template <class Match> std::ptrdiff_t last(Match m) const
    {
        for (std::size_t i = calls.size(); i-- > 0;)
            if (m(calls[i]))
                return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
};

auto callOf(const std::string& call, const stdfs::path& path)
{
    return [=](const testing_support::FileCall& c) { return c.call == call && c.path == path; };
}

bool named(const std::string& path, const stdfs::path& folder, const std::string& begins,
           const std::string& ends)
{
    const stdfs::path p(path);
    const std::string name = p.filename().string();
    return p.parent_path() == folder && name.rfind(begins, 0) == 0 && name.size() >= ends.size() &&
           name.compare(name.size() - ends.size(), ends.size(), ends) == 0;
}

// A call on a name of the folder that begins and ends so (a temporary, a
// kept name, a record), or a rename to one.
auto callOnName(const std::string& call, const stdfs::path& folder, const std::string& begins,
                const std::string& ends = {})
{
    return [=](const testing_support::FileCall& c) {
        return c.call == call && named(c.path, folder, begins, ends);
    };
}
auto renameTo(const stdfs::path& folder, const std::string& begins, const std::string& ends = {})
{
    return [=](const testing_support::FileCall& c) {
        return c.call == "rename" && named(c.to, folder, begins, ends);
    };
}
auto recordGoes(const stdfs::path& root)
{
    return [=](const testing_support::FileCall& c) {
        const stdfs::path p(c.path);
        return c.call == "unlink" && p.parent_path() == root &&
               saverecord::kindOf(p.filename().native()) == saverecord::Name::Record;
    };
}

} // namespace

TEST_P(SaveOnEachTree, AKillAtAnyCallOfTheSaveOrOfItsRecoveryEndsAllOldOrAllNewToldOnce)
{
    std::optional<testing_support::NoHardLinks> fat;
    if (!GetParam())
        fat.emplace();
    const int saveCalls = callsOf([&] { ASSERT_TRUE(save()); });
    ASSERT_EQ(holds(), "new");
    ASSERT_GT(saveCalls, 20);
    int recoveries = 0, undone = 0, finished = 0;
    for (int k = 0; k < saveCalls; ++k) {
        // First the recovery runs whole; then it is killed at each of its
        // calls, and the start after that finishes it.
        int recoveryCalls = 0;
        for (int j = -1; j < recoveryCalls; ++j) {
            SCOPED_TRACE("save killed at call " + std::to_string(k) + ", recovery at " +
                         std::to_string(j));
            lay();
            ASSERT_FALSE(testing_support::runInChildKilledAt(k, [&] { save(); }).finished);
            // A record stands, and not every file took its new content.
            const bool interrupted = recordStands() && holds() != "new";
            std::vector<std::string> told;
            // A box shown and not answered is shown again at the next start.
            int shownAgain = 0;
            if (j < 0) {
                std::string text;
                recoveryCalls = callsOf([&] { text = startAgain(tree); });
                if (!text.empty())
                    told.push_back(text);
            } else {
                const auto child = testing_support::runInChildKilledAt(j, [&] { startTelling(); });
                if (!child.said.empty()) {
                    told.push_back(child.said);
                    shownAgain = child.finished ? 0 : 1;
                }
                if (const std::string again = startAgain(tree); !again.empty())
                    told.push_back(again);
                ++recoveries;
            }
            const std::string now = holds();
            EXPECT_TRUE(now == "old" || now == "new") << now;
            EXPECT_EQ(leftovers(), std::vector<std::string>{});
            if (interrupted) {
                EXPECT_EQ(now, "old");
                EXPECT_EQ(told.size(), 1u + shownAgain);
                for (const std::string& text : told)
                    EXPECT_EQ(text, undoneWords());
            } else {
                EXPECT_EQ(told, std::vector<std::string>{});
            }
            // Told once: the start after has nothing more to say.
            EXPECT_EQ(startAgain(tree), "");
            undone += interrupted ? 1 : 0;
            finished += now == "new" ? 1 : 0;
        }
    }
    EXPECT_GT(recoveries, 0);
    EXPECT_GT(undone, 0);
    EXPECT_GT(finished, 0);
}

INSTANTIATE_TEST_SUITE_P(Trees, SaveOnEachTree, ::testing::Bool(), treeKind);

TEST_F(SaveAcrossFolders, TheSavesRealCallsComeInTheOrderItsPromisesNeedAndNoMore)
{
    Calls log;
    {
        testing_support::FileCallLog calls(root);
        ASSERT_TRUE(save());
        log.calls = calls.calls();
    }
    const auto fsyncOf = [&](const stdfs::path& p) { return callOf("fsync", p); };
    // Each temporary synced, then its folder, then the record synced and
    // placed and the root synced, then the first kept name and move.
    const auto tempA = log.first(callOnName("fsync", people, ".101.txt."));
    const auto tempB = log.first(callOnName("fsync", year, ".1010.txt."));
    const auto tempC = log.first(callOnName("fsync", year, ".1014.txt."));
    const auto peopleSynced = log.first(fsyncOf(people));
    const auto yearSynced = log.first(fsyncOf(year));
    // The record's temporary: ".NAME.XXXXXX" of a name that is itself hidden.
    const auto recordSynced = log.first(callOnName("fsync", root, "..rakumore-save-"));
    const auto recordPlaced = log.first(renameTo(root, ".rakumore-save-"));
    const auto rootSynced = log.first(fsyncOf(root));
    const auto firstMove = std::min({log.first(callOnName("link", people, "101.txt")),
                                     log.first(callOnName("rename", people, ".101.txt."))});
    EXPECT_LT(tempA, peopleSynced);
    EXPECT_LT(std::max(tempB, tempC), yearSynced);
    EXPECT_LT(std::max(peopleSynced, yearSynced), recordSynced);
    EXPECT_LT(recordSynced, recordPlaced);
    EXPECT_LT(recordPlaced, rootSynced);
    EXPECT_LT(rootSynced, firstMove);
    // After the last move each folder is synced, and only then do the kept
    // names go, before the record; the tidying syncs nothing.
    const auto lastMove = log.last(callOnName("rename", year, ".1014.txt."));
    const auto peopleAfter = log.first(fsyncOf(people), lastMove);
    const auto yearAfter = log.first(fsyncOf(year), lastMove);
    const auto keptGone = log.first(callOnName("unlink", people, "101.txt.kept-"));
    const auto recordGone = log.first(recordGoes(root));
    EXPECT_LT(std::max(peopleAfter, yearAfter), keptGone);
    EXPECT_LT(log.first(callOnName("unlink", year, "1014.txt.kept-")), recordGone);
    EXPECT_LT(keptGone, recordGone);
    EXPECT_EQ(recordGone, static_cast<std::ptrdiff_t>(log.calls.size()) - 1);
    // Three temporaries, two folders before and after, the record and the
    // root: nine syncs, no more.
    EXPECT_EQ(std::count_if(log.calls.begin(), log.calls.end(),
                            [](const auto& call) { return call.call == "fsync"; }),
              9);
}

TEST_F(SaveAcrossFolders, AFileSavedAloneIsOnTheDiskWithItsNameBeforeItIsToldDone)
{
    Calls log;
    {
        testing_support::FileCallLog calls(root);
        ASSERT_TRUE(writeWhole(c, "new c"));
        log.calls = calls.calls();
    }
    const auto synced = log.first(callOnName("fsync", year, ".1014.txt."));
    const auto placed = log.first(renameTo(year, "1014.txt"));
    EXPECT_LT(synced, placed);
    EXPECT_LT(placed, log.first(callOf("fsync", year)));
    EXPECT_EQ(log.calls.size(), 3u);
}

TEST_F(SaveAcrossFolders, AFolderMadeForTheDataIsSyncedInItsParent)
{
    Calls log;
    {
        testing_support::FileCallLog calls(root);
        ASSERT_TRUE(createFolder(root / "H13年末調整"));
        log.calls = calls.calls();
    }
    EXPECT_EQ(log.calls.size(), 2u);
    EXPECT_LT(log.first(callOf("mkdir", root / "H13年末調整")), log.first(callOf("fsync", root)));
    EXPECT_LT(log.first(callOf("fsync", root)), Calls::kNone);
}

TEST_F(SaveAcrossFolders, TheRecoveryKeepsTheSavesOrderUndoingOrTidying)
{
    const auto fsyncOf = [&](const stdfs::path& p) { return callOf("fsync", p); };
    struct Case {
        const char* what;
        FaultPoint killAt;
        int nth;
        const char* holds;
    } cases[] = {
        {"undone between two moves", FaultPoint::Rename, 1, "old"},
        {"finished in its tidying", FaultPoint::Remove, 0, "new"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        lay();
        ASSERT_FALSE(
            testing_support::runInChildKilledAtPoint(k.killAt, k.nth, [&] { save(); }).finished);
        Calls log;
        {
            testing_support::FileCallLog calls(root);
            startAgain(tree);
            log.calls = calls.calls();
        }
        EXPECT_EQ(holds(), k.holds);
        const auto recordGone = log.first(recordGoes(root));
        ASSERT_NE(recordGone, Calls::kNone);
        const auto inData = [&](const testing_support::FileCall& call) {
            const stdfs::path folder = stdfs::path(call.path).parent_path();
            return (folder == people || folder == year) && call.call != "fsync";
        };
        if (std::string(k.holds) == "new") {
            // Finished: the folders the dead process moved names in are
            // synced before a kept name or the record goes.
            const auto firstGone = log.first(inData);
            EXPECT_LT(std::max(log.first(fsyncOf(people)), log.first(fsyncOf(year))), firstGone);
            EXPECT_LT(firstGone, recordGone);
            continue;
        }
        // Undone: marked as such, on the disk, before the first file goes
        // back; every name put back is on the disk, and so is what the
        // clerk is told, before the record goes.
        const auto marked = log.first(callOnName("create", root, ".rakumore-save-", "-undo"));
        const auto markSynced = log.first(fsyncOf(root), marked);
        EXPECT_LT(marked, markSynced);
        EXPECT_LT(markSynced, log.first(inData));
        const auto lastBack = log.last(inData);
        EXPECT_LT(
            std::max(log.first(fsyncOf(people), lastBack), log.first(fsyncOf(year), lastBack)),
            recordGone);
        const auto notePlaced = log.first(renameTo(root, ".rakumore-save-", "-told"));
        const auto noteSynced = log.first([&](const testing_support::FileCall& call) {
            return call.call == "fsync" && named(call.path, root, "..rakumore-save-", "") &&
                   call.path.find("-told.") != std::string::npos;
        });
        EXPECT_LT(noteSynced, notePlaced);
        EXPECT_LT(log.first(fsyncOf(root), notePlaced), recordGone);
    }
}

TEST_F(SaveAcrossFolders, AnInterruptedSavesFilesOutliveTheSweepAndTheClerkIsToldWhatWasDone)
{
    struct Case {
        const char* what;
        FaultPoint killAt; // the first call of this kind, for file `at`
        int nth;           // which call of that kind
        const char* holds;
        std::string told;
    } cases[] = {
        {"before any move", FaultPoint::Keep, 0, "old", undoneWords()},
        {"between two moves", FaultPoint::Rename, 1, "old", undoneWords()},
        // Every file stands new: the save is done, and its tidying needs no
        // word.
        {"after the last move", FaultPoint::Remove, 0, "new", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        lay();
        ASSERT_FALSE(
            testing_support::runInChildKilledAtPoint(k.killAt, k.nth, [&] { save(); }).finished);
        ASSERT_TRUE(recordStands());
        // A write in the meantime sweeps nothing; the start's sweep leaves
        // what the record names, and the recovery uses it.
        const auto before = leftovers();
        ASSERT_TRUE(writeWhole(year / "1019.txt", "another file"));
        EXPECT_EQ(leftovers().size(), before.size() + 1);
        stdfs::remove(year / "1019.txt");
        EXPECT_EQ(startAgain(tree), k.told);
        EXPECT_EQ(holds(), k.holds);
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
}

TEST_F(SaveAcrossFolders, AFinishedSaveWhoseTidyingFailsIsToldSoAndIsNeverUndone)
{
    {
        // The save stands; the old a under its kept name does not go.
        testing_support::FailingCalls eio([&](const std::string& call, const std::string& p) {
            return call == "unlink" &&
                           stdfs::path(p).filename().string().rfind("101.txt.kept-", 0) == 0
                       ? EIO
                       : 0;
        });
        ASSERT_TRUE(save());
    }
    EXPECT_EQ(holds(), "new");
    const auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(
        events[0].rfind("box title=保存 text=保存しました。\\nただ、保存の途中で使った「個人名\\"
                        "101.txt.kept-",
                        0),
        0u)
        << events[0];
    EXPECT_NE(events[0].find("」を消せませんでした。デバイスの入出力エラーです。"),
              std::string::npos)
        << events[0];
    ASSERT_TRUE(recordStands());
    // A second save of the same files in the same run finds the first one
    // finished, and stands; the next start undoes neither.
    ASSERT_TRUE(save("newer a"));
    EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{});
    EXPECT_FALSE(recordStands());
    EXPECT_EQ(startAgain(tree), "");
    EXPECT_EQ(readWhole(a), "newer a");
    EXPECT_EQ(readWhole(c), "new c");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});

    // Its tidying lost to a power cut, a finished save is tidied at the next
    // start without a word.
    lay();
    ASSERT_FALSE(
        testing_support::runInChildKilledAtPoint(FaultPoint::Remove, 0, [&] { save(); }).finished);
    EXPECT_EQ(startAgain(tree), "");
    EXPECT_EQ(holds(), "new");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(SaveAcrossFolders, AnotherCopysSaveUnderWayIsNeitherRecoveredNorSweptAndHoldsOffEveryWrite)
{
    const auto patience = treeLockPatience();
    treeLockPatience() = std::chrono::milliseconds(300);
    // Another copy of the program, with a save open and its first file
    // prepared; it goes on when told.
    int ready[2], goOn[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        SaveTogether together(tree, kWhat);
        bool ok = static_cast<bool>(writeWhole(a, "new a"));
        char byte = 1;
        ok = ok && ::write(ready[1], &byte, 1) == 1 && ::read(goOn[0], &byte, 1) == 1;
        ok = ok && writeWhole(b, "new b") && writeWhole(c, "new c") && together.commit();
        ::_exit(ok ? 0 : 1);
    }
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    const auto prepared = leftovers();
    ASSERT_EQ(prepared.size(), 1u);
    // This copy's start finds the tree busy and sweeps nothing; its saves,
    // of one file or several, are refused and write nothing.
    EXPECT_TRUE(recoverInterruptedSaves(tree).busy);
    const FileResult alone = writeWhole(c, "mine");
    EXPECT_EQ(alone.error, EWOULDBLOCK);
    EXPECT_EQ(failureText(alone, tree.namer()),
              "データのフォルダーを、ほかのプログラム（別に起動しているラクモアなど）が使っていま"
              "す。保存できませんでした。\nH18年末調整\\1014.txt");
    {
        SaveTogether together(tree, kWhat);
        const FileResult r = writeWhole(b, "mine");
        EXPECT_EQ(r.error, EWOULDBLOCK);
        EXPECT_TRUE(together.failed());
    }
    EXPECT_EQ(leftovers(), prepared);
    EXPECT_EQ(holds(), "old");
    ASSERT_EQ(::write(goOn[1], &signal, 1), 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(holds(), "new");
    EXPECT_FALSE(recoverInterruptedSaves(tree).busy);
    for (int fd : {ready[0], ready[1], goOn[0], goOn[1]})
        ::close(fd);
    treeLockPatience() = patience;
}

TEST_F(SaveAcrossFolders, SecondNamesThatEarlierBuildsLeftAreToldWithWhatToDoAndKept)
{
    const auto stray = year / "1010.txt.kept-Ab12Cd";
    write(stray, "an old ledger");
    EXPECT_EQ(startAgain(tree),
              "以前の保存で残ったファイルがあります。消さずに残しています。\n"
              "「H18年末調整\\1010.txt.kept-Ab12Cd」\n"
              "どれも、名前の「.kept-」より前の部分が同じファイルの、前の内容です。要らなければ消し"
              "てかまいません。その内容に戻すときは、そのファイルと入れ替えてください。");
    EXPECT_EQ(readWhole(stray), "an old ledger");
    // A save beside it neither takes nor removes it.
    ASSERT_TRUE(save());
    EXPECT_EQ(readWhole(stray), "an old ledger");
    EXPECT_EQ(recoverInterruptedSaves(tree).strayKept, std::vector<stdfs::path>{stray});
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
    std::string record;
    for (const auto& e : stdfs::directory_iterator(root))
        if (saverecord::kindOf(e.path().filename().native()) == saverecord::Name::Record)
            record = e.path().filename().string();
    EXPECT_EQ(startAgain(tree),
              "前回、会社コード 1、個人コード 1 の個人登録を保存する途中で、プログラムが止まりまし"
              "た。\n元に戻すことも、最後まで済ませることもできませんでした。ファイルはそのままにし"
              "ています。\n「個人名\\101.txt」は新しい内容です。元の内容は残っていません。\n"
              "「H18年末調整\\1010.txt」は元のままです。\n「H18年末調整\\1014.txt」は元のままです"
              "。\n内容を確かめて、違っていれば入力し直してください。この保存の記録は「年末調整\\" +
                  record + "-set-aside」として残しています。");
    EXPECT_EQ(readWhole(a), "new a");
    EXPECT_EQ(readWhole(c), "old c");
    // The record stands set aside, and what it names is kept (c's new
    // content in its temporary); no start tells it again.
    auto left = leftovers();
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].rfind(".1014.txt.", 0), 0u);
    EXPECT_EQ(left[1], record + "-set-aside");
    EXPECT_EQ(startAgain(tree), "");
    EXPECT_EQ(leftovers().size(), 2u);
}

TEST_F(SaveAcrossFolders, ASaveOpenedInsideAnotherJoinsItAndOnlyTheOuterOneCommits)
{
    {
        SaveTogether outer(tree, kWhat);
        ASSERT_TRUE(writeWhole(a, "new a"));
        {
            SaveTogether inner(tree, "会社コード 1、個人コード 1 の保険料控除");
            EXPECT_TRUE(inner.joined());
            ASSERT_TRUE(writeWhole(b, "new b"));
            ASSERT_TRUE(writeWhole(c, "new c"));
            EXPECT_TRUE(inner.commit());
            EXPECT_EQ(holds(), "old");
        }
        EXPECT_EQ(holds(), "old");
        ASSERT_TRUE(outer.commit());
        EXPECT_TRUE(outer.committed());
    }
    EXPECT_EQ(holds(), "new");
    // A save closed without its commit replaces nothing, and leaves nothing.
    lay();
    {
        SaveTogether outer(tree, kWhat);
        ASSERT_TRUE(writeWhole(a, "new a"));
        ASSERT_TRUE(writeWhole(c, "new c"));
    }
    EXPECT_EQ(holds(), "old");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(SaveAcrossFolders, OnADriveWithoutHardLinksANewFileTakesOnlyAFreeName)
{
    testing_support::NoHardLinks fat;
    EXPECT_EQ(createWhole(c, "another c").error, EEXIST);
    EXPECT_EQ(readWhole(c), "old c");
    ASSERT_TRUE(createWhole(b, "new b"));
    EXPECT_EQ(readWhole(b), "new b");
    ASSERT_TRUE(save());
    EXPECT_EQ(readWhole(a), "new a");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(SaveAcrossFolders, ALockTheFileSystemRefusesIsToldOnceInTheRunAndTheProgramGoesOn)
{
    const testing_support::FailingCalls noLocks(
        [](const std::string& call, const std::string&) { return call == "flock" ? ENOLCK : 0; });
    const std::string told =
        "box title=データのフォルダー text=データのフォルダー「" + root.string() +
        "」をロックできません。この場所ではロックが使えません。\\n別に起動しているラクモアが同"
        "じデータを使っていても、気づくことができません。このデータを使うラクモアは、一つだけにし"
        "てください。 buttons=OK icon=exclamation reply=OK";
    settleAtStart(tree);
    EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{told});
    // Saves go on as the only copy's would, and no word again.
    ASSERT_TRUE(save());
    EXPECT_EQ(holds(), "new");
    releaseTreeForRun();
    ASSERT_TRUE(writeWhole(c, "newer c"));
    settleAtStart(tree);
    EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{});
}

TEST_F(SaveAcrossFolders, AStartThatCannotOpenTheDataFolderSaysSoAndGoesNoFurther)
{
    struct Case {
        const char* call; // the look at the root that fails once
        Reply answer;     // to the box that says so
    };
    for (const Case& k : {Case{"stat", Reply::Cancel}, Case{"opendir", Reply::Cancel},
                          Case{"stat", Reply::OK}, Case{"opendir", Reply::OK}}) {
        SCOPED_TRACE(std::string(k.call) + (k.answer == Reply::OK ? ", tried again" : ", ended"));
        lay();
        ASSERT_FALSE(testing_support::runInChildKilledAtPoint(FaultPoint::Rename, 1, [&] {
                         save();
                     }).finished);
        const std::string half = holds();
        releaseTreeForRun();
        int failures = 0;
        const testing_support::FailingCalls eio([&](const std::string& call, const std::string& p) {
            return call == k.call && stdfs::path(p) == root && failures++ == 0 ? EIO : 0;
        });
        drive.host().queueReply(k.answer);
        bool ended = false;
        try {
            settleAtStart(tree);
        } catch (const ProgramEnded& e) {
            ended = e.code == 1;
        }
        const auto events = drive.host().takeEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0], "box title=データのフォルダー text=データのフォルダー「" +
                                 root.string() +
                                 "」を開けませんでした。デバイスの入出力エラーです。\\n前回の保存"
                                 "が途中で止まっていないかを確かめられないため、このままでは使えま"
                                 "せん。\\n「OK」を押すと、もう一度開きます。「キャンセル」を押す"
                                 "と、終了します。 buttons=OKCancel icon=exclamation reply=" +
                                 (k.answer == Reply::OK ? "OK" : "Cancel"));
        if (k.answer == Reply::Cancel) {
            // Ended, the save cut short left as it stood for the next start.
            EXPECT_TRUE(ended);
            EXPECT_EQ(holds(), half);
        } else {
            // Opened at the second try, and the save settled and told.
            EXPECT_FALSE(ended);
            ASSERT_EQ(events.size(), 2u);
            EXPECT_EQ(events[1].rfind("box title=前回の保存 ", 0), 0u) << events[1];
            EXPECT_EQ(holds(), "old");
        }
    }
}
