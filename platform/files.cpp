#include "platform/files.h"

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
        return FileResult::failure(errno);
    return FileResult::success();
}

FileResult createNew(const fs::path& p)
{
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return FileResult::failure(errno);
    ::close(fd);
    return FileResult::success();
}

std::vector<std::string> folderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    const std::unique_ptr<DIR, int (*)(DIR*)> closed(dir, ::closedir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

std::optional<std::string> readWhole(const fs::path& p, FileResult* result, std::uintmax_t maxBytes)
{
    // Opened without waiting: a named pipe in a file's place would wait for
    // a writer for good. It is refused below, with anything else that is not
    // a plain file; a plain file reads the same either way.
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (result) {
            *result = FileResult::failure(errno);
            // A missing file in a folder that is there reads better as such.
            if (result->error == ENOENT && folderExists(p.parent_path()))
                result->description = missingFileDescription();
        }
        return std::nullopt;
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        if (result)
            *result = FileResult::failure(err);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (result) {
            const bool folder = S_ISDIR(st.st_mode);
            *result = FileResult::failure(folder ? EISDIR : EINVAL);
            if (!folder)
                result->description = notAFileDescription();
        }
        return std::nullopt;
    }
    auto tooLarge = [&] {
        ::close(fd);
        if (result) {
            *result = FileResult::failure(EFBIG);
            result->description = tooLargeDescription();
        }
        return std::nullopt;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return tooLarge();
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            if (result)
                *result = FileResult::failure(err);
            return std::nullopt;
        }
        if (n == 0)
            break;
        // A file that grew while it was read is held to the same bound.
        if (out.size() + static_cast<size_t>(n) > maxBytes)
            return tooLarge();
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (result)
        *result = FileResult::success();
    return out;
}

FileResult removeFile(const fs::path& p)
{
    if (::unlink(p.c_str()) != 0)
        return FileResult::failure(errno);
    return FileResult::success();
}

FileResult copyFile(const fs::path& from, const fs::path& to)
{
    FileResult r;
    auto bytes = readWhole(from, &r);
    if (!bytes)
        return r;
    return writeWhole(to, *bytes);
}

} // namespace platform
