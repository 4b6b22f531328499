#include "platform/core/savetogether.h"

#include "platform/core/host.h"
#include "platform/core/treefiles.h"
#include "platform/core/wholewrite.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform
{

namespace
{

// The save of several files opened last in this thread.
thread_local SaveTogether* openSave = nullptr;

bool standsAt(const fs::path& p)
{
    struct stat st {
    };
    return ::lstat(p.c_str(), &st) == 0;
}

// Six letters and digits for the kept names of one save's old files,
// chosen so that none of them stands yet.
std::string freeTag(const std::vector<fs::path>& kept)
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
        const bool free = std::none_of(kept.begin(), kept.end(), [&](const fs::path& file) {
            struct stat st {
            };
            const fs::path name =
                file.parent_path() / saverecord::keptName(file.filename().native(), tag);
            return ::lstat(name.c_str(), &st) == 0;
        });
        if (free)
            return tag;
    }
    return {};
}

// The old file keeps its kept name until every new one stands: a hard link
// where the file system makes one, else the old file itself renamed (FAT,
// some shares), which leaves no file under its own name until the new one
// moves in.
int keep(const fs::path& file, const fs::path& kept)
{
    if (const int err = wholewrite::injected(FaultPoint::Keep, file))
        return err;
    if (::link(file.c_str(), kept.c_str()) == 0)
        return 0;
    const int err = errno;
    if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS && err != EMLINK)
        return err;
    return ::rename(file.c_str(), kept.c_str()) == 0 ? 0 : errno;
}

} // namespace

SaveTogether::SaveTogether(SaveTree tree, std::string what, fs::path wholeWith, std::string again)
    : tree_(std::move(tree)), what_(std::move(what)), again_(std::move(again)),
      wholeWith_(std::move(wholeWith)), previous_(openSave), outer_(nullptr)
{
    if (SaveTogether* open = takingWrites(); open && open->tree_.root == tree_.root)
        outer_ = open;
    openSave = this;
}

SaveTogether::~SaveTogether()
{
    openSave = previous_;
    if (!outer_ && state_ == State::Open)
        discard();
}

SaveTogether& SaveTogether::outermost()
{
    return outer_ ? *outer_ : *this;
}

const SaveTogether& SaveTogether::outermost() const
{
    return outer_ ? *outer_ : *this;
}

bool SaveTogether::failed() const
{
    return outermost().state_ == State::Failed;
}

SaveTogether* SaveTogether::takingWrites()
{
    if (!openSave)
        return nullptr;
    SaveTogether& save = openSave->outermost();
    return save.state_ == State::Committed ? nullptr : &save;
}

void SaveTogether::discard()
{
    for (const Prepared& f : prepared_)
        ::unlink(f.temporary.c_str());
    prepared_.clear();
    lock_.reset();
    standing_.clear();
}

FileResult SaveTogether::fail(const FileResult& cause, const fs::path& where,
                              std::vector<SavedFile> files)
{
    FileResult r = FileResult::failure(cause.error, where);
    r.description = cause.description;
    r.folder = cause.folder;
    // Every file of the save in the order of its writes: those prepared,
    // the one whose write failed, the one that commits.
    if (files.empty())
        for (const Prepared& f : prepared_)
            files.push_back({f.path, SavedFile::Holds::Old, {}});
    r.together = std::move(files);
    for (const fs::path* p : {&where, &std::as_const(wholeWith_)})
        if (!p->empty() && !(r.folder && p == &where) && tree_.placeOf(*p) &&
            std::none_of(r.together.begin(), r.together.end(),
                         [&](const SavedFile& f) { return f.path == *p; }))
            r.together.push_back(SavedFile{*p, SavedFile::Holds::Old, {}});
    discard();
    state_ = State::Failed;
    failure_ = r;
    return r;
}

