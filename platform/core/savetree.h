#pragma once
// A tree of record files as a save sees it: its root, which of its folders
// and files are its own (a rule the records layer gives; platform spells no
// folder or file of the program's layout), and the lock every write of a
// record file in it holds. The data tree is one; a backup volume's copy of
// it, laid out alike, is another.

#include "platform/core/files.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform
{

// The program's layout of a tree: every record file stands in one of the
// root's own folders.
struct TreeLayout {
    // Whether a folder of the root, by its name, is one of the tree's own.
    bool (*isFolder)(std::string_view folder);
    // Whether a file, by its name, is a record file of that folder.
    bool (*isRecordFile)(std::string_view folder, std::string_view file);
    // The name the clerk knows a file of the tree at root by, in the
    // words: below the root, as the program names its files everywhere.
    std::string (*name)(const fs::path& root, const fs::path& p);
};

struct SaveTree {
    fs::path root;
    const TreeLayout* layout = nullptr;
    // Which tree it is, in the clerk's words, where it is not the data
    // tree itself: "ドライブ「/media/taro/USB」の控え".
    std::string title;

    // The name the clerk knows p by.
    std::string nameOf(const fs::path& p) const { return layout->name(root, p); }
    FileNamer namer() const
    {
        return [root = root, layout = layout](const fs::path& p) { return layout->name(root, p); };
    }

    // The folder and file of a record file of this tree at p, by its names
    // below the root; none for anything else.
    struct Place {
        std::string folder, file;
    };
    std::optional<Place> placeOf(const fs::path& p) const;
    fs::path pathOf(const std::string& folder, const std::string& file) const
    {
        return root / folder / file;
    }
};

// The tree whose record file p is, for a write that no save takes: the
// records layer sets it, so that every record file's write holds its
// tree's lock. Empty, or none for p: a write of a file of no tree.
std::function<std::optional<SaveTree>(const fs::path&)>& treeOfFile();

// An exclusive lock on a tree, held by every change of its record files
// and folders, by the recovery and by the sweep, so that nothing else that
// takes it (another program's copy of the tree, a second copy the start
// refuses) writes, recovers or sweeps meanwhile. Held again by the same
// process it only counts (two locks of one process on one folder would shut
// each other out); another thread of the process waits as another process
// does. Waits up to treeLockPatience() for the lock. Where the tree's file
// system offers no locks, the lock is had all the same, and the clerk is
// told once in the run that no second copy could be noticed.
class TreeLock
{
  public:
    explicit TreeLock(const fs::path& root);
    ~TreeLock();
    TreeLock(const TreeLock&) = delete;
    TreeLock& operator=(const TreeLock&) = delete;
    bool held() const { return error_ == 0; }
    // EWOULDBLOCK when another holds the lock; else why the tree's root
    // could not be opened.
    int error() const { return error_; }

  private:
    int error_ = 0;
    bool counted_ = false;
    std::uint64_t device_ = 0, inode_ = 0;
};
// How long a lock is waited for: a few seconds (tests shorten it).
std::chrono::milliseconds& treeLockPatience();
// Why a change of the tree writes nothing while something else holds it:
// true whatever holds it.
std::string busyTreeDescription();

// The tree held for the whole run of the program, so that one running copy
// uses a tree: taken at the start (or as the first registration makes the
// tree), never let go until the process ends. Every TreeLock of the process
// on the tree, a forked child's too, counts on it.
struct RunHold {
    enum class Outcome {
        Held,
        NoTree,     // nothing stands at the root yet
        InUse,      // something else holds the tree's lock
        NoLocks,    // its file system refuses locks: held without one, and told
        CannotOpen, // the root could not be looked at or opened
    };
    Outcome outcome = Outcome::Held;
    int error = 0;
};
RunHold holdTreeForRun(const fs::path& root);
// Lets go of the tree held for the run (tests, which start the program on
// one drive after another in one process).
void releaseTreeForRun();
// What a start on a tree in use is told, before the program ends.
std::string treeInUseText(const fs::path& root);
// What a failure to open the tree's root is told: the start says it and
// goes no further.
std::string treeUnopenedText(const fs::path& root, int error);

} // namespace platform
