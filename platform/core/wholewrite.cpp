// Whole writes: every file goes through a temporary file in its own folder,
// flushed to the disk before it takes the file's place, so that a failed or
// interrupted write leaves the old file, and a new file appears whole or not
// at all.

#include "platform/core/wholewrite.h"

#include "platform/core/saverecord.h"
#include "platform/core/savetogether.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

// The errno of a failed write; 0 when every byte went out.
int writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// ".NAME.XXXXXX": the temporary file a whole write goes through.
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

bool isTemporaryName(const std::string& name)
{
    // mkstemp's six characters are letters and digits.
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.')
        return false;
    for (std::size_t i = name.size() - 6; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Folders already rid of stale temporary files by this process; a write of
// this process never leaves one behind, so once per folder is enough.
std::set<std::string>& sweptFolders()
{
    static std::set<std::string> swept;
    return swept;
}

// The temporaries removed; none when a save of several files is under way
// on the folder's data tree, whose temporaries must stay.
std::optional<int> sweep(const fs::path& folder)
{
    const fs::path recordFolder = saverecord::recordFolderFor(folder / "x");
    const saverecord::TreeLock lock(recordFolder, saverecord::TreeLock::Mode::Exclusive);
    if (!lock.held())
        return std::nullopt;
    // A save cut short keeps its temporaries for the recovery.
    std::set<std::string> named;
    for (const fs::path& record : saverecord::recordsIn(recordFolder))
        if (auto r = saverecord::read(record))
            for (const saverecord::Entry& e : r->entries)
                named.insert(e.temporary.native());
    int removed = 0;
    for (const std::string& name : folderEntries(folder)) {
        if (!isTemporaryName(name))
            continue;
        const fs::path path = folder / name;
        if (named.count(path.native()))
            continue;
        struct stat st {
        };
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

void sweepOnce(const fs::path& folder)
{
    if (sweptFolders().count(folder.native()) == 0 && sweep(folder))
        sweptFolders().insert(folder.native());
}

} // namespace

namespace wholewrite
{

int injected(FaultPoint point, const fs::path& p)
{
    return injectedFault() ? injectedFault()(point, p) : 0;
}

FileResult writeTemporary(const fs::path& p, const std::string& bytes, std::string& tmpl)
{
    sweepOnce(p.parent_path());
    tmpl = temporaryTemplate(p);
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return FileResult::failure(errno, p);
    ::fchmod(fd, 0600);
    // The temporary goes before the failure is described: the description
    // allocates, and may fail too.
    int err = injected(FaultPoint::Write, p);
    if (!err)
        err = writeAll(fd, bytes);
    if (!err)
        err = injected(FaultPoint::Sync, p);
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err)
        err = injected(FaultPoint::Written, p);
    if (err) {
        ::unlink(tmpl.c_str());
        return FileResult::failure(err, p);
    }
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
    // File systems without the flag still offer a hard link, which also
    // fails on an existing name.
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP)
        return err;
    const int linked = ::link(tmpl.c_str(), p.c_str()) == 0 ? 0 : errno;
    ::unlink(tmpl.c_str());
    return linked;
}

} // namespace wholewrite

std::function<int(FaultPoint, const fs::path&)>& injectedFault()
{
    static std::function<int(FaultPoint, const fs::path&)> hook;
    return hook;
}

int removeStaleTemporaries(const fs::path& folder)
{
    return sweep(folder).value_or(0);
}

void forgetSweptFolders()
{
    sweptFolders().clear();
}

namespace
{

// A whole write of one file, or its part in the save of several files open
// now. A file that must be new moves into place only where no file stands:
// it appears whole or not at all, and an existing one is never replaced.
FileResult wholeWrite(const fs::path& p, const std::string& bytes, bool mustBeNew)
{
    if (SaveTogether* save = SaveTogether::takingWrites())
        return save->write(p, bytes, mustBeNew);
    std::string tmpl;
    FileResult r = wholewrite::writeTemporary(p, bytes, tmpl);
    if (!r)
        return r;
    const int err =
        mustBeNew ? wholewrite::moveIntoEmptyPlace(tmpl, p) : wholewrite::moveIntoPlace(tmpl, p);
    if (err) {
        ::unlink(tmpl.c_str());
        return FileResult::failure(err, p);
    }
    return r;
}

} // namespace

FileResult writeWhole(const fs::path& p, const std::string& bytes)
{
    return wholeWrite(p, bytes, false);
}

FileResult createWhole(const fs::path& p, const std::string& bytes)
{
    return wholeWrite(p, bytes, true);
}

} // namespace platform
