#include "platform/core/savetogether.h"

#include "platform/core/wholewrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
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

SaveTogether::SaveTogether(fs::path committing)
    : committing_(std::move(committing)), outer_(openSave)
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
    Prepared file{p, {}, wholewrite::keptTemplate(p), mustBeNew, false, false, false};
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
        if (f.existed && S_ISDIR(st.st_mode)) {
            err = EISDIR;
        } else if (f.existed) {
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
            err = f.mustBeNew ? wholewrite::moveIntoEmptyPlace(f.temporary, f.path)
                              : wholewrite::moveIntoPlace(f.temporary, f.path);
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
        committed_ = true;
        return FileResult::success();
    }
    // Put back, the last replaced first; what was not moved goes.
    for (auto f = prepared_.rbegin(); f != prepared_.rend(); ++f) {
        if (!f->moved) {
            ::unlink(f->temporary.c_str());
            continue;
        }
        int back = wholewrite::injected(FaultPoint::PutBack, f->path);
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
