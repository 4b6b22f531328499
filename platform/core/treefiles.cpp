#include "platform/core/treefiles.h"

#include "platform/core/saverecovery.h"
#include "platform/core/savetogether.h"
#include "platform/core/wholewrite.h"

#include <cerrno>
#include <optional>
#include <unistd.h>

namespace platform
{

namespace treefiles
{

namespace
{

std::optional<SaveTree> treeOf(const fs::path& p)
{
    return treeOfFile() ? treeOfFile()(p) : std::nullopt;
}

// The tree's lock, and every save a kill left half done over p settled:
// the failure that refuses the change, or none. `undone` says what a refusal
// for the lock leaves undone.
std::optional<FileResult> settleFor(const SaveTree& tree, const TreeLock& lock, const fs::path& p,
                                    const char* undone)
{
    if (!lock.held())
        return lockFailure(lock.error(), p, undone);
    std::vector<recovery::Standing> standing = recovery::standingRecords(tree);
    return recovery::settleRecordsNaming(tree, standing, p);
}

} // namespace

FileResult lockFailure(int err, const fs::path& p, const char* undone)
{
    FileResult r = FileResult::failure(err, p);
    if (err == EWOULDBLOCK)
        r.description = busyTreeDescription() + undone;
    return r;
}

FileResult write(const fs::path& p, const std::string& bytes, bool mustBeNew)
{
    const auto tree = treeOf(p);
    if (!tree)
        return wholewrite::writeFile(p, bytes, mustBeNew);
    const TreeLock lock(tree->root);
    if (auto refused = settleFor(*tree, lock, p, kNotSaved))
        return *refused;
    return wholewrite::writeFile(p, bytes, mustBeNew);
}

FileResult remove(const fs::path& p)
{
    const auto tree = treeOf(p);
    std::optional<TreeLock> lock;
    if (tree) {
        lock.emplace(tree->root);
        if (auto refused = settleFor(*tree, *lock, p, "削除できませんでした。"))
            return *refused;
    }
    if (const int err = wholewrite::injected(FaultPoint::Remove, p))
        return FileResult::failure(err, p);
    if (::unlink(p.c_str()) != 0)
        return FileResult::failure(errno, p);
    // A record file of a tree is told gone only once its name is gone from
    // the disk.
    if (const int err = tree ? wholewrite::syncFolder(p.parent_path()) : 0) {
        FileResult r = FileResult::failure(err, p.parent_path());
        r.folder = true;
        return r;
    }
    return FileResult::success();
}

} // namespace treefiles

FileResult createTreeFolder(const SaveTree& tree, const fs::path& folder)
{
    if (folder == tree.root)
        return createFolder(folder);
    if (!folderExists(tree.root))
        if (auto r = createFolder(tree.root); !r)
            return r;
    const TreeLock lock(tree.root);
    if (!lock.held()) {
        FileResult r = treefiles::lockFailure(lock.error(), folder, treefiles::kNotSaved);
        r.folder = true;
        return r;
    }
    if (folderExists(folder))
        return FileResult::success();
    return createFolder(folder);
}

} // namespace platform
