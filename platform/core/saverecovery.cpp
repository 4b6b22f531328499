#include "platform/core/saverecovery.h"

#include "platform/core/host.h"
#include "platform/core/wholewrite.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <sys/stat.h>

namespace platform
{

namespace
{

using saverecord::Entry;
using saverecord::Record;

// What the tree shows of one file of a save: whether its temporary, the
// file and its kept name stand, and whether the file and its kept name are
// still one file (a kept name made by a link, the file not moved yet).
struct Seen {
    bool temporary = false, file = false, kept = false, same = false;
    bool unknown = false; // one of the names could not be looked at
};

struct Observation {
    std::vector<Seen> seen;
    bool marked = false;      // the save had begun to be put back
    bool toldFailure = false; // ...after a failure its process told
    int error = 0;
    fs::path failed;
    // Names that stand as something other than a plain file (a link, a
    // folder, a named pipe, a device): no save makes them.
    std::vector<fs::path> special;
};

fs::path markOf(const fs::path& record)
{
    return record.parent_path() / saverecord::undoMarkOf(record.filename().native());
}

// Looks at the names as they stand now, with lstat: never at a file's
// bytes, nor at anything recorded of the tree as it was.
Observation observe(const SaveTree& tree, const fs::path& recordPath, const Record& r)
{
    Observation o;
    auto look = [&](const fs::path& p, struct stat& st, bool& unknown) {
        if (::lstat(p.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode))
                o.special.push_back(p);
            return true;
        }
        if (errno != ENOENT) {
            unknown = true;
            if (!o.error) {
                o.error = errno;
                o.failed = p;
            }
        }
        return false;
    };
    for (const Entry& e : r.entries) {
        Seen s;
        struct stat file {
        }, kept{}, temporary{};
        s.temporary = look(saverecord::temporaryOf(tree, e), temporary, s.unknown);
        s.file = look(saverecord::pathOf(tree, e), file, s.unknown);
        if (e.existed) {
            s.kept = look(saverecord::keptOf(tree, e, r.tag), kept, s.unknown);
            s.same = s.file && s.kept && file.st_dev == kept.st_dev && file.st_ino == kept.st_ino;
        }
        o.seen.push_back(s);
    }
    struct stat mark {
    };
    bool unknownMark = false;
    const fs::path markPath = markOf(recordPath);
    o.marked = look(markPath, mark, unknownMark);
    if (o.marked && S_ISREG(mark.st_mode) && mark.st_size > 0)
        o.toldFailure = readWhole(markPath, nullptr, 64) == saverecord::kToldFailure;
    return o;
}

// The new content took the file's place: its temporary is gone, and the
// file is no longer one with the old file's kept name.
bool moved(const Entry& e, const Seen& s)
{
    return !s.temporary && s.file && !(e.existed && s.same);
}

// Whether the file's old content can be had back: from the file itself
// while its temporary stands (a copy of the tree that did not keep the hard
// link holds it twice), from its kept name once the new content moved in.
bool undoable(const Entry& e, const Seen& s, bool marked)
{
    if (!e.existed)
        return true;
    // Put back already, where the save was being undone.
    if (s.temporary || marked)
        return s.file || s.kept;
    return moved(e, s) ? s.kept : s.file || s.kept;
}

bool completable(const Entry& e, const Seen& s)
{
    if (moved(e, s))
        return true;
    return s.temporary && (e.existed || !s.file);
}

enum class Plan { Finish, Undo, Complete, Leave };

Plan decide(const Record& r, const Observation& o)
{
    bool allMoved = true, canUndo = true, canComplete = true;
    for (std::size_t i = 0; i < r.entries.size(); ++i) {
        allMoved = allMoved && moved(r.entries[i], o.seen[i]);
        canUndo = canUndo && undoable(r.entries[i], o.seen[i], o.marked);
        canComplete = canComplete && completable(r.entries[i], o.seen[i]);
    }
    // A save that had begun to go back ends undone.
    if (o.marked)
        return canUndo ? Plan::Undo : Plan::Leave;
    // Every file stands new: the save was done but for its tidying.
    if (allMoved)
        return Plan::Finish;
    if (canUndo)
        return Plan::Undo;
    if (canComplete)
        return Plan::Complete;
    return Plan::Leave;
}

// What each file holds as the tree shows it.
std::vector<SavedFile> holdings(const SaveTree& tree, const Record& r, const Observation& o)
{
    std::vector<SavedFile> out;
    for (std::size_t i = 0; i < r.entries.size(); ++i) {
        const Entry& e = r.entries[i];
        const Seen& s = o.seen[i];
        SavedFile f{saverecord::pathOf(tree, e), SavedFile::Holds::Old, {}};
        const fs::path kept = e.existed && s.kept ? saverecord::keptOf(tree, e, r.tag) : fs::path();
        if (s.unknown) {
            f.holds = SavedFile::Holds::Unknown;
        } else if (!e.existed) {
            if (moved(e, s))
                f.holds = SavedFile::Holds::NewWhereNoneWas;
        } else if (!s.file) {
            f.holds = SavedFile::Holds::Missing;
            f.kept = kept;
        } else if (moved(e, s) && !(o.marked && !s.kept)) {
            f.holds = SavedFile::Holds::NewOldKept;
            f.kept = kept;
        }
        out.push_back(std::move(f));
    }
    return out;
}

// The steps of one recovery: the first that fails stops the rest.
struct Steps {
    int error = 0;
    fs::path failed;
    void run(const fs::path& p, const std::function<int()>& step)
    {
        if (error)
            return;
        if (const int err = step()) {
            error = err;
            failed = p;
        }
    }
};

// The save's folders synced: before a kept name or the record goes, the
// names the dead process moved are on the disk.
void syncFolders(const SaveTree& tree, const Record& r, Steps& steps)
{
    std::vector<std::string> done;
    for (const Entry& e : r.entries) {
        if (std::find(done.begin(), done.end(), e.folder) != done.end())
            continue;
        done.push_back(e.folder);
        const fs::path folder = tree.root / e.folder;
        steps.run(folder, [&] { return wholewrite::syncFolder(folder); });
    }
}

void tidy(const SaveTree& tree, const Record& r, Steps& steps)
{
    for (const Entry& e : r.entries)
        if (e.existed) {
            const fs::path kept = saverecord::keptOf(tree, e, r.tag);
            steps.run(kept, [&] { return wholewrite::removeName(kept); });
        }
}

void undoFiles(const SaveTree& tree, const fs::path& recordPath, const Record& r,
               const Observation& o, Steps& steps)
{
    if (!o.marked) {
        // On the disk before the first file goes back: from here on,
        // whatever stops it, the save ends undone.
        const fs::path mark = markOf(recordPath);
        steps.run(mark, [&] { return wholewrite::markUndo(mark); });
        steps.run(tree.root, [&] { return wholewrite::syncFolder(tree.root); });
    }
    for (std::size_t i = r.entries.size(); i-- > 0;) {
        const Entry& e = r.entries[i];
        const Seen& s = o.seen[i];
        const fs::path file = saverecord::pathOf(tree, e);
        const fs::path temporary = saverecord::temporaryOf(tree, e);
        if (s.temporary)
            steps.run(temporary, [&] { return wholewrite::removeName(temporary); });
        if (e.existed && s.kept) {
            const fs::path kept = saverecord::keptOf(tree, e, r.tag);
            if (s.file && (s.same || s.temporary))
                steps.run(kept, [&] { return wholewrite::removeName(kept); });
            else
                steps.run(file, [&] { return wholewrite::putBack(kept, file); });
        } else if (!e.existed && !s.temporary && s.file) {
            steps.run(file, [&] { return wholewrite::removeName(file); });
        }
    }
    syncFolders(tree, r, steps);
}

void completeFiles(const SaveTree& tree, const Record& r, const Observation& o, Steps& steps)
{
    for (std::size_t i = 0; i < r.entries.size(); ++i) {
        const Entry& e = r.entries[i];
        if (moved(e, o.seen[i]))
            continue;
        const std::string temporary = saverecord::temporaryOf(tree, e).native();
        const fs::path file = saverecord::pathOf(tree, e);
        steps.run(file, [&] {
            return e.existed ? wholewrite::moveIntoPlace(temporary, file)
                             : wholewrite::moveIntoEmptyPlace(temporary, file);
        });
    }
    syncFolders(tree, r, steps);
    tidy(tree, r, steps);
}

// A name beside the record, under which no start recovers from it again.
fs::path asideName(const fs::path& record)
{
    const std::string base = saverecord::setAsideOf(record.filename().native());
    fs::path aside = record.parent_path() / base;
    for (int n = 2; n <= 100; ++n) {
        struct stat st {
        };
        if (::lstat(aside.c_str(), &st) != 0)
            break;
        aside = record.parent_path() / (base + "-" + std::to_string(n));
    }
    return aside;
}

int moveAside(const fs::path& record, const fs::path& aside)
{
    if (const int err = wholewrite::injected(FaultPoint::SetAside, record))
        return err;
    return ::rename(record.c_str(), aside.c_str()) == 0 ? 0 : errno;
}

// ---- The words ----

std::string quoted(const SaveTree& tree, const fs::path& p)
{
    return "「" + tree.nameOf(p) + "」";
}

// A text a record holds, as it may be shown: no control characters, and
// no longer than a line of the box.
std::string shown(std::string_view raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size() && out.size() < 200; ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        out.push_back(c < 0x20 || c == 0x7F ? '?' : raw[i]);
    }
    if (out.size() == raw.size())
        return out;
    // Not cut inside a character.
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
        out.pop_back();
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0xC0)
        out.pop_back();
    return out + "…";
}

