#pragma once
// Three files over two folders of a tree, saved as one as a registration
// saves 個人名/ and the year folder: a stands, b is new, c stands. For the
// tests of the save of several files and of its recovery.

#include "platform/core/files.h"
#include "platform/core/saverecord.h"
#include "platform/core/savetogether.h"
#include "platform/core/wholewrite.h"
#include "tests/support/killedchild.h"
#include "tests/support/startagain.h"
#include "tests/support/tempdrive.h"
#include "tests/support/testtree.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace testing_support
{

class SaveAcrossFolders : public ::testing::Test
{
  protected:
    static constexpr const char* kWhat = "会社コード 1、個人コード 1 の個人登録";
    // What the clerk hears of the save undone.
    static std::string undoneWords()
    {
        return "前回、会社コード 1、個人コード 1 の個人登録を保存する途中で、プログラムが止まりまし"
               "た。\n「個人名\\101.txt」と「H18年末調整\\1010.txt」と「H18年末調整\\1014."
               "txt」を、保"
               "存の前の内容に戻しました。この保存はされていないので、もう一度入力して保存してくだ"
               "さい。";
    }

    void SetUp() override
    {
        root = drive.root() / "年末調整";
        people = root / "個人名";
        year = root / "H18年末調整";
        for (const auto& f : {root, people, year})
            std::filesystem::create_directory(f);
        a = people / "101.txt";
        b = year / "1010.txt";
        c = year / "1014.txt";
        tree = testTree(root);
        // A file of the tree written on its own holds its lock.
        previousFinder_ = platform::treeOfFile();
        platform::treeOfFile() = [t = tree](const std::filesystem::path& p) {
            return t.placeOf(p) ? std::optional(t) : std::nullopt;
        };
        lay();
    }
    void TearDown() override
    {
        platform::injectedFault() = nullptr;
        platform::treeOfFile() = previousFinder_;
    }

    void lay()
    {
        for (const auto& f : {root, people, year})
            for (const auto& e : std::filesystem::directory_iterator(f))
                if (!e.is_directory() || e.is_symlink())
                    std::filesystem::remove(e.path());
        write(a, "old a");
        write(c, "old c");
    }
    // A file laid as the test needs it, past every save.
    static void write(const std::filesystem::path& p, const std::string& text)
    {
        ASSERT_TRUE(platform::wholewrite::writeFile(p, text, false));
    }

    platform::FileResult save(const std::string& na = "new a")
    {
        platform::SaveTogether together(tree, kWhat);
        for (const auto& [p, text] :
             {std::pair{a, na}, {b, std::string("new b")}, {c, std::string("new c")}})
            if (auto r = platform::writeWhole(p, text); !r)
                return r;
        return together.commit();
    }

    // Whether the three files hold the old contents ("old") or the new
    // ("new"); anything else is a half-done save.
    std::string holds()
    {
        const auto ra = platform::readWhole(a), rc = platform::readWhole(c);
        const bool bThere = std::filesystem::exists(b);
        if (ra == "old a" && rc == "old c" && !bThere)
            return "old";
        if (ra == "new a" && rc == "new c" && platform::readWhole(b) == "new b")
            return "new";
        return "a=" + ra.value_or("-") + " b=" + platform::readWhole(b).value_or("-") +
               " c=" + rc.value_or("-");
    }

    // Every name beside the three files: temporaries, kept names, records,
    // their marks and notes.
    std::vector<std::string> leftovers()
    {
        std::vector<std::string> out;
        for (const auto& f : {root, people, year})
            for (const auto& e : std::filesystem::directory_iterator(f)) {
                const auto name = e.path().filename().string();
                if (!e.is_directory() && e.path() != a && e.path() != b && e.path() != c)
                    out.push_back(name);
            }
        return out;
    }

    bool recordStands()
    {
        for (const auto& e : std::filesystem::directory_iterator(root))
            if (platform::saverecord::kindOf(e.path().filename().native()) ==
                platform::saverecord::Name::Record)
                return true;
        return false;
    }

    // The file calls the work makes with nothing failing, as the hook sees
    // them.
    template <class Work> static int callsOf(Work work)
    {
        int calls = 0;
        platform::injectedFault() = [&](platform::FaultPoint, const std::filesystem::path&) {
            ++calls;
            return 0;
        };
        work();
        platform::injectedFault() = nullptr;
        return calls;
    }

    // A start in a child: its box's words go to the parent before the box
    // is answered, and the notes go as it is answered.
    void startTelling() { startTellingParent(tree); }

    TempDrive drive;
    std::filesystem::path root, people, year, a, b, c;
    platform::SaveTree tree;
    std::function<std::optional<platform::SaveTree>(const std::filesystem::path&)> previousFinder_;
};

} // namespace testing_support
