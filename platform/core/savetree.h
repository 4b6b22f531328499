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
    // The name the clerk knows a file of the tree by, in the words.
    std::string (*name)(const fs::path& p);
};

struct SaveTree {
    fs::path root;
    const TreeLayout* layout = nullptr;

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

// An exclusive lock on a tree, held by every write of its record files, by
// the recovery and by the sweep, so that no running copy of the program
// writes, recovers or sweeps while another does. Held again by the same
// thread it only counts (two locks of one process on one folder would
// shut each other out); another thread of the process waits as another
// copy does. Waits up to treeLockPatience() for the lock.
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
// Why a save writes nothing while another running copy saves.
std::string busyTreeDescription();

} // namespace platform
