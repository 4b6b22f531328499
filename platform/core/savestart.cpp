// The start's part: every record of the tree settled, then the sweep of
// what interrupted writes left, each folder of the tree read once, and what
// the clerk is to be told.

#include "platform/core/saverecovery.h"
#include "platform/core/wholewrite.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace platform
{

namespace
{

// A read that found no plain file in the record's place: a link, a folder
// or something else, which holds no record.
bool notAFile(int err)
{
    return err == ELOOP || err == EISDIR || err == EINVAL;
}

// The bytes of every record and record set aside that stands: a temporary
// whose name they hold is never swept, nor is a kept name whose tag they
// hold told as a stray. A file too large to read, or that does not read,
// keeps every temporary.
struct Protected {
    std::vector<std::string> bytes;
    bool everything = false;
    void add(std::string text) { bytes.push_back(std::move(text)); }
    void scan(const fs::path& p)
    {
        FileResult r;
        if (auto text = readWhole(p, &r, saverecord::kMaxBytes))
            add(std::move(*text));
        else if (!notAFile(r.error))
            everything = true;
    }
    bool holds(const std::string& name) const
    {
        return everything || std::any_of(bytes.begin(), bytes.end(), [&](const std::string& b) {
                   return b.find(name) != std::string::npos;
               });
    }
};

// The root and each of the tree's own folders, each read once.
struct Listing {
    std::vector<fs::path> records, marks, notes, asides, temporaries, kept, misplaced;
};

Listing list(const SaveTree& tree)
{
    using saverecord::Name;
    Listing l;
    std::vector<fs::path> folders;
    for (const std::string& name : folderEntries(tree.root)) {
        const fs::path p = tree.root / name;
        switch (saverecord::kindOf(name)) {
        case Name::Record:
            l.records.push_back(p);
            break;
        case Name::UndoMark:
            l.marks.push_back(p);
            break;
        case Name::Note:
            l.notes.push_back(p);
            break;
        case Name::SetAside:
            l.asides.push_back(p);
            break;
        case Name::Other:
            if (wholewrite::isTemporaryName(name))
                l.temporaries.push_back(p);
            else if (tree.layout->isFolder(name) && folderExists(p))
                folders.push_back(p);
            break;
        }
    }
    for (const fs::path& folder : folders)
        for (const std::string& name : folderEntries(folder)) {
            const fs::path p = folder / name;
            const auto kind = saverecord::kindOf(name);
            if (kind == Name::Record)
                l.misplaced.push_back(p);
            else if (kind == Name::SetAside)
                l.asides.push_back(p);
            else if (wholewrite::isTemporaryName(name))
                l.temporaries.push_back(p);
            else if (saverecord::tagOfKeptName(name))
                l.kept.push_back(p);
        }
    for (auto* names : {&l.records, &l.notes, &l.kept, &l.misplaced})
        std::sort(names->begin(), names->end());
    return l;
}

InterruptedSave recoverRecord(const SaveTree& tree, const fs::path& record, Protected& protect)
{
    FileResult read;
    auto text = readWhole(record, &read, saverecord::kMaxBytes);
    if (!text) {
        if (read.error == EFBIG) {
            // Never read whole; whatever it names stays.
            protect.everything = true;
            return recovery::setAside(tree, record, "記録としては大きすぎます。", {});
        }
        if (notAFile(read.error))
            return recovery::setAside(tree, record, "ファイルではありません。", {});
        protect.everything = true;
        return recovery::unreadable(tree, record, read.error);
    }
    saverecord::Reading reading = saverecord::parse(*text, tree);
    if (!reading.record) {
        protect.add(std::move(*text));
        return recovery::setAside(tree, record, reading.problem, reading.named);
    }
    InterruptedSave out = recovery::settle(tree, record, *reading.record);
    using Outcome = InterruptedSave::Outcome;
    if (out.outcome == Outcome::Left || out.outcome == Outcome::Unsettled ||
        (out.outcome == Outcome::Finished && out.error))
        protect.add(std::move(*text));
    return out;
}

bool standsAsFile(const fs::path& p)
{
    struct stat st {
    };
    return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The longest note that is shown: a whole company's restore told file by
// file stays far below it.
constexpr std::uintmax_t kMaxNote = 256 * 1024;

// A note's text as the box may show it: its lines, with no other control
// character.
std::string noteText(std::string text)
{
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n') || u == 0x7F)
            c = '?';
    }
    return text;
}

} // namespace

SaveRecovery recoverInterruptedSaves(const SaveTree& tree)
{
    SaveRecovery out;
    if (!folderExists(tree.root))
        return out;
    const TreeLock lock(tree.root);
    if (!lock.held()) {
        out.busy = lock.error() == EWOULDBLOCK;
        return out;
    }
    const Listing l = list(tree);
    Protected protect;
    for (auto record = l.records.rbegin(); record != l.records.rend(); ++record)
        out.saves.push_back(recoverRecord(tree, *record, protect));
    for (const fs::path& record : l.misplaced) {
        protect.scan(record);
        out.saves.push_back(recovery::setAside(
            tree, record, "記録は、データのフォルダーのいちばん上にしか置きません。", {}));
    }
    for (const fs::path& aside : l.asides)
        protect.scan(aside);

    // The sweep: what an interrupted write left, that no record names.
    for (const fs::path& temporary : l.temporaries)
        if (!protect.holds(temporary.filename().native()) && standsAsFile(temporary))
            wholewrite::removeName(temporary);
    for (const fs::path& mark : l.marks) {
        const fs::path record = tree.root / saverecord::recordOfUndoMark(mark.filename().native());
        struct stat st {
        };
        if (::lstat(record.c_str(), &st) != 0 && errno == ENOENT)
            wholewrite::removeName(mark);
    }
    for (const fs::path& kept : l.kept)
        if (!protect.holds(*saverecord::tagOfKeptName(kept.filename().native())) &&
            standsAsFile(kept))
            out.strayKept.push_back(kept);

    std::vector<fs::path> notes = l.notes;
    for (const InterruptedSave& s : out.saves)
        if (s.noted)
            notes.push_back(recovery::noteOf(tree, s.record));
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    for (const fs::path& note : notes)
        if (auto text = readWhole(note, nullptr, kMaxNote)) {
            out.notes.push_back(note);
            out.noteTexts.push_back(noteText(std::move(*text)));
        }
    return out;
}

std::string recoveryText(const SaveRecovery& r, const FileNamer& name)
{
    std::string text;
    auto block = [&](const std::string& s) { text += (text.empty() ? "" : "\n\n") + s; };
    for (const std::string& note : r.noteTexts)
        block(note);
    for (const InterruptedSave& save : r.saves)
        if (!save.noted && !save.text.empty())
            block(save.text);
    if (!r.strayKept.empty()) {
        std::string s = "以前の保存で残ったファイルがあります。消さずに残しています。";
        for (const fs::path& p : r.strayKept)
            s += "\n「" + name(p) + "」";
        block(s + "\nどれも、名前の「.kept-」より前の部分が同じファイルの、前の内容です。要らなけれ"
                  "ば消してかまいません。その内容に戻すときは、そのファイルと入れ替えてください"
                  "。");
    }
    return text;
}

void forgetToldNotes(const SaveRecovery& r)
{
    for (const fs::path& note : r.notes)
        wholewrite::removeName(note);
}

} // namespace platform
