#pragma once
// What the next start does with a tree before any window reads it, as the
// program's start does it: the recovery and its sweep, the box's words, and
// the notes beside the tree forgotten once the box is answered.

#include "platform/core/files.h"
#include "platform/core/saverecord.h"
#include "platform/core/saverecovery.h"
#include "tests/support/killedchild.h"

#include <filesystem>
#include <gtest/gtest.h>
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

// The words the start's box shows; empty when it shows none.
inline std::string startAgain(const platform::SaveTree& tree)
{
    const platform::SaveRecovery r = platform::recoverInterruptedSaves(tree);
    EXPECT_FALSE(r.busy);
    const std::string text = platform::recoveryText(r, tree.layout->name);
    platform::forgetToldNotes(r);
    return text;
}

// The start in a child of runInChildKilled…: its box's words go to the
// parent before the box is answered, and the notes go as it is answered.
inline void startTellingParent(const platform::SaveTree& tree)
{
    const platform::SaveRecovery r = platform::recoverInterruptedSaves(tree);
    tellParent(platform::recoveryText(r, tree.layout->name));
    platform::forgetToldNotes(r);
}

// Whether the words tell one save the start undid, and nothing else: they
// begin with what was being saved and its first files, and end with its
// last file's name (what `lastName` ends with) and what the clerk is to do.
inline ::testing::AssertionResult toldUndone(const std::string& told, const std::string& begins,
                                             const std::string& lastName)
{
    const std::string ends = lastName + "を、保存の前の内容に戻しました。この保存はされていない"
                                        "ので、もう一度入力して保存してください。";
    if (told.rfind(begins, 0) == 0 && told.size() >= ends.size() &&
        told.compare(told.size() - ends.size(), ends.size(), ends) == 0 &&
        told.find("前回") == told.rfind("前回"))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << told;
}

} // namespace testing_support
