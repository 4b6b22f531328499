// Whole writes: every file goes through a temporary file in its own folder,
// flushed to the disk before it takes the file's place, so that a failed or
// interrupted write leaves the old file, and a new file appears whole or not
// at all.

#include "platform/core/wholewrite.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace wholewrite
{

namespace
{

// ".NAME.XXXXXX": the template of the temporary a whole write goes through.
std::string temporaryTemplate(const fs::path& p)
{
    // Built by appends: GCC 12 at -O3 warns falsely (-Wrestrict) about the
    // same text put together with operator+.
    std::string name;
    name.reserve(p.filename().native().size() + 8);
    name.push_back('.');
    name.append(p.filename().native());
    name.append(".XXXXXX");
    return (p.parent_path() / name).native();
}

// mkstemp's six characters are letters and digits.
bool isMkstempSuffix(std::string_view s)
{
    if (s.size() != 6)
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Writes every byte to fd; the errno of a failed write, 0 when all went out.
int writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace

int injected(FaultPoint point, const fs::path& p)
{
    return injectedFault() ? injectedFault()(point, p) : 0;
}

bool isTemporaryName(std::string_view name)
{
    return name.size() >= 9 && name[0] == '.' && name[name.size() - 7] == '.' &&
           isMkstempSuffix(name.substr(name.size() - 6));
}

bool isTemporaryOf(std::string_view name, std::string_view file)
{
    return name.size() == file.size() + 8 && name[0] == '.' &&
           name.substr(1, file.size()) == file && name[file.size() + 1] == '.' &&
           isMkstempSuffix(name.substr(file.size() + 2));
}

namespace
{

// The temporary of a whole write of p, filled, flushed to the disk and
// closed, each step after its test hook; its path in tmpl. The errno of a
// failure, which leaves no temporary behind.
int fillTemporary(const fs::path& p, const std::string& bytes, SmallFileSteps steps,
                  std::string& tmpl)
{
    tmpl = temporaryTemplate(p);
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return errno;
    ::fchmod(fd, 0600);
    int err = injected(steps.write, p);
    if (!err)
        err = writeAll(fd, bytes);
    if (!err)
        err = injected(steps.sync, p);
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err)
        err = injected(steps.place, p);
    if (err)
        ::unlink(tmpl.c_str());
    return err;
}

} // namespace

FileResult writeTemporary(const fs::path& p, const std::string& bytes, std::string& tmpl)
{
    // The temporary goes before the failure is described: the description
    // allocates, and may fail too.
    if (const int err = fillTemporary(
            p, bytes, {FaultPoint::Write, FaultPoint::Sync, FaultPoint::Written}, tmpl))
        return FileResult::failure(err, p);
    return FileResult::success();
}

int moveIntoPlace(const std::string& tmpl, const fs::path& p)
{
    if (const int err = injected(FaultPoint::Rename, p))
        return err;
    return ::rename(tmpl.c_str(), p.c_str()) == 0 ? 0 : errno;
}

int moveIntoEmptyPlace(const std::string& tmpl, const fs::path& p)
{
    if (const int err = injected(FaultPoint::Rename, p))
        return err;
    if (::renameat2(AT_FDCWD, tmpl.c_str(), AT_FDCWD, p.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP && err != EOPNOTSUPP)
        return err;
    // Never a link and an unlink: a kill between them leaves the new file
    // under both names, which no recovery can read as moved or not.
    struct stat st {
    };
    if (::lstat(p.c_str(), &st) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::rename(tmpl.c_str(), p.c_str()) == 0 ? 0 : errno;
}

int syncFolder(const fs::path& folder)
{
    if (const int err = injected(FaultPoint::SyncFolder, folder))
        return err;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    // A file system that cannot sync a folder keeps its names by its own rule.
    if (err == EINVAL)
        err = 0;
    ::close(fd);
    return err;
}

int removeName(const fs::path& p)
{
    if (const int err = injected(FaultPoint::Remove, p))
        return err;
    if (::unlink(p.c_str()) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

int putBack(const fs::path& kept, const fs::path& file)
{
    if (const int err = injected(FaultPoint::PutBack, file))
        return err;
    return ::rename(kept.c_str(), file.c_str()) == 0 ? 0 : errno;
}

int writeSmallFile(const fs::path& target, const std::string& bytes, SmallFileSteps steps)
{
    std::string tmpl;
    int err = fillTemporary(target, bytes, steps, tmpl);
    if (!err && ::rename(tmpl.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(tmpl.c_str());
    }
    return err;
}

int markUndo(const fs::path& mark)
{
    if (const int err = injected(FaultPoint::Mark, mark))
        return err;
    const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? 0 : errno;
    return ::close(fd) == 0 ? 0 : errno;
}

void markUndoSaying(const fs::path& mark, std::string_view word)
{
    if (injected(FaultPoint::Mark, mark))
        return;
    const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t n = ::write(fd, word.data(), word.size());
    ::close(fd);
}

FileResult writeFile(const fs::path& p, const std::string& bytes, bool mustBeNew)
{
    // What allocates comes before the temporary: a failed allocation leaves
    // none behind.
    const fs::path folder = p.parent_path();
    std::string tmpl;
    FileResult r = writeTemporary(p, bytes, tmpl);
    if (!r)
        return r;
    int err = mustBeNew ? moveIntoEmptyPlace(tmpl, p) : moveIntoPlace(tmpl, p);
    if (err) {
        ::unlink(tmpl.c_str());
        return FileResult::failure(err, p);
    }
    // Told done only once the new name is on the disk.
    if ((err = syncFolder(folder)) != 0) {
        r = FileResult::failure(err, folder);
        r.folder = true;
    }
    return r;
}

} // namespace wholewrite

std::function<int(FaultPoint, const fs::path&)>& injectedFault()
{
    static std::function<int(FaultPoint, const fs::path&)> hook;
    return hook;
}

int removeStaleTemporaries(const fs::path& folder)
{
    int removed = 0;
    for (const std::string& name : folderEntries(folder)) {
        if (!wholewrite::isTemporaryName(name))
            continue;
        const fs::path path = folder / name;
        struct stat st {
        };
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace platform