// Where the tree is not the data tree, which one: "ドライブ「…」の控えの".
std::string whose(const SaveTree& tree)
{
    return tree.title.empty() ? std::string() : tree.title + "の";
}

std::string heading(const SaveTree& tree, const InterruptedSave& s)
{
    const std::string what = shown(s.what);
    const std::string where = tree.title.empty() ? std::string() : tree.title + "に、";
    // Its own process told the failure as it happened: no stop to tell.
    if (s.toldFailure)
        return "前回、" + where + (what.empty() ? "保存" : what + "の保存") +
               "に失敗したとき、元に戻せなかったファイルがありました。";
    return what.empty() ? "前回、" + where + "保存の途中でプログラムが止まりました。"
                        : "前回、" + where + what + "を保存する途中で、プログラムが止まりました。";
}

// What the clerk does once the save is undone.
std::string againOf(const InterruptedSave& s)
{
    return s.again.empty() ? "この保存はされていないので、もう一度入力して保存してください。"
                           : shown(s.again);
}

std::string namesOf(const SaveTree& tree, const std::vector<SavedFile>& files)
{
    return namesText(files, tree.namer());
}

std::string holdingsOf(const SaveTree& tree, const std::vector<SavedFile>& files)
{
    return holdingsText(files, tree.namer());
}

