#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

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

FileResult FileResult::failure(int err)
{
    FileResult r;
    r.ok = false;
    r.error = err;
    r.description = errorDescription(err);
    return r;
}

std::string errorDescription(int err)
{
    switch (err) {
    case ENOENT:
        return "パスが見つかりません。";
    case EEXIST:
        return "既に同じ名前のファイルがあります。";
    case EACCES:
    case EPERM:
        return "書き込みできません。アクセスが拒否されました。";
    case ENOSPC:
        return "ディスクの空き容量が不足しています。";
    case EROFS:
        return "書き込み禁止のドライブです。";
    case ENOTDIR:
        return "パス名が無効です。";
    case EISDIR:
        return "同じ名前のフォルダーがあります。";
    case EIO:
        return "デバイスの入出力エラーです。";
    case ENAMETOOLONG:
        return "ファイル名が長すぎます。";
    case ENOTEMPTY:
        return "フォルダーが空ではありません。";
    default:
        return "ファイル操作に失敗しました。(エラー番号 " + std::to_string(err) + ")";
    }
}

std::string missingFileDescription()
{
    return "ファイルが見つかりません。";
}

std::string notAFileDescription()
{
    return "ファイルではありません（名前付きパイプなど）。";
}

namespace
{
// Why a file operation failed, for a cause the system names by errno; read
// and write alike, so a refusal is not told as one to write.
std::string causeOf(const std::error_code& ec)
{
    if (ec.category() != std::generic_category() && ec.category() != std::system_category())
        return {};
    if (ec.value() == EACCES || ec.value() == EPERM)
        return "アクセスが拒否されました。";
    return errorDescription(ec.value());
}

// The program's own messages are Japanese; the libraries' are ASCII.
bool inOwnWords(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return (c & 0x80) != 0; });
}
} // namespace

std::string failureDescription(const std::exception& e)
{
    const std::string raw = e.what();
    const std::string after = raw.empty() ? std::string() : "\n(" + raw + ")";
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return "メモリが足りません。";
    if (const auto* f = dynamic_cast<const fs::filesystem_error*>(&e)) {
        std::string files;
        for (const fs::path* p : {&f->path1(), &f->path2()}) {
            if (p->empty())
                continue;
            files += (files.empty() ? "「" : "と「") + p->string() + "」";
        }
        return "ファイル" + files + "を扱えませんでした。" + causeOf(f->code()) + after;
    }
    if (const auto* s = dynamic_cast<const std::system_error*>(&e))
        return "システムの操作に失敗しました。" + causeOf(s->code()) + after;
    if (raw.empty())
        return "原因の分からないエラーです。";
    if (inOwnWords(raw))
        return raw;
    return "プログラムの内部エラーです。" + after;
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
} // namespace

