// The next start's part of a save of several files: what a kill or a power
// cut left half done is undone or completed as a whole from its record.

#include "platform/core/saverecord.h"
#include "platform/core/savetogether.h"
#include "platform/core/wholewrite.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <sys/stat.h>

namespace platform
{

namespace
{

using saverecord::Entry;
using saverecord::Record;

bool standsAsFile(const fs::path& p)
{
    struct stat st {
    };
    return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool standsAtAll(const fs::path& p)
{
    struct stat st {
    };
    return ::lstat(p.c_str(), &st) == 0;
}

// Whether the file holds the save's content.
bool holdsNew(const Entry& e)
{
    struct stat st {
    };
    if (::lstat(e.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) != e.size)
        return false;
    const auto bytes = readWhole(e.path, nullptr, e.size);
    return bytes && saverecord::contentHash(*bytes) == e.hash;
}

struct State {
    bool moved = false; // the temporary took the file's place
    bool temporary = false;
    bool backup = false;
    bool file = false;
};

InterruptedSave recover(const Record& record, bool& finished)
{
    std::vector<State> states;
    for (const Entry& e : record.entries) {
        State s;
        s.temporary = standsAsFile(e.temporary);
        // A rename takes the temporary's name away in the same step as it
        // gives the file the new content.
        s.moved = !s.temporary && holdsNew(e);
        s.backup = standsAsFile(saverecord::backupOf(e.path, record.tag));
        s.file = standsAtAll(e.path);
        states.push_back(s);
    }
    bool allMoved = true, undoable = true, completable = true;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const Entry& e = record.entries[i];
        const State& s = states[i];
        allMoved = allMoved && s.moved;
        if (e.existed && (s.moved || !s.file) && !s.backup)
            undoable = false;
        if (!s.moved && (!s.temporary || (!e.existed && s.file)))
            completable = false;
    }

    InterruptedSave out;
    using Outcome = InterruptedSave::Outcome;
    // A save whose every file moved was done but for its tidying; one
    // caught between moves goes back to what the clerk had before it.
    if (allMoved && completable)
        out.outcome = Outcome::Completed;
    else if (undoable)
        out.outcome = Outcome::Undone;
    else if (completable)
        out.outcome = Outcome::Completed;
    else
        out.outcome = Outcome::Left;

    int err = 0;
    std::vector<fs::path> folders;
    for (std::size_t i = 0; i < states.size() && !err; ++i) {
        const Entry& e = record.entries[i];
        const State& s = states[i];
        const fs::path backup = saverecord::backupOf(e.path, record.tag);
        const fs::path folder = e.path.parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
        switch (out.outcome) {
        case Outcome::Undone:
            if (s.moved && e.existed) {
                err = wholewrite::injected(FaultPoint::PutBack, e.path);
                if (!err && ::rename(backup.c_str(), e.path.c_str()) != 0)
                    err = errno;
            } else if (s.moved) {
                err = saverecord::removeName(e.path);
            } else {
                err = saverecord::removeName(e.temporary);
                if (!err && e.existed && s.backup) {
                    if (s.file) {
                        err = saverecord::removeName(backup);
                    } else {
                        err = wholewrite::injected(FaultPoint::PutBack, e.path);
                        if (!err && ::rename(backup.c_str(), e.path.c_str()) != 0)
                            err = errno;
                    }
                }
            }
            break;
        case Outcome::Completed:
            if (!s.moved)
                err = e.existed ? wholewrite::moveIntoPlace(e.temporary.native(), e.path)
                                : wholewrite::moveIntoEmptyPlace(e.temporary.native(), e.path);
            break;
        case Outcome::Left:
            break;
        }
    }
    // The second names go once every file holds the save's content.
    if (!err && out.outcome == Outcome::Completed)
        for (const Entry& e : record.entries)
            if (e.existed &&
                (err = saverecord::removeName(saverecord::backupOf(e.path, record.tag))) != 0)
                break;
    for (std::size_t i = 0; i < folders.size() && !err; ++i)
        err = saverecord::syncFolder(folders[i]);

    if (err || out.outcome == Outcome::Left) {
        // Each file as it stands now, for the clerk to look at.
        if (err)
            out.outcome = Outcome::Left;
        for (const Entry& e : record.entries) {
            SavedFile f{e.path, SavedFile::Holds::Old, {}};
            const fs::path backup = saverecord::backupOf(e.path, record.tag);
            if (!standsAsFile(e.temporary) && holdsNew(e)) {
                f.holds =
                    e.existed ? SavedFile::Holds::NewOldKept : SavedFile::Holds::NewWhereNoneWas;
                if (e.existed)
                    f.kept = standsAsFile(backup) ? backup : fs::path();
            }
            out.files.push_back(std::move(f));
        }
    } else {
        for (const Entry& e : record.entries)
            out.files.push_back(SavedFile{e.path, SavedFile::Holds::Old, {}});
    }
    // A recovery whose step failed is tried again at the next start; one
    // that can do nothing is told once, and its record goes.
    finished = !err;
    return out;
}

} // namespace

SaveRecovery recoverInterruptedSaves(const fs::path& root)
{
    SaveRecovery out;
    if (!folderExists(root))
        return out;
    const saverecord::TreeLock lock(root, saverecord::TreeLock::Mode::Exclusive);
    if (!lock.held()) {
        out.busy = true;
        return out;
    }
    std::set<std::string> named;
    for (const fs::path& recordPath : saverecord::recordsIn(root)) {
        const auto record = saverecord::read(recordPath);
        if (!record) {
            // Not one of ours, or damaged outside the program: left alone.
            continue;
        }
        bool finished = false;
        InterruptedSave save = recover(*record, finished);
        for (const SavedFile& f : save.files)
            if (!f.kept.empty())
                named.insert(f.kept.native());
        // Removed last, and not synced after: a kill before this leaves the
        // whole recovery to be done again, and told then.
        if (finished && saverecord::removeName(recordPath) != 0)
            finished = false;
        if (!finished)
            for (const Entry& e : record->entries)
                named.insert(saverecord::backupOf(e.path, record->tag).native());
        out.saves.push_back(std::move(save));
    }
    std::vector<fs::path> folders{root};
    for (const std::string& name : folderEntries(root))
        if (folderExists(root / name))
            folders.push_back(root / name);
    for (const fs::path& folder : folders) {
        std::vector<std::string> names = folderEntries(folder);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const fs::path p = folder / name;
            if (name.find(".kept-") != std::string::npos && !named.count(p.native()) &&
                standsAsFile(p))
                out.strayKept.push_back(p);
        }
    }
    return out;
}

