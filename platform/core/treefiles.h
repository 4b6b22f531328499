#pragma once
// Changes of a tree's files one at a time, outside a save of several files:
// a record file written or removed, a folder of the tree made. Each holds
// the tree's lock, and settles first a save a kill left half done over the
// file, so that no later recovery undoes the change. For platform's own
// files only: the program writes through writeWhole, createWhole and
// removeFile (files.h), and makes a tree's folders with createTreeFolder.

#include "platform/core/files.h"
#include "platform/core/savetree.h"

#include <string>

namespace platform
{

// Makes a folder of the tree: its root, or one of the root's own folders
// (the root first). Under the tree's lock where the root stands; the new
// folder's name synced in its parent.
FileResult createTreeFolder(const SaveTree& tree, const fs::path& folder);

namespace treefiles
{

// What a write refused for the lock leaves undone, in the words.
inline constexpr const char* kNotSaved = "保存できませんでした。";
// A change refused because the tree's lock could not be had: why, and what
// it left `undone`.
FileResult lockFailure(int err, const fs::path& p, const char* undone);
// One record file written whole on its own: under its tree's lock, once
// any save a kill left half done over it is settled. A file of no tree is
// written as it is.
FileResult write(const fs::path& p, const std::string& bytes, bool mustBeNew);
// One file removed; ENOENT when none stands. A record file of a tree goes
// under its lock, once a save over it is settled, and its folder is synced.
FileResult remove(const fs::path& p);

} // namespace treefiles

} // namespace platform
