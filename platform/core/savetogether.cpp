#include "platform/core/savetogether.h"

#include "platform/core/saverecord.h"
#include "platform/core/wholewrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform
{

namespace
{
// The save of several files open in this thread, innermost first.
thread_local SaveTogether* openSave = nullptr;
} // namespace

// The lock is held while the save is open: no recovery or sweep of another
// running copy takes the temporaries or the record of this one. Taken
// before the save is open, so that a failed allocation leaves none open.
SaveTogether::SaveTogether(fs::path committing)
    : committing_(std::move(committing)),
      lock_(std::make_unique<saverecord::TreeLock>(saverecord::recordFolderFor(committing_),
                                                   saverecord::TreeLock::Mode::Shared)),
      outer_(openSave)
{
    openSave = this;
}

SaveTogether::~SaveTogether()
{
    openSave = outer_;
    if (!done_)
        discard();
}

SaveTogether* SaveTogether::takingWrites()
{
    return openSave && !openSave->done_ ? openSave : nullptr;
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
    const bool stands = ::lstat(p.c_str(), &st) == 0;
    if (mustBeNew && stands)
        return FileResult::failure(EEXIST, p);
    // A folder cannot be replaced by a file, nor kept under a second name
    // by a hard link: told as a single write tells it, before anything is
    // written.
    if (stands && S_ISDIR(st.st_mode)) {
        discard();
        return failed(FileResult::failure(EISDIR), p);
    }
    // Everything that allocates comes first: a failed allocation leaves no
    // temporary file behind, and none comes while files are being replaced.
    prepared_.reserve(prepared_.size() + 1);
    Prepared file{p,         {},    {},    bytes.size(), saverecord::contentHash(bytes),
                  mustBeNew, false, false, false};
    FileResult r = wholewrite::writeTemporary(p, bytes, file.temporary);
    if (!r) {
        discard();
        return failed(r, p);
    }
    prepared_.push_back(std::move(file));
    if (p != committing_)
        return r;
    return replaceAll();
}

namespace
{

// Six letters and digits for the second names of one save's old files,
// chosen so that none of them stands yet.
std::string freeTag(const std::vector<fs::path>& paths)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t seed = static_cast<std::uint64_t>(now.tv_nsec) ^
                         (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
                         (static_cast<std::uint64_t>(::getpid()) << 40);
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        std::string tag;
        std::uint64_t v = seed >> 16;
        for (int i = 0; i < 6; ++i, v /= 62)
            tag.push_back(digits[v % 62]);
        const bool free = std::none_of(paths.begin(), paths.end(), [&](const fs::path& p) {
            struct stat st {
            };
            return ::lstat(saverecord::backupOf(p, tag).c_str(), &st) == 0;
        });
        if (free)
            return tag;
    }
    return {};
}

} // namespace