std::string recoveryText(const SaveRecovery& r, const FileNamer& name)
{
    auto quoted = [&](const fs::path& p) { return "「" + name(p) + "」"; };
    std::string text;
    auto block = [&](const std::string& s) { text += (text.empty() ? "" : "\n\n") + s; };
    for (const InterruptedSave& save : r.saves) {
        std::string s = "前回、保存の途中でプログラムが止まりました。";
        std::string names;
        for (const SavedFile& f : save.files)
            names += (names.empty() ? "" : "と") + quoted(f.path);
        switch (save.outcome) {
        case InterruptedSave::Outcome::Undone:
            s += "\n" + names + "を、保存の前の内容に戻しました。";
            break;
        case InterruptedSave::Outcome::Completed:
            s += "\n" + names + "の保存を、最後まで済ませました。";
            break;
        case InterruptedSave::Outcome::Left:
            s += "\n元に戻すことも、最後まで済ませることもできませんでした。ファイルはそのままに"
                 "しています。";
            for (const SavedFile& f : save.files) {
                s += "\n" + quoted(f.path);
                switch (f.holds) {
                case SavedFile::Holds::Old:
                    s += "は元のままです。";
                    break;
                case SavedFile::Holds::NewWhereNoneWas:
                    s += "は新しい内容です（前はありませんでした）。";
                    break;
                case SavedFile::Holds::NewOldKept:
                    s += f.kept.empty()
                             ? "は新しい内容です。元の内容は残っていません。"
                             : "は新しい内容です。元の内容は" + quoted(f.kept) + "にあります。";
                    break;
                }
            }
            break;
        }
        block(s);
    }
    if (!r.strayKept.empty()) {
        std::string s = "以前の保存で残ったファイルがあります。消さずに残しています。";
        for (const fs::path& p : r.strayKept)
            s += "\n" + quoted(p);
        block(s);
    }
    return text;
}

} // namespace platform
