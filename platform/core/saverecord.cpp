#include "platform/core/saverecord.h"

#include "platform/core/wholewrite.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::saverecord
{

namespace
{

// A hidden name that no listing of the data tree takes for a record file,
// and that no sweep takes for a temporary (its seventh character from the
// end is never a dot). The time comes first, so that names sort oldest
// first.
const std::string kRecordPrefix = ".rakumore-save-";
const std::string kHeading = "rakumore save of several files 1";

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

std::string newRecordName()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%020lld",
                  static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    return kRecordPrefix + stamp + "-" + std::to_string(::getpid());
}

template <class Number> bool parseNumber(const std::string& s, Number& out)
{
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

} // namespace

std::uint64_t contentHash(const std::string& bytes)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

fs::path backupOf(const fs::path& p, const std::string& tag)
{
    std::string name = p.filename().native();
    name.append(".kept-");
    name.append(tag);
    return p.parent_path() / name;
}

fs::path recordFolderFor(const fs::path& p)
{
    const fs::path root = mapPath("c:\\年末調整").lexically_normal();
    const fs::path rel = p.lexically_normal().lexically_relative(root);
    if (!rel.empty() && rel != "." && *rel.begin() != "..")
        return root;
    return p.parent_path();
}

bool isRecordName(const std::string& name)
{
    if (name.rfind(kRecordPrefix, 0) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kRecordPrefix.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

std::vector<fs::path> recordsIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const std::string& name : folderEntries(folder))
        if (isRecordName(name))
            names.push_back(name);
    std::sort(names.begin(), names.end());
    std::vector<fs::path> out;
    for (const std::string& name : names)
        out.push_back(folder / name);
    return out;
}

std::string serialize(const Record& r)
{
    std::string out =
        kHeading + "\n" + "tag " + r.tag + "\n" + std::to_string(r.entries.size()) + "\n";
    for (const Entry& e : r.entries) {
        out += e.path.native() + "\n" + e.temporary.native() + "\n" + (e.existed ? "1" : "0") +
               "\n" + std::to_string(e.size) + "\n" + std::to_string(e.hash) + "\n";
    }
    out += "end\n";
    return out;
}

std::optional<Record> parse(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    auto next = [&] { return static_cast<bool>(std::getline(in, line)); };
    Record r;
    if (!next() || line != kHeading || !next() || line.rfind("tag ", 0) != 0)
        return std::nullopt;
    r.tag = line.substr(4);
    std::size_t count = 0;
    if (r.tag.empty() || !next() || !parseNumber(line, count) || count > 10000)
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        Entry e;
        if (!next() || line.empty())
            return std::nullopt;
        e.path = line;
        if (!next() || line.empty())
            return std::nullopt;
        e.temporary = line;
        if (!next() || (line != "0" && line != "1"))
            return std::nullopt;
        e.existed = line == "1";
        if (!next() || !parseNumber(line, e.size) || !next() || !parseNumber(line, e.hash))
            return std::nullopt;
        r.entries.push_back(std::move(e));
    }
    if (!next() || line != "end")
        return std::nullopt;
    return r;
}

std::optional<Record> read(const fs::path& record)
{
    auto text = readWhole(record, nullptr, 16u << 20);
    if (!text)
        return std::nullopt;
    return parse(*text);
}

int write(const fs::path& folder, const std::string& bytes, fs::path& written)
{
    const fs::path record = folder / newRecordName();
    std::string tmpl = record.native() + ".XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return errno;
    ::fchmod(fd, 0600);
    int err = wholewrite::injected(FaultPoint::RecordWrite, record);
    if (!err)
        err = writeAll(fd, bytes);
    if (!err)
        err = wholewrite::injected(FaultPoint::RecordSync, record);
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err)
        err = wholewrite::injected(FaultPoint::RecordPlace, record);
    if (!err && ::rename(tmpl.c_str(), record.c_str()) != 0)
        err = errno;
    if (err) {
        ::unlink(tmpl.c_str());
        return err;
    }
    if ((err = syncFolder(folder)) != 0) {
        // Nothing has moved yet: the save fails whole, and its record goes.
        ::unlink(record.c_str());
        return err;
    }
    written = record;
    return 0;
}

int syncFolder(const fs::path& folder)
{
    if (const int err = wholewrite::injected(FaultPoint::SyncFolder, folder))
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

int keep(const fs::path& p, const fs::path& backup)
{
    if (const int err = wholewrite::injected(FaultPoint::Keep, p))
        return err;
    return ::link(p.c_str(), backup.c_str()) == 0 ? 0 : errno;
}

int removeName(const fs::path& p)
{
    if (const int err = wholewrite::injected(FaultPoint::Remove, p))
        return err;
    if (::unlink(p.c_str()) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

TreeLock::TreeLock(const fs::path& folder, Mode mode)
{
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    int r;
    do {
        r = ::flock(fd_, mode == Mode::Shared ? LOCK_SH : LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    held_ = r == 0;
}

TreeLock::~TreeLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace platform::saverecord