std::string wordsOf(const SaveTree& tree, const InterruptedSave& s, bool looked)
{
    using Outcome = InterruptedSave::Outcome;
    const std::string head = heading(tree, s) + "\n";
    switch (s.outcome) {
    case Outcome::Finished:
        if (!s.error)
            return {};
        return "前回の" + whose(tree) + (s.what.empty() ? std::string() : shown(s.what) + "の") +
               "保存は済んでいますが、" + quoted(tree, s.failed) + "を扱えませんでした。" +
               errorDescription(s.error) + "\n次に起動したときに、もう一度試します。";
    case Outcome::Undone:
        return head + namesOf(tree, s.files) + "を、保存の前の内容に戻しました。" + againOf(s);
    case Outcome::Completed:
        return head + namesOf(tree, s.files) + "の保存を、最後まで済ませました。";
    case Outcome::Left:
        return head +
               "元に戻すことも、最後まで済ませることもできませんでした。ファイルはそのまま"
               "にしています。" +
               holdingsOf(tree, s.files) +
               (s.again.empty() ? "\n内容を確かめて、違っていれば入力し直してください。"
                                : "\n内容を確かめてください。" + shown(s.again)) +
               "この保存の記録は" + quoted(tree, s.setAside) + "として残しています。";
    case Outcome::Unsettled:
        return head + quoted(tree, s.failed) +
               (looked ? "を確かめられませんでした。" : "を扱えませんでした。") +
               errorDescription(s.error) + "\nこの保存の" + namesOf(tree, s.files) +
               "は、そのままにしています。次に起動したときに、もう一度試します。";
    case Outcome::Damaged:
    case Outcome::Unreadable:
        break;
    }
    return {};
}