FileResult SaveTogether::replaceAll()
{
    // What allocates comes before the first move: the folders, the second
    // names and the record. Until the record stands, a failed allocation
    // leaves the save open, and closing it removes its temporaries.
    std::vector<fs::path> folders;
    std::vector<fs::path> paths;
    saverecord::Record record;
    for (Prepared& f : prepared_) {
        struct stat st {
        };
        f.existed = !f.mustBeNew && ::lstat(f.path.c_str(), &st) == 0;
        if (f.existed && S_ISDIR(st.st_mode)) {
            discard();
            return failed(FileResult::failure(EISDIR), f.path);
        }
        const fs::path folder = f.path.parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
        paths.push_back(f.path);
        record.entries.push_back({f.path, f.temporary, f.existed, f.size, f.hash});
    }
    record.tag = freeTag(paths);
    if (record.tag.empty()) {
        discard();
        return failed(FileResult::failure(EEXIST), committing_);
    }
    for (Prepared& f : prepared_)
        f.backup = saverecord::backupOf(f.path, record.tag);
    const fs::path recordFolder = saverecord::recordFolderFor(committing_);
    const std::string recordText = saverecord::serialize(record);

    // The temporaries' names are on the disk before the record that names
    // them, and the record before the first move.
    fs::path recordPath;
    int err = 0;
    fs::path failing = committing_;
    for (const fs::path& folder : folders)
        if ((err = saverecord::syncFolder(folder)) != 0) {
            failing = folder;
            break;
        }
    if (!err && (err = saverecord::write(recordFolder, recordText, recordPath)) != 0)
        failing = recordFolder;
    if (err) {
        discard();
        return failed(FileResult::failure(err), failing);
    }
    done_ = true;

    // Each old file keeps a second name (its backup) until every new one
    // stands, so that a failure can put it back by a rename.
    std::size_t at = 0;
    for (; at < prepared_.size(); ++at) {
        Prepared& f = prepared_[at];
        if (f.existed && (err = saverecord::keep(f.path, f.backup)) != 0)
            break;
        err = f.mustBeNew ? wholewrite::moveIntoEmptyPlace(f.temporary, f.path)
                          : wholewrite::moveIntoPlace(f.temporary, f.path);
        if (err)
            break;
        f.moved = true;
    }
    if (!err)
        for (const fs::path& folder : folders)
            if ((err = saverecord::syncFolder(folder)) != 0)
                break;
    if (!err) {
        committed_ = true;
        // The second names go while the record still names them, and the
        // record last. One that does not go leaves the record, and the
        // next start's recovery removes it.
        bool clean = true;
        for (const Prepared& f : prepared_)
            if (f.existed && saverecord::removeName(f.backup) != 0)
                clean = false;
        for (const fs::path& folder : folders)
            if (clean && saverecord::syncFolder(folder) != 0)
                clean = false;
        if (clean && saverecord::removeName(recordPath) == 0)
            saverecord::syncFolder(recordFolder);
        return FileResult::success();
    }
    const fs::path failedPath = at < prepared_.size() ? prepared_[at].path : committing_;

    // Put back, the last replaced first; what was not moved goes.
    bool allBack = true;
    for (auto f = prepared_.rbegin(); f != prepared_.rend(); ++f) {
        if (!f->moved) {
            ::unlink(f->temporary.c_str());
            if (f->existed)
                saverecord::removeName(f->backup);
            continue;
        }
        int back = wholewrite::injected(FaultPoint::PutBack, f->path);
        if (!back && f->existed && ::rename(f->backup.c_str(), f->path.c_str()) != 0)
            back = errno;
        if (!back && !f->existed && ::unlink(f->path.c_str()) != 0)
            back = errno;
        f->restored = back == 0;
        allBack = allBack && f->restored;
    }
    // What could not be put back stays named by the record: the next start
    // puts it back.
    if (allBack) {
        for (const fs::path& folder : folders)
            saverecord::syncFolder(folder);
        if (saverecord::removeName(recordPath) == 0)
            saverecord::syncFolder(recordFolder);
    }
    return failed(FileResult::failure(err), failedPath);
}

FileResult SaveTogether::failed(const FileResult& cause, const fs::path& where)
{
    FileResult r = FileResult::failure(cause.error, where);
    r.description = cause.description;
    // Every file of the save in the order of its writes: those prepared,
    // the one whose write failed, the committing one.
    for (const Prepared& f : prepared_) {
        SavedFile saved{f.path, SavedFile::Holds::Old, {}};
        if (f.moved && !f.restored) {
            saved.holds =
                f.existed ? SavedFile::Holds::NewOldKept : SavedFile::Holds::NewWhereNoneWas;
            if (f.existed)
                saved.kept = f.backup;
        }
        r.together.push_back(std::move(saved));
    }
    for (const fs::path* p : {&where, &std::as_const(committing_)})
        if (std::none_of(r.together.begin(), r.together.end(),
                         [&](const SavedFile& f) { return f.path == *p; }))
            r.together.push_back(SavedFile{*p, SavedFile::Holds::Old, {}});
    return r;
}

} // namespace platform
