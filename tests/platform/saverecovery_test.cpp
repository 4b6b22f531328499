// The next start trusts nothing it reads: a record that names anything but
// the tree's own record files touches nothing and is set aside, told once;
// a tree copied or moved after a kill is recovered in itself; a file that
// cannot be looked at leaves the save for the next start; what the clerk
// is told outlives a kill until the box is answered.

#include "platform/core/files.h"
#include "platform/core/saverecovery.h"
#include "platform/core/savetogether.h"
#include "records/paths.h"
#include "tests/support/filecalls.h"
#include "tests/support/killedchild.h"
#include "tests/support/savefixture.h"
#include "tests/support/startagain.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace platform;
using testing_support::SaveAcrossFolders;
using testing_support::startAgain;
namespace stdfs = std::filesystem;

namespace
{

// Every file under the folder by its path, with its bytes (a link by where
// it leads).
std::map<std::string, std::string> filesUnder(const stdfs::path& folder)
{
    std::map<std::string, std::string> out;
    for (auto it = stdfs::recursive_directory_iterator(folder);
         it != stdfs::recursive_directory_iterator(); ++it) {
        const auto& e = *it;
        if (e.is_symlink()) {
            out[e.path().string()] = "-> " + stdfs::read_symlink(e.path()).string();
            it.disable_recursion_pending();
        } else if (e.is_regular_file()) {
            std::string bytes;
            if (auto read = readWhole(e.path(), nullptr, 32u << 20))
                bytes = *read;
            out[e.path().string()] = bytes;
        }
    }
    return out;
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The data tree of one company and two employees beside a folder outside
// it, under the program's own layout.
class CraftedRecords : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        root = records::dataRoot();
        lay();
    }
    // The tree as each case finds it.
    void lay()
    {
        stdfs::remove_all(root);
        for (const char* rel :
             {"年調法人名/1.txt", "個人名/101.txt", "個人名/102.txt", "H18年末調整/1010.txt",
              "H18年末調整/1020.txt", "H18年末調整/.1010.txt.Ab12Cd"})
            drive.writeRecord(std::string("年末調整/") + rel, {rel});
        for (const char* rel : {"outside/1010.txt", "outside/.1010.txt.Ab12Cd", "outside.txt"})
            if (!stdfs::exists(drive.root() / rel))
                drive.writeRecord(rel, {rel});
        stdfs::create_directory_symlink(drive.root() / "outside", root / "evil");
    }

    std::string v2(const std::vector<std::string>& entries, const std::string& tag = "Xy12Zz")
    {
        std::string out = "rakumore save of several files 2\ntag " + tag + "\nwhat \ncount " +
                          std::to_string(entries.size() / 3) + "\n";
        for (const auto& line : entries)
            out += line + "\n";
        return out + "end\n";
    }
    // As the build before wrote them: whole paths, the new content's size
    // and hash.
    std::string v1(const std::vector<std::pair<stdfs::path, stdfs::path>>& files, bool existed)
    {
        std::string out =
            "rakumore save of several files 1\ntag Xy12Zz\n" + std::to_string(files.size()) + "\n";
        for (const auto& [file, temporary] : files)
            out += file.string() + "\n" + temporary.string() + "\n" + (existed ? "1" : "0") +
                   "\n6\n123\n";
        return out + "end\n";
    }

    testing_support::TempDrive drive;
    stdfs::path root;
};

} // namespace