FileResult SaveTogether::write(const fs::path& p, const std::string& bytes, bool mustBeNew)
{
    if (outer_)
        return outer_->write(p, bytes, mustBeNew);
    if (state_ == State::Failed)
        return failure_;
    const auto place = tree_.placeOf(p);
    if (!place || state_ == State::Committed)
        return treefiles::write(p, bytes, mustBeNew);
    if (!lock_) {
        auto lock = std::make_unique<TreeLock>(tree_.root);
        if (!lock->held())
            return fail(treefiles::lockFailure(lock->error(), p, treefiles::kNotSaved), p);
        lock_ = std::move(lock);
        standing_ = recovery::standingRecords(tree_);
    }
    if (auto refused = recovery::settleRecordsNaming(tree_, standing_, p))
        return fail(*refused, p);
    struct stat st {
    };
    const bool stands = ::lstat(p.c_str(), &st) == 0;
    if (mustBeNew && stands) {
        // The save stays open for what the caller does next; a box it shows
        // meanwhile holds no lock while nothing is prepared.
        if (prepared_.empty()) {
            lock_.reset();
            standing_.clear();
        }
        return FileResult::failure(EEXIST, p);
    }
    // A folder cannot be replaced by a file, nor kept under a kept name:
    // told as a single write tells it, before anything is written.
    if (stands && S_ISDIR(st.st_mode))
        return fail(FileResult::failure(EISDIR, p), p);
    // Everything that allocates comes first: a failed allocation leaves no
    // temporary file behind, and none comes while files are being replaced.
    prepared_.reserve(prepared_.size() + 1);
    Prepared file{p, {}, place->folder, place->file, mustBeNew};
    FileResult r = wholewrite::writeTemporary(p, bytes, file.temporary);
    if (!r)
        return fail(r, p);
    const auto same = std::find_if(prepared_.begin(), prepared_.end(),
                                   [&](const Prepared& f) { return f.path == p; });
    if (same != prepared_.end()) {
        ::unlink(same->temporary.c_str());
        *same = std::move(file);
    } else {
        prepared_.push_back(std::move(file));
    }
    return r;
}

FileResult SaveTogether::commit()
{
    if (outer_)
        return outer_->state_ == State::Failed ? outer_->failure_ : FileResult::success();
    if (state_ == State::Failed)
        return failure_;
    if (state_ == State::Committed)
        return FileResult::success();
    if (!wholeWith_.empty() &&
        std::none_of(prepared_.begin(), prepared_.end(),
                     [&](const Prepared& f) { return f.path == wholeWith_; })) {
        discard();
        return FileResult::success();
    }
    FileResult r = prepared_.empty()       ? FileResult::success()
                   : prepared_.size() == 1 ? replaceOne()
                                           : replaceAll();
    if (r)
        state_ = State::Committed;
    lock_.reset();
    standing_.clear();
    return r;
}

struct SaveTogether::Plan {
    saverecord::Record record;
    fs::path recordPath, mark;
    std::string recordBytes;
    std::vector<fs::path> temporaries;
    std::vector<fs::path> kept;    // each file's kept name (of a file that stood)
    std::vector<fs::path> folders; // each folder once
    std::vector<char> moved, keptMade, restored;
    // Where it failed: a file's move, else a folder's sync.
    std::size_t failedFile = 0, failedFolder = 0;
    bool folderFailed = false;
};