std::string damagedWords(const SaveTree& tree, const InterruptedSave& s, const std::string& problem,
                         const std::vector<std::string>& named)
{
    std::string text = whose(tree) + "保存の記録" + quoted(tree, s.record) +
                       "は、このデータの記録として読めないため、使いませんでした。" + problem +
                       "\n記録が指すファイルには、手を付けていません。記録は" +
                       quoted(tree, s.setAside) + "として残しています。";
    if (!named.empty())
        text += "\n記録にある名前:";
    for (std::size_t i = 0; i < named.size() && i < recovery::kNamedRecordLines; ++i)
        text += "\n" + shown(named[i]);
    if (named.size() > recovery::kNamedRecordLines)
        text += "\nほか " + std::to_string(named.size() - recovery::kNamedRecordLines) + " 件";
    return text;
}

// ---- One record ----

// Writes what the clerk is to hear beside the record, before the record
// goes: a kill after this still tells it at the next start.
bool writeNote(const SaveTree& tree, InterruptedSave& s, Steps& steps)
{
    if (s.text.empty())
        return true;
    const fs::path note = recovery::noteOf(tree, s.record);
    steps.run(note, [&] {
        return wholewrite::writeSmallFile(note, s.text,
                                          {FaultPoint::Note, FaultPoint::Note, FaultPoint::Note});
    });
    steps.run(tree.root, [&] { return wholewrite::syncFolder(tree.root); });
    return steps.error == 0;
}

} // namespace