TEST_F(CraftedRecords, ARecordNamingAnythingButTheTreesOwnFilesTouchesNothingIsToldOnceAndSetAside)
{
    const stdfs::path outside = drive.root() / "outside";
    const std::string record = ".rakumore-save-00000000000000000001-1";
    struct Case {
        const char* what;
        std::function<void(const stdfs::path& at)> lay;
        const char* problem;     // why it is none of the program's, as told
        const char* folder = ""; // where the record stands, below the root
    };
    const auto text = [&](std::string bytes) {
        return [bytes = std::move(bytes)](const stdfs::path& at) {
            ASSERT_TRUE(wholewrite::writeFile(at, bytes, false));
        };
    };
    const char* outsideTree = "データのフォルダーのファイルではないものを指しています。";
    const char* unlikeASave = "保存が使う名前ではないものを指しています。";
    const char* noRecord = "記録の形になっていません。";
    const char* notAFile = "ファイルではありません。";
    const char* notOnlyFiles = "ファイルではないもの（別の場所へのリンクなど）を指しています。";
    const Case cases[] = {
        {"an absolute path", text(v2({(outside / "1010.txt").string(), ".1010.txt.Ab12Cd", "1"})),
         outsideTree},
        {"a path that climbs out",
         text(v2({"H18年末調整/../../outside/1010.txt", ".1010.txt.Ab12Cd", "1"})), outsideTree},
        {"a folder link inside the tree that leads out",
         text(v2({"evil/1010.txt", ".1010.txt.Ab12Cd", "1"})), outsideTree},
        {"another employee's file as the temporary",
         text(v2({"H18年末調整/1010.txt", "1020.txt", "1"})), unlikeASave},
        {"the company register as the temporary",
         text(v2({"個人名/101.txt", "../年調法人名/1.txt", "1"})), unlikeASave},
        {"a file the program does not write",
         text(v2({"H18年末調整/1010.txt", ".1010.txt.Ab12Cd", "1", "H18年末調整/notes.txt",
                  ".notes.txt.Ab12Cd", "1"})),
         outsideTree},
        {"a temporary of another form", text(v2({"H18年末調整/1010.txt", ".1010.txt.Ab12C", "1"})),
         unlikeASave},
        {"a kept name of another form",
         text(v2({"H18年末調整/1010.txt", ".1010.txt.Ab12Cd", "1"}, "../../x")), noRecord},
        {"a name too long",
         text(v2({"H18年末調整/" + std::string(5000, '1') + ".txt", ".1010.txt.Ab12Cd", "1"})),
         outsideTree},
        {"a name of 16 MiB",
         text(v2({"H18年末調整/" + std::string(16u << 20, '1') + ".txt", ".1010.txt.Ab12Cd", "1"})),
         "記録としては大きすぎます。"},
        {"garbage", text("\x01\x02 .1010.txt.Ab12Cd \xff\xfe"), noRecord},
        {"a link",
         [&](const stdfs::path& at) {
             ASSERT_TRUE(wholewrite::writeFile(
                 drive.root() / "record.txt", v2({"H18年末調整/1010.txt", ".1010.txt.Ab12Cd", "1"}),
                 false));
             stdfs::create_symlink(drive.root() / "record.txt", at);
         },
         notAFile},
        {"a folder", [](const stdfs::path& at) { stdfs::create_directory(at); }, notAFile},
        {"a named pipe", [](const stdfs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         notAFile},
        {"a record of the build before naming files outside the tree",
         text(v1({{outside / "1010.txt", outside / ".1010.txt.Ab12Cd"}}, true)),
         "データのフォルダーの外のファイルを指しています。"},
        {"a record in a year folder", text(v2({"H18年末調整/1010.txt", ".1010.txt.Ab12Cd", "1"})),
         "記録は、データのフォルダーのいちばん上にしか置きません。", "H18年末調整"},
        // A record of the program's own form whose names stand as what no
        // save makes: undone or completed, it would move a link into the
        // ledger's place or remove what it leads to.
        {"a kept name that is a link to a file outside",
         [&](const stdfs::path& at) {
             text(v2({"H18年末調整/1010.txt", ".1010.txt.Ab12Cd", "1"}))(at);
             stdfs::remove(records::yearFolder("H18") / "1010.txt");
             stdfs::create_symlink(drive.root() / "outside.txt",
                                   records::yearFolder("H18") / "1010.txt.kept-Xy12Zz");
         },
         notOnlyFiles},
        {"a temporary that is a link to a file outside",
         [&](const stdfs::path& at) {
             text(v2({"H18年末調整/1010.txt", ".1010.txt.Ab12Cd", "1", "H18年末調整/1020.txt",
                      ".1020.txt.Ab12Cd", "1"}))(at);
             stdfs::remove(records::yearFolder("H18") / ".1010.txt.Ab12Cd");
             stdfs::create_symlink(outside / "1010.txt",
                                   records::yearFolder("H18") / ".1010.txt.Ab12Cd");
         },
         notOnlyFiles},
        {"a file that is a named pipe",
         [&](const stdfs::path& at) {
             text(v2({"H18年末調整/1010.txt", ".1010.txt.Ab12Cd", "1"}))(at);
             stdfs::remove(records::yearFolder("H18") / "1010.txt");
             ASSERT_EQ(::mkfifo((records::yearFolder("H18") / "1010.txt").c_str(), 0600), 0);
         },
         notOnlyFiles},
        {"a folder in a file's place",
         [&](const stdfs::path& at) {
             text(v2({"H18年末調整/1020.txt", ".1020.txt.Ab12Cd", "0"}))(at);
             stdfs::remove(records::yearFolder("H18") / "1020.txt");
             stdfs::create_directory(records::yearFolder("H18") / "1020.txt");
         },
         notOnlyFiles},
    };
    const stdfs::path temporary = records::yearFolder("H18") / ".1010.txt.Ab12Cd";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const stdfs::path at = root / k.folder / record;
        k.lay(at);
        if (!stdfs::exists(temporary))
            drive.writeRecord("年末調整/H18年末調整/.1010.txt.Ab12Cd", {"temporary"});
        // The temporary stays where the record's bytes name it, or where the
        // record is too large to be read for them.
        struct stat st {
        };
        const auto bytes = readWhole(at, nullptr, 32u << 20);
        const bool named = ::lstat(at.c_str(), &st) == 0 && S_ISREG(st.st_mode) && bytes &&
                           (bytes->size() > (1u << 20) ||
                            bytes->find(temporary.filename().string()) != std::string::npos);
        const auto before = filesUnder(drive.root());
        const auto started = std::chrono::steady_clock::now();
        const std::string told = startAgain(records::dataTree());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
        // Told once, by the record's name; set aside under a name no later
        // start recovers from.
        EXPECT_EQ(occurrences(told, "保存の記録「"), 1u) << told;
        EXPECT_NE(told.find(record + "」は、このデータの記録として読めないため"), std::string::npos)
            << told;
        EXPECT_NE(told.find(std::string("使いませんでした。") + k.problem +
                            "\n記録が指すファイルには、手を付けていません。"),
                  std::string::npos)
            << told;
        const stdfs::path aside = root / k.folder / (record + "-set-aside");
        EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(at)));
        EXPECT_TRUE(stdfs::exists(stdfs::symlink_status(aside)));
        // Nothing else moved: in the tree, outside it, nor the temporaries
        // the record names.
        auto after = filesUnder(drive.root());
        auto expected = before;
        if (!named)
            expected.erase(temporary.string());
        if (expected.count(at.string())) {
            expected[aside.string()] = expected[at.string()];
            expected.erase(at.string());
        }
        EXPECT_EQ(after, expected);
        EXPECT_EQ(startAgain(records::dataTree()), "");
        lay();
    }
}

