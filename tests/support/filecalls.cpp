/*
 * Interposes the C library's file calls. Each extern "C" definition at the end reports its call
 * and path to seen. It then either returns -1 with the errno that seen gives, or forwards to the
 * next definition, found through dlsym(RTLD_NEXT). seen logs the calls that change something whose
 * path or target starts with a registered folder, and shows every call to the registered faults in
 * turn. FileCallLog and FailingCalls push onto the shared State when built and pop the last entry
 * when destroyed, so they must end in the reverse order of their creation. KilledAtCall and
 * NoHardLinks are FailingCalls with a fixed fault.
 */
#include "tests/support/filecalls.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support
{

namespace
{

struct State {
    std::mutex lock;
    std::vector<std::string> roots; // the logs' folders
    std::vector<FileCall> calls;
    // Raw pointers owned by the FailingCalls that pushed them: made with new in its constructor
    // and deleted in its destructor.
    std::vector<std::function<int(const std::string&, const std::string&)>*> faults;
};

State& state()
{
    static State* s = new State; // never destroyed: calls come until the end
    return *s;
}

// A call made while the test's own code runs inside one (a fault that
// looks at a file) goes straight through.
thread_local bool inside = false;

// Restores the earlier value rather than false, so nested guards on one thread unwind correctly.
struct Inside {
    bool was = inside;
    Inside() { inside = true; }
    ~Inside() { inside = was; }
};

// readlink does not null-terminate, so the string is built from the returned length. A failed or
// empty read gives an empty path, and a target longer than PATH_MAX-1 is cut short.
std::string pathOfDescriptor(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

// The calls that only look: never logged, for they change nothing.
bool isLook(std::string_view call)
{
    return call == "lstat" || call == "stat" || call == "opendir" || call == "flock";
}

// Logs the call where its path lies under a log's folder, and asks the
// faults; the errno to fail it with.
int seen(const char* call, const std::string& path, const std::string& to = {})
{
    // A call made from inside a fault or the logging runs unlogged and unfaulted, which keeps a
    // fault that calls stat from recursing.
    if (inside)
        return 0;
    const Inside guard;
    // errno is put back so that a call that goes on to the real function sees errno as its caller
    // left it.
    const int saved = errno;
    State& s = state();
    int err = 0;
    {
        std::lock_guard<std::mutex> held(s.lock);
        // A plain string-prefix test on either path. The break logs a call once even when several
        // roots match it.
        for (const std::string& root : s.roots)
            if (!isLook(call) && (path.compare(0, root.size(), root) == 0 ||
                                  to.compare(0, root.size(), root) == 0)) {
                s.calls.push_back({call, path, to});
                break;
            }
        // Faults are asked in the order they were registered, and the first nonzero errno stops
        // the asking. Faults see the call and its source path, never the target.
        for (auto* fault : s.faults)
            if (!err)
                err = (*fault)(call, path);
    }
    errno = saved;
    return err;
}

// RTLD_NEXT finds the definition that comes after this executable's, which is the C library's.
// Each wrapper caches it in a function-local static on its first call.
template <class Function> Function real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The C convention for failure: -1 returned, with the reason in errno.
int failed(int err)
{
    errno = err;
    return -1;
}

} // namespace

FileCallLog::FileCallLog(std::filesystem::path under)
{
    std::lock_guard<std::mutex> held(state().lock);
    state().roots.push_back(under.string());
    // Clears the shared list, so a log made while another lives also empties the older log's
    // calls.
    state().calls.clear();
}

FileCallLog::~FileCallLog()
{
    std::lock_guard<std::mutex> held(state().lock);
    // Pops the last root pushed, which is this log's only when logs end in reverse order.
    state().roots.pop_back();
}

std::vector<FileCall> FileCallLog::calls() const
{
    std::lock_guard<std::mutex> held(state().lock);
    return state().calls;
}

FailingCalls::FailingCalls(std::function<int(const std::string&, const std::string&)> fault)
{
    std::lock_guard<std::mutex> held(state().lock);
    state().faults.push_back(
        new std::function<int(const std::string&, const std::string&)>(std::move(fault)));
}

FailingCalls::~FailingCalls()
{
    std::lock_guard<std::mutex> held(state().lock);
    // Deletes the last fault pushed; as with the logs, this is its own only in reverse order.
    delete state().faults.back();
    state().faults.pop_back();
}

bool changesAFile(const std::string& call)
{
    return call == "fsync" || call == "rename" || call == "renameat2" ||
           call == "renameat2-noreplace" || call == "link" || call == "unlink" ||
           call == "create" || call == "mkdir";
}

// count must outlive the object. Each matching call reads the count before incrementing it. With
// nth 2, the first two matching calls go through and the third raises SIGKILL before the real call
// runs. nth -1 never matches when the count starts at 0. Only the source path is tested.
KilledAtCall::KilledAtCall(std::filesystem::path under, int nth, int* count)
    : calls_([under = under.string(), nth, count](const std::string& call, const std::string& p) {
          if (!changesAFile(call) || p.compare(0, under.size(), under) != 0)
              return 0;
          if ((*count)++ == nth)
              ::raise(SIGKILL);
          return 0;
      })
{
}

NoHardLinks::NoHardLinks()
    : calls_([](const std::string& call, const std::string&) {
          // link fails with EPERM and a RENAME_NOREPLACE renameat2 fails with EINVAL; every other
          // call runs.
          return call == "link" ? EPERM : call == "renameat2-noreplace" ? EINVAL : 0;
      })
{
}

} // namespace testing_support

using testing_support::failed;
using testing_support::pathOfDescriptor;
using testing_support::real;
using testing_support::seen;

extern "C" {

int fsync(int fd)
{
    if (const int err = seen("fsync", pathOfDescriptor(fd)))
        return failed(err);
    static const auto call = real<int (*)(int)>("fsync");
    return call(fd);
}

int rename(const char* from, const char* to) noexcept
{
    if (const int err = seen("rename", from, to))
        return failed(err);
    static const auto call = real<int (*)(const char*, const char*)>("rename");
    return call(from, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
              unsigned int flags) noexcept
{
    // The RENAME_NOREPLACE form gets its own name, so a fault can refuse just that form.
    if (const int err =
            seen((flags & RENAME_NOREPLACE) ? "renameat2-noreplace" : "renameat2", from, to))
        return failed(err);
    static const auto call =
        real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return call(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to) noexcept
{
    if (const int err = seen("link", from, to))
        return failed(err);
    static const auto call = real<int (*)(const char*, const char*)>("link");
    return call(from, to);
}

int unlink(const char* path) noexcept
{
    if (const int err = seen("unlink", path))
        return failed(err);
    static const auto call = real<int (*)(const char*)>("unlink");
    return call(path);
}

// A file made by open: "create", with the file's path.
int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    // The variadic mode is read only when O_CREAT or O_TMPFILE is set, since only then does the
    // caller pass it.
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list more;
        va_start(more, flags);
        mode = va_arg(more, mode_t);
        va_end(more);
    }
    // Only O_CREAT counts as "create"; an O_TMPFILE open goes through unseen.
    if ((flags & O_CREAT) != 0)
        if (const int err = seen("create", path))
            return failed(err);
    static const auto call = real<int (*)(const char*, int, ...)>("open");
    return call(path, flags, mode);
}

int stat(const char* path, struct stat* st) noexcept
{
    if (const int err = seen("stat", path))
        return failed(err);
    static const auto call = real<int (*)(const char*, struct stat*)>("stat");
    return call(path, st);
}

DIR* opendir(const char* path)
{
    // opendir reports failure as nullptr with errno, not -1.
    if (const int err = seen("opendir", path)) {
        errno = err;
        return nullptr;
    }
    static const auto call = real<DIR* (*)(const char*)>("opendir");
    return call(path);
}

int flock(int fd, int operation) noexcept
{
    // The path comes from the descriptor. A look-only call is never logged, but a fault can still
    // fail it.
    if (const int err = seen("flock", pathOfDescriptor(fd)))
        return failed(err);
    static const auto call = real<int (*)(int, int)>("flock");
    return call(fd, operation);
}

int mkdir(const char* path, mode_t mode) noexcept
{
    if (const int err = seen("mkdir", path))
        return failed(err);
    static const auto call = real<int (*)(const char*, mode_t)>("mkdir");
    return call(path, mode);
}

int lstat(const char* path, struct stat* st) noexcept
{
    if (const int err = seen("lstat", path))
        return failed(err);
    static const auto call = real<int (*)(const char*, struct stat*)>("lstat");
    return call(path, st);
}

} // extern "C"