FileResult SaveTogether::replaceAll()
{
    // What stands now decides each file's part.
    Plan plan;
    plan.record.what = what_;
    plan.record.again = again_;
    std::vector<fs::path> standing;
    for (const Prepared& f : prepared_) {
        struct stat st {
        };
        const bool stands = ::lstat(f.path.c_str(), &st) == 0;
        if (stands && (f.mustBeNew || S_ISDIR(st.st_mode)))
            return fail(FileResult::failure(f.mustBeNew ? EEXIST : EISDIR, f.path), f.path);
        if (stands)
            standing.push_back(f.path);
        plan.temporaries.emplace_back(f.temporary);
        plan.record.entries.push_back(
            {f.folder, f.file, plan.temporaries.back().filename().native(), stands});
        const fs::path folder = f.path.parent_path();
        if (std::find(plan.folders.begin(), plan.folders.end(), folder) == plan.folders.end())
            plan.folders.push_back(folder);
    }
    plan.record.tag = freeTag(standing);
    if (plan.record.tag.empty())
        return fail(FileResult::failure(EEXIST, prepared_.back().path), prepared_.back().path);
    for (const saverecord::Entry& e : plan.record.entries)
        plan.kept.push_back(saverecord::keptOf(tree_, e, plan.record.tag));
    const std::string name = saverecord::newRecordName();
    plan.recordPath = tree_.root / name;
    plan.mark = tree_.root / saverecord::undoMarkOf(name);
    plan.recordBytes = saverecord::serialize(plan.record);
    plan.moved.assign(prepared_.size(), 0);
    plan.keptMade.assign(prepared_.size(), 0);
    plan.restored.assign(prepared_.size(), 0);

    // The temporaries' names are on the disk before the record that names
    // them, and the record before the first move.
    for (const fs::path& folder : plan.folders)
        if (const int err = wholewrite::syncFolder(folder)) {
            FileResult cause = FileResult::failure(err, folder);
            cause.folder = true;
            return fail(cause, folder);
        }
    if (const int err = saverecord::write(tree_.root, plan.recordPath, plan.recordBytes)) {
        FileResult cause = FileResult::failure(err, tree_.root);
        cause.folder = true;
        return fail(cause, tree_.root);
    }

    int err = moveAll(plan);
    // Once the moved names are on the disk the save is finished: whatever
    // comes after never undoes it.
    for (std::size_t i = 0; !err && i < plan.folders.size(); ++i)
        if ((err = wholewrite::syncFolder(plan.folders[i])) != 0) {
            plan.failedFolder = i;
            plan.folderFailed = true;
        }
    if (!err) {
        state_ = State::Committed;
        tidy(plan);
        return FileResult::success();
    }

    // Put back; what cannot be put back stays named by the record, marked
    // as being undone, for the next start, which does not tell it as a
    // stop: the failure is told now. Only then is anything told.
    if (!putBack(plan))
        wholewrite::markUndoSaying(plan.mark, saverecord::kToldFailure);
    std::vector<SavedFile> files;
    for (std::size_t i = 0; i < prepared_.size(); ++i) {
        SavedFile f{prepared_[i].path, SavedFile::Holds::Old, {}};
        const bool existed = plan.record.entries[i].existed;
        if (plan.moved[i] && !plan.restored[i]) {
            f.holds = existed ? SavedFile::Holds::NewOldKept : SavedFile::Holds::NewWhereNoneWas;
            f.kept = existed ? plan.kept[i] : fs::path();
        } else if (plan.keptMade[i] && !plan.restored[i] && !standsAt(prepared_[i].path)) {
            f.holds = SavedFile::Holds::Missing;
            f.kept = plan.kept[i];
        }
        files.push_back(std::move(f));
    }
    const fs::path at =
        plan.folderFailed ? plan.folders[plan.failedFolder] : prepared_[plan.failedFile].path;
    FileResult cause = FileResult::failure(err, at);
    cause.folder = plan.folderFailed;
    // The temporaries are gone with the put back, or named by the record.
    prepared_.clear();
    return fail(cause, at, std::move(files));
}

