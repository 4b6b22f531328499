#include "platform/core/savetree.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform
{

namespace
{

// A root without a trailing separator, as a record file's grandparent is.
fs::path bare(const fs::path& root)
{
    return root.has_filename() || !root.has_parent_path() ? root : root.parent_path();
}

bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != "..";
}

// The locks this process holds, by the root folder's device and inode: one
// open folder each, whose flock the process's own later takers share.
struct Held {
    int fd = -1;
    int count = 0;
    pid_t owner = 0; // a child of a fork inherits the entry, not the lock
};
using LockKey = std::pair<std::uint64_t, std::uint64_t>;

std::map<LockKey, Held>& heldLocks()
{
    static std::map<LockKey, Held> held;
    return held;
}

// Threads of one process wait for one another here; the flock keeps other
// processes out.
std::recursive_timed_mutex& processLock()
{
    static std::recursive_timed_mutex lock;
    return lock;
}

} // namespace

std::optional<SaveTree::Place> SaveTree::placeOf(const fs::path& p) const
{
    if (!layout)
        return std::nullopt;
    const fs::path folder = p.parent_path();
    Place place{folder.filename().native(), p.filename().native()};
    if (!isPlainName(place.folder) || !isPlainName(place.file) ||
        folder.parent_path() != bare(root) || !layout->isFolder(place.folder) ||
        !layout->isRecordFile(place.folder, place.file))
        return std::nullopt;
    return place;
}

std::function<std::optional<SaveTree>(const fs::path&)>& treeOfFile()
{
    static std::function<std::optional<SaveTree>(const fs::path&)> finder;
    return finder;
}

std::chrono::milliseconds& treeLockPatience()
{
    static std::chrono::milliseconds patience{5000};
    return patience;
}

std::string busyTreeDescription()
{
    return "別に起動しているラクモアが、データを保存しています。";
}

TreeLock::TreeLock(const fs::path& root)
{
    const auto deadline = std::chrono::steady_clock::now() + treeLockPatience();
    if (!processLock().try_lock_until(deadline)) {
        error_ = EWOULDBLOCK;
        return;
    }
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {
    };
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        error_ = errno;
        if (fd >= 0)
            ::close(fd);
        processLock().unlock();
        return;
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
    auto& held = heldLocks();
    auto it = held.find({device_, inode_});
    if (it != held.end() && it->second.owner == ::getpid()) {
        ++it->second.count;
        ::close(fd);
        counted_ = true;
        return;
    }
    if (it != held.end()) {
        // The parent's, inherited across a fork: this process holds nothing.
        ::close(it->second.fd);
        held.erase(it);
    }
    try {
        it = held.emplace(LockKey{device_, inode_}, Held{fd, 0, ::getpid()}).first;
    } catch (...) {
        ::close(fd);
        processLock().unlock();
        throw;
    }
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno == EINTR)
            continue;
        // A file system that offers no locks (some network shares) has none
        // to wait for: the save goes on as the only copy's would.
        if (errno != EWOULDBLOCK)
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            held.erase(it);
            processLock().unlock();
            error_ = EWOULDBLOCK;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    it->second.count = 1;
    counted_ = true;
}

TreeLock::~TreeLock()
{
    if (!counted_)
        return;
    auto& held = heldLocks();
    auto it = held.find({device_, inode_});
    if (it != held.end() && --it->second.count == 0) {
        ::close(it->second.fd);
        held.erase(it);
    }
    processLock().unlock();
}

} // namespace platform
