#include "platform/savetogether.h"

#include "platform/wholewrite.h"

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
    if (mustBeNew && ::lstat(p.c_str(), &st) == 0)
        return FileResult::failure(EEXIST);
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
    // Every file of the save in the order of its writes: those prepared,
    // the one whose write failed, the committing one.
    std::vector<Prepared> files = prepared_;
    for (const fs::path* p : {&where, &std::as_const(committing_)})
        if (std::none_of(files.begin(), files.end(),
                         [&](const Prepared& f) { return f.path == *p; }))
            files.push_back(Prepared{*p, {}, {}, false, false, false, false});

    auto quoted = [](const fs::path& p) { return "「" + p.filename().string() + "」"; };
    FileResult r = cause;
    r.namesItsFiles = true;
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

} // namespace platform