TEST_F(CraftedRecords, ARecordOfTheBuildBeforeNamingFilesOfTheTreeIsRecovered)
{
    // A posting of that build killed between its moves: the payslip new, its
    // old text under its kept name; the ledger's new text in its temporary.
    const stdfs::path year = records::yearFolder("H18");
    const stdfs::path payslip = year / "1010001.txt", ledger = year / "1010.txt";
    ASSERT_TRUE(wholewrite::writeFile(year / "1010001.txt.kept-Xy12Zz", "old payslip", false));
    ASSERT_TRUE(wholewrite::writeFile(payslip, "new payslip", false));
    ASSERT_EQ(::link(ledger.c_str(), (year / "1010.txt.kept-Xy12Zz").c_str()), 0);
    ASSERT_TRUE(wholewrite::writeFile(year / ".1010.txt.Qq9Zz0", "new ledger", false));
    const std::string ledgerBefore = *readWhole(ledger);
    ASSERT_TRUE(wholewrite::writeFile(
        root / ".rakumore-save-00000000000000000001-1",
        v1({{payslip, year / ".1010001.txt.Pp8Yy9"}, {ledger, year / ".1010.txt.Qq9Zz0"}}, true),
        false));
    EXPECT_EQ(
        startAgain(records::dataTree()),
        "前回、保存の途中でプログラムが止まりました。\n「H18\\1010001.txt」と「H18\\1010.txt」"
        "を、保存の前の内容に戻しました。この保存はされていないので、もう一度入力して保存して"
        "ください。");
    EXPECT_EQ(readWhole(payslip), "old payslip");
    EXPECT_EQ(readWhole(ledger), ledgerBefore);
    for (const char* gone : {"1010001.txt.kept-Xy12Zz", "1010.txt.kept-Xy12Zz", ".1010.txt.Qq9Zz0",
                             ".1010.txt.Ab12Cd"})
        EXPECT_FALSE(stdfs::exists(year / gone)) << gone;
}