namespace recovery
{

fs::path noteOf(const SaveTree& tree, const fs::path& record)
{
    return tree.root / saverecord::noteOf(record.filename().native());
}

InterruptedSave settle(const SaveTree& tree, const fs::path& recordPath, const Record& r)
{
    using Outcome = InterruptedSave::Outcome;
    InterruptedSave out;
    out.record = recordPath;
    out.what = r.what;
    out.again = r.again;
    const Observation o = observe(tree, recordPath, r);
    out.toldFailure = o.toldFailure;
    // A name in the save's place that no save makes: a link (to a file
    // outside the tree, perhaps), a folder, a pipe. Nothing is moved over
    // it or through it.
    if (!o.special.empty()) {
        std::vector<std::string> named;
        for (const fs::path& p : o.special)
            named.push_back(tree.nameOf(p));
        return setAside(tree, recordPath,
                        "ファイルではないもの（別の場所へのリンクなど）を指しています。", named);
    }
    if (o.error) {
        out.outcome = Outcome::Unsettled;
        out.error = o.error;
        out.failed = o.failed;
        out.files = holdings(tree, r, o);
        out.text = wordsOf(tree, out, true);
        return out;
    }
    const Plan plan = decide(r, o);
    Steps steps;
    switch (plan) {
    case Plan::Finish:
        syncFolders(tree, r, steps);
        tidy(tree, r, steps);
        break;
    case Plan::Undo:
        undoFiles(tree, recordPath, r, o, steps);
        break;
    case Plan::Complete:
        completeFiles(tree, r, o, steps);
        break;
    case Plan::Leave:
        break;
    }
    if (steps.error) {
        // The save stands as the failed step left it; its record and its
        // mark stay for the next start.
        out.outcome = plan == Plan::Finish ? Outcome::Finished : Outcome::Unsettled;
        out.error = steps.error;
        out.failed = steps.failed;
        out.files = holdings(tree, r, observe(tree, recordPath, r));
        out.text = wordsOf(tree, out, false);
        return out;
    }
    out.outcome = plan == Plan::Finish     ? Outcome::Finished
                  : plan == Plan::Undo     ? Outcome::Undone
                  : plan == Plan::Complete ? Outcome::Completed
                                           : Outcome::Left;
    if (plan == Plan::Leave) {
        out.files = holdings(tree, r, o);
        out.setAside = asideName(recordPath);
    } else {
        for (const Entry& e : r.entries)
            out.files.push_back({saverecord::pathOf(tree, e), SavedFile::Holds::Old, {}});
    }
    out.text = wordsOf(tree, out, false);
    // Told now, and again from the record at the next start, where the
    // words could not be written beside it.
    if (!writeNote(tree, out, steps))
        return out;
    out.noted = !out.text.empty();
    if (plan == Plan::Leave)
        steps.run(recordPath, [&] { return moveAside(recordPath, out.setAside); });
    else
        steps.run(recordPath, [&] { return wholewrite::removeName(recordPath); });
    if (o.marked || plan == Plan::Undo) {
        const fs::path mark = markOf(recordPath);
        steps.run(mark, [&] { return wholewrite::removeName(mark); });
    }
    return out;
}

InterruptedSave setAside(const SaveTree& tree, const fs::path& record, const std::string& problem,
                         const std::vector<std::string>& named)
{
    InterruptedSave out;
    out.outcome = InterruptedSave::Outcome::Damaged;
    out.record = record;
    out.setAside = asideName(record);
    out.text = damagedWords(tree, out, problem, named);
    Steps steps;
    if (!writeNote(tree, out, steps))
        return out;
    out.noted = true;
    steps.run(record, [&] { return moveAside(record, out.setAside); });
    return out;
}

InterruptedSave unreadable(const SaveTree& tree, const fs::path& record, int error)
{
    InterruptedSave out;
    out.outcome = InterruptedSave::Outcome::Unreadable;
    out.record = record;
    out.error = error;
    out.failed = record;
    out.text = "保存の記録" + quoted(tree, record) + "を読み取れませんでした。" +
               readErrorDescription(error) + "\n次に起動したときに、もう一度読み取ります。";
    return out;
}

namespace
{

// Whether the record names the file at that place of its tree.
bool names(const Record& r, const SaveTree::Place& place)
{
    return std::any_of(r.entries.begin(), r.entries.end(), [&](const Entry& e) {
        return e.folder == place.folder && e.file == place.file;
    });
}

// The names of the records that stand in the folder, as its last listing
// found them: listed again when the folder is another, or has changed since
// (its time of change), or this process has written a record since.
std::vector<std::string> recordNamesIn(const fs::path& root)
{
    struct stat st {
    };
    if (::stat(root.c_str(), &st) != 0)
        return {};
    struct Listing {
        std::string root;
        dev_t device = 0;
        ino_t inode = 0;
        timespec changed{};
        std::uint64_t written = 0;
        std::vector<std::string> records;
    };
    static std::mutex guard;
    static std::optional<Listing> last;
    const std::lock_guard<std::mutex> held(guard);
    const std::uint64_t written = saverecord::recordsWritten();
    if (last && last->root == root.native() && last->device == st.st_dev &&
        last->inode == st.st_ino && last->changed.tv_sec == st.st_mtim.tv_sec &&
        last->changed.tv_nsec == st.st_mtim.tv_nsec && last->written == written)
        return last->records;
    std::vector<std::string> names;
    for (std::string& name : folderEntries(root))
        if (saverecord::kindOf(name) == saverecord::Name::Record)
            names.push_back(std::move(name));
    last = Listing{root.native(), st.st_dev, st.st_ino, st.st_mtim, written, names};
    return names;
}

} // namespace

std::vector<Standing> standingRecords(const SaveTree& tree)
{
    std::vector<Standing> out;
    // No record, the common case, costs a look at the root.
    std::vector<std::string> names = recordNamesIn(tree.root);
    std::sort(names.begin(), names.end(), std::greater<>());
    for (const std::string& name : names) {
        const fs::path p = tree.root / name;
        if (auto text = readWhole(p, nullptr, saverecord::kMaxBytes))
            if (auto reading = saverecord::parse(*text, tree); reading.record)
                out.push_back({p, std::move(*reading.record)});
    }
    return out;
}

bool namedByStandingRecord(const fs::path& p)
{
    // A record file stands in a folder of its tree's root.
    if (recordNamesIn(p.parent_path().parent_path()).empty())
        return false;
    const auto tree = treeOfFile() ? treeOfFile()(p) : std::nullopt;
    const auto place = tree ? tree->placeOf(p) : std::nullopt;
    if (!place)
        return false;
    const auto standing = standingRecords(*tree);
    return std::any_of(standing.begin(), standing.end(),
                       [&](const Standing& s) { return names(s.record, *place); });
}

std::optional<FileResult> settleRecordsNaming(const SaveTree& tree, std::vector<Standing>& standing,
                                              const fs::path& p)
{
    const auto place = tree.placeOf(p);
    if (!place)
        return std::nullopt;
    for (auto it = standing.begin(); it != standing.end();) {
        if (!names(it->record, *place)) {
            ++it;
            continue;
        }
        const InterruptedSave s = settle(tree, it->path, it->record);
        using Outcome = InterruptedSave::Outcome;
        // A save found finished needs no word: its files stand as it left
        // them, and a tidying that fails again is tried at the next start.
        if (s.outcome != Outcome::Finished && !s.text.empty()) {
            warning(s.text, "前回の保存");
            if (s.noted)
                wholewrite::removeName(recovery::noteOf(tree, s.record));
        }
        // A record that still stands, but for a finished save's, could
        // later be undone over what this write puts in place.
        struct stat st {
        };
        const bool stands = ::lstat(it->path.c_str(), &st) == 0;
        if (s.outcome == Outcome::Unsettled || (stands && s.outcome != Outcome::Finished)) {
            FileResult refused = FileResult::failure(s.error ? s.error : EBUSY, p);
            refused.description = "前回止まった保存を、元に戻すことも最後まで済ませることもできてい"
                                  "ないため、保存できませんでした。";
            return refused;
        }
        it = standing.erase(it);
    }
    return std::nullopt;
}

std::vector<FoundRecord> recordsIn(const SaveTree& tree)
{
    std::vector<FoundRecord> out;
    for (const std::string& name : folderEntries(tree.root)) {
        const auto kind = saverecord::kindOf(name);
        if (kind != saverecord::Name::Record && kind != saverecord::Name::SetAside)
            continue;
        FoundRecord found{tree.root / name, kind == saverecord::Name::SetAside, std::nullopt};
        if (auto text = readWhole(found.path, nullptr, saverecord::kMaxBytes))
            found.record = saverecord::parse(*text, tree).record;
        out.push_back(std::move(found));
    }
    return out;
}

void retireSetAside(const SaveTree& tree, const std::function<bool(const saverecord::Entry&)>& moot)
{
    const TreeLock lock(tree.root);
    if (!lock.held())
        return;
    bool retired = false;
    for (const FoundRecord& found : recordsIn(tree)) {
        if (!found.setAside || !found.record ||
            !std::all_of(found.record->entries.begin(), found.record->entries.end(), moot))
            continue;
        for (const Entry& e : found.record->entries)
            for (const fs::path& p : {saverecord::temporaryOf(tree, e),
                                      saverecord::keptOf(tree, e, found.record->tag)}) {
                struct stat st {
                };
                if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                    wholewrite::removeName(p);
            }
        retired = wholewrite::removeName(found.path) == 0 || retired;
    }
    if (retired)
        wholewrite::syncFolder(tree.root);
}

} // namespace recovery

} // namespace platform
