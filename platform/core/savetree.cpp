#include "platform/core/savetree.h"

#include "platform/core/host.h"

#include <algorithm>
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
    // Held for the run: its lock belongs to the open folder, which a forked
    // child shares, so the child holds it too.
    bool forRun = false;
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

// The root held for the run, where one is.
std::optional<LockKey>& runKey()
{
    static std::optional<LockKey> key;
    return key;
}

// A file system without locks is told once in a run: every later lock of
// the run meets the same.
void tellNoLocks(const fs::path& root, int err)
{
    static bool told = false;
    if (told)
        return;
    told = true;
    warning("データのフォルダー「" + root.string() + "」をロックできません。" +
                errorDescription(err) +
                "\n別に起動しているラクモアが同じデータを使っていても、気づくことができません。"
                "このデータを使うラクモアは、一つだけにしてください。",
            "データのフォルダー");
}

// Takes the flock on fd, waiting up to the deadline while another holds
// it: 0, EWOULDBLOCK at the deadline, or the file system's refusal.
int takeFlock(int fd, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return errno;
        if (std::chrono::steady_clock::now() >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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
    return "データのフォルダーを、ほかのプログラム（別に起動しているラクモアなど）が使っています"
           "。";
}

std::string treeInUseText(const fs::path& root)
{
    return "このデータ（「" + root.string() +
           "」）は、ほかのプログラムが使っています。別に起動しているラクモアがあれば、そちらを"
           "使ってください。ラクモアは、一つのデータに一つしか起動できません。\n「OK」を押すと、"
           "終了します。";
}

std::string treeUnopenedText(const fs::path& root, int error)
{
    return "データのフォルダー「" + root.string() + "」を開けませんでした。" +
           readErrorDescription(error) +
           "\n前回の保存が途中で止まっていないかを確かめられないため、このままでは使えません。"
           "\n「OK」を押すと、もう一度開きます。「キャンセル」を押すと、終了します。";
}

TreeLock::TreeLock(const fs::path& root)
{
    const auto deadline = std::chrono::steady_clock::now() + treeLockPatience();
    if (!processLock().try_lock_until(deadline)) {
        error_ = EWOULDBLOCK;
        return;
    }
    auto& held = heldLocks();
    // A tree this process holds already (for its run, the common case) is
    // only counted.
    auto countedAsHeld = [&](const struct stat& seen) {
        const auto it = held.find({seen.st_dev, seen.st_ino});
        if (it == held.end() || (it->second.owner != ::getpid() && !it->second.forRun))
            return false;
        device_ = seen.st_dev;
        inode_ = seen.st_ino;
        ++it->second.count;
        counted_ = true;
        return true;
    };
    struct stat st {
    };
    // A look at its root, no more.
    if (::stat(root.c_str(), &st) == 0 && countedAsHeld(st))
        return;
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        error_ = errno;
        if (fd >= 0)
            ::close(fd);
        processLock().unlock();
        return;
    }
    if (countedAsHeld(st)) {
        ::close(fd);
        return;
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
    auto it = held.find({device_, inode_});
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
    if (const int err = takeFlock(fd, deadline); err == EWOULDBLOCK) {
        ::close(fd);
        held.erase(it);
        processLock().unlock();
        error_ = EWOULDBLOCK;
        return;
    } else if (err != 0) {
        // A file system that offers no locks (some network shares) has none
        // to wait for: the change goes on as the only copy's would, and the
        // clerk knows why a second copy would go unnoticed.
        tellNoLocks(root, err);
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

RunHold holdTreeForRun(const fs::path& root)
{
    RunHold out;
    struct stat st {
    };
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        out.error = errno;
        out.outcome =
            fd < 0 && out.error == ENOENT ? RunHold::Outcome::NoTree : RunHold::Outcome::CannotOpen;
        if (fd >= 0)
            ::close(fd);
        return out;
    }
    const LockKey key{st.st_dev, st.st_ino};
    if (runKey() == key) {
        ::close(fd);
        return out;
    }
    releaseTreeForRun();
    const std::lock_guard<std::recursive_timed_mutex> process(processLock());
    auto& held = heldLocks();
    if (auto it = held.find(key); it != held.end() && it->second.owner == ::getpid()) {
        ::close(fd);
        it->second.forRun = true;
        ++it->second.count;
        runKey() = key;
        return out;
    } else if (it != held.end()) {
        ::close(it->second.fd);
        held.erase(it);
    }
    // A copy that holds the tree holds it for its run: a little patience
    // covers one that is ending, no more.
    const auto patience = std::min(treeLockPatience(), std::chrono::milliseconds(2000));
    const int err = takeFlock(fd, std::chrono::steady_clock::now() + patience);
    if (err == EWOULDBLOCK) {
        ::close(fd);
        out.outcome = RunHold::Outcome::InUse;
        out.error = err;
        return out;
    }
    if (err != 0) {
        out.outcome = RunHold::Outcome::NoLocks;
        out.error = err;
        tellNoLocks(root, err);
    }
    try {
        held.emplace(key, Held{fd, 1, ::getpid(), true});
    } catch (...) {
        ::close(fd);
        throw;
    }
    runKey() = key;
    return out;
}

void releaseTreeForRun()
{
    if (!runKey())
        return;
    const std::lock_guard<std::recursive_timed_mutex> process(processLock());
    auto& held = heldLocks();
    if (auto it = held.find(*runKey()); it != held.end()) {
        it->second.forRun = false;
        if (--it->second.count == 0) {
            ::close(it->second.fd);
            held.erase(it);
        }
    }
    runKey().reset();
}

} // namespace platform