TEST_F(SaveAcrossFolders, ATreeCopiedOrMovedAfterAKillIsRecoveredInItselfAndTheOriginalIsUntouched)
{
    struct Case {
        const char* what;
        std::function<void(const stdfs::path& from, const stdfs::path& to)> carry;
    } cases[] = {
        {"copied as cp -a copies",
         [](const stdfs::path& from, const stdfs::path& to) {
             ASSERT_EQ(std::system(("cp -a '" + from.string() + "' '" + to.string() + "'").c_str()),
                       0);
         }},
        // A copy that does not keep hard links, as a copy to a FAT drive.
        {"copied file by file",
         [](const stdfs::path& from, const stdfs::path& to) {
             stdfs::copy(from, to, stdfs::copy_options::recursive);
         }},
        {"moved", [](const stdfs::path& from, const stdfs::path& to) { stdfs::rename(from, to); }},
    };
    for (const Case& k : cases) {
        for (int nth : {0, 1}) {
            SCOPED_TRACE(std::string(k.what) + ", killed before move " + std::to_string(nth));
            lay();
            ASSERT_FALSE(testing_support::runInChildKilledAtPoint(FaultPoint::Rename, nth, [&] {
                             save();
                         }).finished);
            const auto original = filesUnder(root);
            const stdfs::path other = drive.root() / "copy";
            k.carry(root, other);
            EXPECT_EQ(startAgain(testing_support::testTree(other)), undoneWords());
            for (const auto& [file, text] :
                 {std::pair{"個人名/101.txt", "old a"}, {"H18年末調整/1014.txt", "old c"}})
                EXPECT_EQ(readWhole(other / file), text) << file;
            EXPECT_FALSE(stdfs::exists(other / "H18年末調整/1010.txt"));
            std::size_t names = 0;
            for (auto& e : stdfs::recursive_directory_iterator(other))
                names += e.is_directory() ? 0 : 1;
            EXPECT_EQ(names, 2u);
            // The tree it came from holds what the kill left, if it stands.
            if (stdfs::exists(root))
                EXPECT_EQ(filesUnder(root), original);
            else
                stdfs::rename(other, root);
            stdfs::remove_all(other);
            for (const auto& f : {root, people, year})
                stdfs::create_directories(f);
        }
    }
}

