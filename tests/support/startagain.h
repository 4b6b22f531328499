#pragma once
// What the next start does with a tree before any window reads it, as the
// program's start does it: the recovery and its sweep, the box's words, and
// the notes beside the tree forgotten once the box is answered.

#include "platform/core/files.h"
#include "platform/core/host.h"
#include "platform/core/saverecord.h"
#include "platform/core/saverecovery.h"
#include "tests/support/killedchild.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testing_support
{

// Whether a record of a save of several files stands in the tree's root.
inline bool recordStands(const platform::SaveTree& tree)
{
    for (const std::string& name : platform::folderEntries(tree.root))
        if (platform::saverecord::kindOf(name) == platform::saverecord::Name::Record)
            return true;
    return false;
}

// The names an interrupted save may leave under the root: temporaries,
// kept names, records and what stands beside them. None once the next start
// has run and its box was answered.
inline std::vector<std::string> namesLeftUnder(const std::filesystem::path& root)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        if (name[0] == '.' || name.find(".kept-") != std::string::npos)
            out.push_back(e.path().lexically_relative(root).string());
    }
    return out;
}

// A host for a start run by a test: it keeps the words of the box the
// start shows of its saves and answers it OK; in a child of
// runInChildKilled… it passes them to the parent as the box stands, and may
// be killed there, as a clerk's machine may stop while the box stands.
class StartHost : public platform::ScriptHost
{
  public:
    enum class Box { Kept, ToParent, KilledAtIt };
    explicit StartHost(Box box = Box::Kept) : box_(box) {}
    platform::Reply messageBox(const std::string& text, const std::string& title,
                               platform::Buttons buttons, platform::Icon icon) override
    {
        if (title == "前回の保存") {
            told += (told.empty() ? "" : "\n\n") + text;
            if (box_ != Box::Kept)
                tellParent(text);
            if (box_ == Box::KilledAtIt)
                ::raise(SIGKILL);
        }
        return ScriptHost::messageBox(text, title, buttons, icon);
    }
    std::string told;

  private:
    Box box_;
};

// The program's own start on the tree, under a host of the test's for the
// while: the words its box shows, empty when it shows none.
inline std::string startAgain(const platform::SaveTree& tree,
                              StartHost::Box box = StartHost::Box::Kept)
{
    auto previous = platform::setHost(std::make_unique<StartHost>(box));
    auto& host = static_cast<StartHost&>(platform::host());
    platform::settleAtStart(tree);
    std::string told = host.told;
    platform::setHost(std::move(previous));
    return told;
}

// The start in a child of runInChildKilled…: its box's words go to the
// parent before the box is answered, and the notes go as it is answered.
inline void startTellingParent(const platform::SaveTree& tree)
{
    startAgain(tree, StartHost::Box::ToParent);
}

// The same, killed while its box stands.
inline void startKilledAtTheBox(const platform::SaveTree& tree)
{
    startAgain(tree, StartHost::Box::KilledAtIt);
}

// What the clerk is told to do once a save of what he typed is undone.
inline constexpr const char* kSaveAgain =
    "この保存はされていないので、もう一度入力して保存してください。";

// Whether the words tell one save the start undid, and nothing else: they
// begin with what was being saved and its first files, and end with its
// last file's name (what `lastName` ends with, or the count of the files
// not named) and what the clerk is to do.
inline ::testing::AssertionResult toldUndone(const std::string& told, const std::string& begins,
                                             const std::string& lastName,
                                             const std::string& again = kSaveAgain)
{
    const std::string ends = lastName + "を、保存の前の内容に戻しました。" + again;
    if (told.rfind(begins, 0) == 0 && told.size() >= ends.size() &&
        told.compare(told.size() - ends.size(), ends.size(), ends) == 0 &&
        told.find("前回") == told.rfind("前回"))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << told;
}

} // namespace testing_support
