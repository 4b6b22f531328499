#include "platform/core/files.h"

#include "platform/core/savetogether.h"
#include "platform/core/treefiles.h"
#include "platform/core/wholewrite.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

fs::path driveC()
{
    if (const char* d = std::getenv("RAKUMORE_DRIVE_C"); d && *d)
        return fs::path(d);
    if (const char* h = std::getenv("HOME"); h && *h)
        return fs::path(h);
    return fs::path("/");
}

fs::path mapPath(const std::string& windowsPath)
{
    std::string rest = windowsPath;
    if (rest.size() >= 2 && (rest[0] == 'c' || rest[0] == 'C') && rest[1] == ':')
        rest = rest.substr(2);
    fs::path out = driveC();
    std::string part;
    for (char c : rest) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                out /= part;
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        out /= part;
    return out;
}

bool folderExists(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool fileExists(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

FileResult createFolder(const fs::path& p)
{
    if (::mkdir(p.c_str(), 0700) != 0)
        return FileResult::failure(errno, p);
    // A file saved into the folder is only as durable as the folder's own
    // name in its parent.
    const fs::path parent = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (const int err = wholewrite::syncFolder(parent)) {
        FileResult r = FileResult::failure(err, parent);
        r.folder = true;
        return r;
    }
    return FileResult::success();
}

FileResult createNew(const fs::path& p)
{
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return FileResult::failure(errno, p);
    ::close(fd);
    return FileResult::success();
}

std::vector<std::string> folderEntries(const fs::path& folder, int* error)
{
    std::vector<std::string> names;
    if (error)
        *error = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        if (error)
            *error = errno;
        return names;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closed(dir, ::closedir);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            // A listing the disk broke off is no listing: what it left out
            // could be what matters.
            if (errno != 0) {
                if (error)
                    *error = errno;
                names.clear();
            }
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

namespace
{
// A read that failed with err, told as a read.
FileResult readFailure(int err, const fs::path& p)
{
    FileResult r = FileResult::failure(err, p);
    r.description = readErrorDescription(err);
    return r;
}
} // namespace

std::optional<std::string> readWhole(const fs::path& p, FileResult* result, std::uintmax_t maxBytes)
{
    auto failed = [&](int err) {
        if (result)
            *result = readFailure(err, p);
        return std::nullopt;
    };
    // Opened without waiting: a named pipe in a file's place would wait for
    // a writer for good. It is refused below, with anything else that is not
    // a plain file; a plain file reads the same either way. A link in the
    // file's place is not followed: read through, it would pass another
    // file's content, another employee's record perhaps, for this one's.
    // The folders on the way may be links; only the last name is held.
    if (const int err = injectedReadFault() ? injectedReadFault()(p) : 0)
        return failed(err);
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        failed(err);
        struct stat lst {
        };
        if (result && err == ELOOP && ::lstat(p.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode))
            result->description = linkDescription();
        // A missing file in a folder that is there reads better as such.
        if (result && err == ENOENT && folderExists(p.parent_path()))
            result->description = missingFileDescription();
        return std::nullopt;
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return failed(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            return failed(EISDIR);
        failed(EINVAL);
        if (result)
            result->description = notAFileDescription();
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return failed(EFBIG);
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            return failed(err);
        }
        if (n == 0)
            break;
        // A file that grew while it was read is held to the same bound.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return failed(EFBIG);
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (result)
        *result = FileResult::success();
    return out;
}

FileResult removeFile(const fs::path& p)
{
    return treefiles::remove(p);
}

namespace
{

FileResult wholeWrite(const fs::path& p, const std::string& bytes, bool mustBeNew)
{
    if (SaveTogether* save = SaveTogether::takingWrites())
        return save->write(p, bytes, mustBeNew);
    return treefiles::write(p, bytes, mustBeNew);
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

std::function<int(const fs::path&)>& injectedReadFault()
{
    static std::function<int(const fs::path&)> hook;
    return hook;
}

FileResult copyFile(const fs::path& from, const fs::path& to)
{
    // The source's failure is a read's and names the source; the target's
    // is a write's and names the target.
    FileResult r;
    auto bytes = readWhole(from, &r);
    if (!bytes)
        return r;
    return writeWhole(to, *bytes);
}

} // namespace platform