TEST_F(SaveAcrossFolders, AFileThatCannotBeLookedAtLeavesTheSaveToTheNextStartAndTellsWhichFiles)
{
    ASSERT_FALSE(
        testing_support::runInChildKilledAtPoint(FaultPoint::Rename, 1, [&] { save(); }).finished);
    const auto half = holds();
    std::string told;
    {
        // One look at c's kept name fails.
        bool failed = false;
        testing_support::FailingCalls eio([&](const std::string& call, const std::string& p) {
            if (failed || call != "lstat" ||
                stdfs::path(p).filename().string().rfind("1014.txt.kept-", 0) != 0)
                return 0;
            failed = true;
            return EIO;
        });
        told = startAgain(tree);
    }
    EXPECT_NE(told.find("前回、会社コード 1、個人コード 1 の個人登録を保存する途中で、プログラム"
                        "が止まりました。\n「H18年末調整\\1014.txt.kept-"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("」を確かめられませんでした。デバイスの入出力エラーです。\nこの保存の「個人"
                        "名\\101.txt」と「H18年末調整\\1010.txt」と「H18年末調整\\1014.txt」は、そ"
                        "のままにしています。次に起動したときに、もう一度試します。"),
              std::string::npos)
        << told;
    // Nothing was guessed: the files stand as the kill left them, with what
    // the record names.
    EXPECT_EQ(holds(), half);
    EXPECT_TRUE(recordStands());
    EXPECT_EQ(startAgain(tree), undoneWords());
    EXPECT_EQ(holds(), "old");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(SaveAcrossFolders, WhatTheClerkIsToldOutlivesAKillUntilTheBoxIsAnswered)
{
    ASSERT_FALSE(
        testing_support::runInChildKilledAtPoint(FaultPoint::Rename, 1, [&] { save(); }).finished);
    // The start killed while its box stands: every file is back, the record
    // gone, and the words still beside the tree.
    const auto shown = testing_support::runInChildKilledWhere(
        [&](FaultPoint point, const stdfs::path& p) {
            return point == FaultPoint::Remove &&
                   p.filename().string().find("-told") != std::string::npos;
        },
        [&] { startTelling(); });
    ASSERT_FALSE(shown.finished);
    EXPECT_EQ(shown.said, undoneWords());
    EXPECT_EQ(holds(), "old");
    EXPECT_FALSE(recordStands());
    // Shown again at the next start, and not after it was answered.
    EXPECT_EQ(startAgain(tree), undoneWords());
    EXPECT_EQ(startAgain(tree), "");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(SaveAcrossFolders, AWriteOverTheFilesOfASaveCutShortSettlesItFirstOrWritesNothing)
{
    // The save cannot be looked at: the write is refused, and nothing moves.
    ASSERT_FALSE(
        testing_support::runInChildKilledAtPoint(FaultPoint::Rename, 1, [&] { save(); }).finished);
    const auto half = holds();
    {
        testing_support::FailingCalls eio([&](const std::string& call, const std::string& p) {
            return call == "lstat" &&
                           stdfs::path(p).filename().string().rfind("1014.txt.kept-", 0) == 0
                       ? EIO
                       : 0;
        });
        const FileResult r = writeWhole(c, "mine");
        EXPECT_FALSE(r);
        EXPECT_EQ(failureText(r, tree.namer()),
                  "前回止まった保存を、元に戻すことも最後まで済ませることもできていないため、保存"
                  "できませんでした。\nH18年末調整\\1014.txt");
    }
    EXPECT_EQ(holds(), half);
    const auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(
        events[0].rfind("box title=前回の保存 text=前回、会社コード 1、個人コード 1 の個人登録を"
                        "保存する途中で、プログラムが止まりました。\\n「H18年末調整\\1014.txt.kep"
                        "t-",
                        0),
        0u)
        << events[0];
    // It can be looked at again: undone, told, and then the write stands.
    ASSERT_TRUE(writeWhole(c, "mine"));
    EXPECT_EQ(drive.host().takeEvents(),
              std::vector<std::string>{"box title=前回の保存 text=" +
                                       std::regex_replace(undoneWords(), std::regex("\n"), "\\n") +
                                       " buttons=OK icon=exclamation reply=OK"});
    EXPECT_EQ(readWhole(a), "old a");
    EXPECT_EQ(readWhole(c), "mine");
    EXPECT_FALSE(stdfs::exists(b));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_EQ(startAgain(tree), "");
}

TEST(SaveRecord, ReadsBackAsWrittenWhateverItsDescriptionHolds)
{
    const SaveTree tree = testing_support::testTree("/tree");
    std::string longest;
    for (int i = 0; i < 400; ++i)
        longest += "あ";
    const struct {
        std::string what, read;
    } cases[] = {
        {"会社コード 1、個人コード 1 の個人登録", "会社コード 1、個人コード 1 の個人登録"},
        {"二行の\r\n説明\t", "二行の  説明 "},
        // Cut to the bound between two characters, never inside one.
        {longest, longest.substr(0, 999)},
    };
    for (const auto& k : cases) {
        saverecord::Record r{"Ab12Cd", k.what, {}, {{"d", "a.txt", ".a.txt.Xy12Zz", true}}};
        const auto read = saverecord::parse(saverecord::serialize(r), tree);
        ASSERT_TRUE(read.record) << read.problem;
        EXPECT_EQ(read.record->what, k.read);
        EXPECT_EQ(read.record->entries.size(), 1u);
    }
}

TEST_F(SaveAcrossFolders, ABoxStaysShortHoweverManyFilesOrSavesItTellsOf)
{
    // A box the clerk can read on a small screen, OK in sight.
    const auto fits = [](const std::string& text) {
        return ::testing::AssertionResult(text.size() < 3000 &&
                                          std::count(text.begin(), text.end(), '\n') < 30)
               << text.size() << " bytes, " << std::count(text.begin(), text.end(), '\n')
               << " line breaks:\n"
               << text;
    };
    // As many files as a whole company's restore holds.
    std::vector<stdfs::path> files;
    for (int i = 1; i <= 700; ++i)
        files.push_back(year / (std::to_string(i) + ".txt"));
    const auto saveAll = [&](const std::string& text) {
        SaveTogether together(tree, kWhat);
        for (const auto& f : files)
            if (auto r = writeWhole(f, text); !r)
                return r;
        return together.commit();
    };
    ASSERT_TRUE(saveAll("old"));

    // Cut short half way through its moves: undone, and told in a few lines.
    ASSERT_FALSE(testing_support::runInChildKilledAtPoint(FaultPoint::Rename, 350, [&] {
                     saveAll("new");
                 }).finished);
    const std::string undone = startAgain(tree);
    EXPECT_TRUE(fits(undone));
    EXPECT_NE(undone.find("「H18年末調整\\1.txt」と「H18年末調整\\2.txt」と"), std::string::npos);
    EXPECT_NE(undone.find("ほか 692 個のファイルを、保存の前の内容に戻しました。"),
              std::string::npos)
        << undone;

    // A failure whose put back fails too: told at once, as briefly.
    {
        int renames = 0;
        const testing_support::FailingCalls calls(
            [&](const std::string& call, const std::string& p) {
                if (call != "rename")
                    return 0;
                if (stdfs::path(p).filename().string().find(".kept-") != std::string::npos)
                    return EIO;
                return ++renames == 351 ? EIO : 0;
            });
        const FileResult r = saveAll("newer");
        ASSERT_FALSE(r);
        const std::string told = failureText(r, tree.namer());
        EXPECT_TRUE(fits(told));
        EXPECT_NE(told.find("保存は途中で止まり、元に戻せなかったファイルがあります。"),
                  std::string::npos)
            << told;
    }
    EXPECT_TRUE(fits(startAgain(tree)));

    // Five saves cut short at once: three told, the rest counted.
    for (int i = 0; i < 5; ++i) {
        ASSERT_FALSE(testing_support::runInChildKilledAtPoint(FaultPoint::Rename, 1, [&] {
                         SaveTogether together(tree, kWhat);
                         for (int j = 0; j < 3; ++j)
                             writeWhole(files[static_cast<std::size_t>(i * 3 + j)], "new");
                         together.commit();
                     }).finished);
    }
    const std::string many = startAgain(tree);
    EXPECT_TRUE(fits(many));
    EXPECT_TRUE(many.ends_with("\n\nほかに、元に戻した保存が 2 件あります。")) << many;
    for (const auto& f : files)
        ASSERT_EQ(readWhole(f), "old") << f;
}

TEST_F(SaveAcrossFolders, ARecordWrittenWithoutALineOfWhatToDoAgainIsRecoveredAsOneOfTypedData)
{
    // As the build before wrote it: no "again" line, under its own heading.
    ASSERT_FALSE(
        testing_support::runInChildKilledAtPoint(FaultPoint::Rename, 1, [&] { save(); }).finished);
    for (const auto& e : stdfs::directory_iterator(root)) {
        if (saverecord::kindOf(e.path().filename().native()) != saverecord::Name::Record)
            continue;
        std::string text = *readWhole(e.path());
        ASSERT_EQ(text.find("rakumore save of several files 3\n"), 0u);
        text.replace(0, 33, "rakumore save of several files 2\n");
        const auto again = text.find("\nagain \n");
        ASSERT_NE(again, std::string::npos);
        text.erase(again, 7);
        ASSERT_TRUE(wholewrite::writeFile(e.path(), text, false));
    }
    EXPECT_EQ(startAgain(tree), undoneWords());
    EXPECT_EQ(holds(), "old");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}