namespace
{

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

// The old file's second name while a save of several files runs. It is no
// temporary's name: where putting the old file back fails, the warning sends
// the operator to it, and the sweep of stale temporaries must leave it.
std::string keptTemplate(const fs::path& p)
{
    std::string name;
    name.reserve(p.filename().native().size() + 12);
    name.append(p.filename().native());
    name.append(".kept-XXXXXX");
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

void sweepOnce(const fs::path& folder)
{
    if (sweptFolders().insert(folder.native()).second)
        removeStaleTemporaries(folder);
}

// The errno a test injects at this step of a write of p; 0 when none.
int injected(FaultPoint point, const fs::path& p)
{
    return injectedFault() ? injectedFault()(point, p) : 0;
}

// The temporary file of a whole write, filled, flushed to the disk and
// closed; its path in tmpl. The caller moves it into place.
FileResult writeTemporary(const fs::path& p, const std::string& bytes, std::string& tmpl)
{
    sweepOnce(p.parent_path());
    tmpl = temporaryTemplate(p);
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return FileResult::failure(errno);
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
    if (err) {
        ::unlink(tmpl.c_str());
        return FileResult::failure(err);
    }
    if (interruption())
        interruption()(WriteStep::Written);
    return FileResult::success();
}

// Moves the temporary file into the place of p.
int moveIntoPlace(const std::string& tmpl, const fs::path& p)
{
    if (const int err = injected(FaultPoint::Rename, p))
        return err;
    return ::rename(tmpl.c_str(), p.c_str()) == 0 ? 0 : errno;
}

// Moves the temporary file into the place of p only where no file stands;
// EEXIST where one does.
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

// The save of several files open in this thread, innermost first.
thread_local SaveTogether* openSave = nullptr;

} // namespace

std::function<void(WriteStep)>& interruption()
{
    static std::function<void(WriteStep)> hook;
    return hook;
}

std::function<int(FaultPoint, const fs::path&)>& injectedFault()
{
    static std::function<int(FaultPoint, const fs::path&)> hook;
    return hook;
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

int removeStaleTemporaries(const fs::path& folder)
{
    int removed = 0;
    for (const std::string& name : folderEntries(folder)) {
        if (!isTemporaryName(name))
            continue;
        const fs::path path = folder / name;
        struct stat st {
        };
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

void forgetSweptFolders()
{
    sweptFolders().clear();
}

FileResult writeWhole(const fs::path& p, const std::string& bytes)
{
    if (openSave && openSave->open())
        return openSave->write(p, bytes);
    std::string tmpl;
    FileResult r = writeTemporary(p, bytes, tmpl);
    if (!r)
        return r;
    if (const int err = moveIntoPlace(tmpl, p)) {
        ::unlink(tmpl.c_str());
        return FileResult::failure(err);
    }
    return r;
}

SaveTogether::SaveTogether(fs::path closing) : closing_(std::move(closing)), outer_(openSave)
{
    openSave = this;
}

SaveTogether::~SaveTogether()
{
    openSave = outer_;
    if (!done_)
        discard();
}

void SaveTogether::discard()
{
    for (const Prepared& f : prepared_)
        if (!f.moved)
            ::unlink(f.temporary.c_str());
    done_ = true;
}

FileResult SaveTogether::write(const fs::path& p, const std::string& bytes, bool mustBeNew)
{
    struct stat st {
    };
    if (mustBeNew && ::lstat(p.c_str(), &st) == 0)
        return FileResult::failure(EEXIST);
    // Everything that allocates comes first: a failed allocation leaves no
    // temporary file behind, and none comes while files are being replaced.
    prepared_.reserve(prepared_.size() + 1);
    Prepared file{p, {}, keptTemplate(p), mustBeNew, false, false, false};
    FileResult r = writeTemporary(p, bytes, file.temporary);
    if (!r) {
        discard();
        return failed(r, p);
    }
    prepared_.push_back(std::move(file));
    if (p != closing_)
        return r;
    return replaceAll();
}

FileResult SaveTogether::replaceAll()
{
    done_ = true;
    // Each old file keeps a second name (its backup) until every new one
    // stands, so that a failure can put it back by a rename.
    int err = 0;
    std::size_t failing = 0;
    for (; failing < prepared_.size(); ++failing) {
        Prepared& f = prepared_[failing];
        struct stat st {
        };
        f.existed = !f.mustBeNew && ::lstat(f.path.c_str(), &st) == 0;
        bool linked = false;
        if (f.existed) {
            const int fd = ::mkstemp(f.backup.data());
            if (fd < 0) {
                err = errno;
            } else {
                ::close(fd);
                ::unlink(f.backup.c_str());
                linked = ::link(f.path.c_str(), f.backup.c_str()) == 0;
                if (!linked)
                    err = errno;
            }
        }
        if (!err)
            err = f.mustBeNew ? moveIntoEmptyPlace(f.temporary, f.path)
                              : moveIntoPlace(f.temporary, f.path);
        if (err) {
            if (linked)
                ::unlink(f.backup.c_str());
            break;
        }
        f.moved = true;
    }
    if (!err) {
        for (const Prepared& f : prepared_)
            if (f.existed)
                ::unlink(f.backup.c_str());
        replaced_ = true;
        return FileResult::success();
    }
    // Put back, the last replaced first; what was not moved goes.
    for (auto f = prepared_.rbegin(); f != prepared_.rend(); ++f) {
        if (!f->moved) {
            ::unlink(f->temporary.c_str());
            continue;
        }
        int back = injected(FaultPoint::PutBack, f->path);
        if (!back && f->existed && ::rename(f->backup.c_str(), f->path.c_str()) != 0)
            back = errno;
        if (!back && !f->existed && ::unlink(f->path.c_str()) != 0)
            back = errno;
        f->restored = back == 0;
    }
    return failed(FileResult::failure(err), prepared_[failing].path);
}

FileResult SaveTogether::failed(const FileResult& cause, const fs::path& where)
{
    // Every file of the save in the order of its writes: those prepared,
    // the one whose write failed, the closing one.
    std::vector<Prepared> files = prepared_;
    for (const fs::path* p : {&where, &std::as_const(closing_)})
        if (std::none_of(files.begin(), files.end(),
                         [&](const Prepared& f) { return f.path == *p; }))
            files.push_back(Prepared{*p, {}, {}, false, false, false, false});

    auto quoted = [](const fs::path& p) { return "「" + p.filename().string() + "」"; };
    FileResult r = cause;
    r.namesItsFiles = true;
    r.file = where;
    r.description += "\n" + where.filename().string() + "\n";
    const bool allBack = std::none_of(files.begin(), files.end(),
                                      [](const Prepared& f) { return f.moved && !f.restored; });
    if (allBack) {
        std::string names;
        for (const Prepared& f : files)
            names += (names.empty() ? "" : "と") + quoted(f.path);
        r.description += "何も保存していません。" + names + "は元のままです。";
        return r;
    }
    r.description += "保存は途中で止まり、元に戻せなかったファイルがあります。";
    for (const Prepared& f : files) {
        r.description += "\n" + quoted(f.path);
        if (!f.moved || f.restored)
            r.description += "は元のままです。";
        else if (!f.existed)
            r.description += "は新しい内容です（前はありませんでした）。";
        else
            r.description += "は新しい内容です。元の内容は" + quoted(f.backup) + "にあります。";
    }
    return r;
}

FileResult createWhole(const fs::path& p, const std::string& bytes)
{
    if (openSave && openSave->open())
        return openSave->write(p, bytes, true);
    std::string tmpl;
    FileResult r = writeTemporary(p, bytes, tmpl);
    if (!r)
        return r;
    // Moved into place only where no file stands: the file appears whole or
    // not at all, and an existing one is never replaced.
    if (::renameat2(AT_FDCWD, tmpl.c_str(), AT_FDCWD, p.c_str(), RENAME_NOREPLACE) != 0) {
        int err = errno;
        // File systems without the flag still offer a hard link, which also
        // fails on an existing name.
        if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
            err = ::link(tmpl.c_str(), p.c_str()) == 0 ? 0 : errno;
            ::unlink(tmpl.c_str());
            return err ? FileResult::failure(err) : FileResult::success();
        }
        ::unlink(tmpl.c_str());
        return FileResult::failure(err);
    }
    return FileResult::success();
}

std::string tooLargeDescription()
{
    return "ファイルが大きすぎます。";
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