FileResult SaveTogether::replaceOne()
{
    // One file moves as any file written on its own does: its temporary,
    // synced already, takes its place, and its folder is synced. A kill
    // leaves the old file or the new one, so no record is needed.
    const Prepared& f = prepared_.front();
    struct stat st {
    };
    const bool stands = ::lstat(f.path.c_str(), &st) == 0;
    if (stands && (f.mustBeNew || S_ISDIR(st.st_mode)))
        return fail(FileResult::failure(f.mustBeNew ? EEXIST : EISDIR, f.path), f.path);
    const fs::path folder = f.path.parent_path();
    if (const int err = stands ? wholewrite::moveIntoPlace(f.temporary, f.path)
                               : wholewrite::moveIntoEmptyPlace(f.temporary, f.path))
        return fail(FileResult::failure(err, f.path), f.path);
    if (const int err = wholewrite::syncFolder(folder)) {
        // The new content stands, the old one is gone; only its lasting
        // through a power cut is not known.
        FileResult cause = FileResult::failure(err, folder);
        cause.folder = true;
        const fs::path path = f.path;
        prepared_.clear();
        return fail(
            cause, folder,
            {SavedFile{path,
                       stands ? SavedFile::Holds::NewOldKept : SavedFile::Holds::NewWhereNoneWas,
                       {}}});
    }
    prepared_.clear();
    state_ = State::Committed;
    return FileResult::success();
}

int SaveTogether::moveAll(Plan& plan)
{
    for (std::size_t i = 0; i < prepared_.size(); ++i) {
        plan.failedFile = i;
        const Prepared& f = prepared_[i];
        const bool existed = plan.record.entries[i].existed;
        if (existed) {
            if (const int err = keep(f.path, plan.kept[i]))
                return err;
            plan.keptMade[i] = 1;
        }
        if (const int err = existed ? wholewrite::moveIntoPlace(f.temporary, f.path)
                                    : wholewrite::moveIntoEmptyPlace(f.temporary, f.path))
            return err;
        plan.moved[i] = 1;
    }
    return 0;
}

bool SaveTogether::putBack(Plan& plan)
{
    // Marked on the disk before the first file goes back: whatever stops
    // the put back, the save ends undone.
    if (wholewrite::markUndo(plan.mark) || wholewrite::syncFolder(tree_.root))
        return false;
    for (std::size_t i = prepared_.size(); i-- > 0;) {
        const fs::path& file = prepared_[i].path;
        const fs::path& kept = plan.kept[i];
        int err = 0;
        if (plan.moved[i] && plan.record.entries[i].existed) {
            err = wholewrite::putBack(kept, file);
        } else if (plan.moved[i]) {
            err = wholewrite::removeName(file);
        } else {
            err = wholewrite::removeName(plan.temporaries[i]);
            // Kept by a link, the file still stands; kept by a rename, it
            // goes back.
            if (!err && plan.keptMade[i])
                err =
                    standsAt(file) ? wholewrite::removeName(kept) : wholewrite::putBack(kept, file);
        }
        if (err)
            return false;
        plan.restored[i] = 1;
    }
    for (const fs::path& folder : plan.folders)
        if (wholewrite::syncFolder(folder))
            return false;
    return wholewrite::removeName(plan.recordPath) == 0 && wholewrite::removeName(plan.mark) == 0;
}

void SaveTogether::tidy(const Plan& plan)
{
    // The kept names go while the record still names them, and the record
    // last, with no sync: a power cut that loses this leaves a finished
    // save, which the next start tidies without a word.
    int err = 0;
    const fs::path* at = nullptr;
    for (std::size_t i = 0; i < prepared_.size(); ++i) {
        if (!plan.record.entries[i].existed)
            continue;
        if (const int failed = wholewrite::removeName(plan.kept[i]); failed && !err) {
            err = failed;
            at = &plan.kept[i];
        }
    }
    if (!err && (err = wholewrite::removeName(plan.recordPath)) != 0)
        at = &plan.recordPath;
    prepared_.clear();
    if (err)
        warning("保存しました。\nただ、保存の途中で使った「" + tree_.nameOf(*at) +
                    "」を消せませんでした。" + errorDescription(err) +
                    "\n次にこのファイルを保存するときか、次に起動したときに、もう一度消します。",
                "保存");
}

} // namespace platform
