// The start's part: every record of the tree settled, then the sweep of
// what interrupted writes left, each folder of the tree read once, and what
// the clerk is to be told.

#include "platform/core/saverecovery.h"

#include "platform/core/host.h"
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

Listing list(const SaveTree& tree, int& rootError)
{
    using saverecord::Name;
    Listing l;
    std::vector<fs::path> folders;
    for (const std::string& name : folderEntries(tree.root, &rootError)) {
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
        out.outcome == Outcome::Damaged || (out.outcome == Outcome::Finished && out.error))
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
    out.tree = tree;
    struct stat root {
    };
    if (::stat(tree.root.c_str(), &root) != 0) {
        // No tree yet has nothing to recover; one that cannot be looked at
        // may hold a save cut short.
        if (errno != ENOENT)
            out.rootError = errno;
        return out;
    }
    if (!S_ISDIR(root.st_mode)) {
        out.rootError = ENOTDIR;
        return out;
    }
    const TreeLock lock(tree.root);
    if (!lock.held()) {
        out.busy = lock.error() == EWOULDBLOCK;
        if (!out.busy)
            out.rootError = lock.error();
        return out;
    }
    const Listing l = list(tree, out.rootError);
    if (out.rootError)
        return out;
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
            const auto save =
                std::find_if(out.saves.begin(), out.saves.end(), [&](const InterruptedSave& s) {
                    return s.noted && recovery::noteOf(tree, s.record) == note;
                });
            out.noteSaves.push_back(
                save == out.saves.end() ? -1 : static_cast<int>(save - out.saves.begin()));
        }
    return out;
}

namespace
{

// A box stays within the screen: a note of an earlier build's, or of a
// hand's, is shown up to so many lines and characters.
constexpr std::size_t kNoteLines = 12;
constexpr std::size_t kNoteChars = 1200;

std::string heldToBounds(const std::string& text)
{
    std::size_t lines = 0, at = 0;
    while (at < text.size() && at < kNoteChars) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            break;
        if (++lines == kNoteLines)
            break;
        at = end + 1;
    }
    if (lines < kNoteLines && text.size() <= kNoteChars)
        return text;
    std::size_t cut = lines == kNoteLines ? text.find('\n', at) : kNoteChars;
    cut = std::min(cut, kNoteChars);
    // Not inside a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "\n（以下は省きました）";
}

// The saves the box has no room for, counted by what became of them: a
// note of a start that ended before its box was answered (none) by itself.
std::string countsOf(const std::vector<const InterruptedSave*>& untold)
{
    using Outcome = InterruptedSave::Outcome;
    const std::pair<Outcome, const char*> kinds[] = {
        {Outcome::Undone, "元に戻した保存"},
        {Outcome::Completed, "最後まで済ませた保存"},
        {Outcome::Left, "そのままにした保存"},
        {Outcome::Unsettled, "次に起動したときにもう一度試す保存"},
        {Outcome::Damaged, "使わなかった保存の記録"},
        {Outcome::Unreadable, "読み取れなかった保存の記録"},
        {Outcome::Finished, "済んでいた保存"},
    };
    std::string text;
    auto add = [&](const std::string& words, long n) {
        if (n > 0)
            text += (text.empty() ? "" : "、") + words + "が " + std::to_string(n) + " 件";
    };
    for (const auto& [outcome, words] : kinds)
        add(words, std::count_if(untold.begin(), untold.end(), [&](const InterruptedSave* s) {
                return s && s->outcome == outcome;
            }));
    add("前回の起動で伝えきれなかったこと", std::count(untold.begin(), untold.end(), nullptr));
    return "ほかに、" + text + "あります。";
}

} // namespace

std::string recoveryText(const SaveRecovery& r)
{
    std::string text;
    std::size_t told = 0;
    std::vector<const InterruptedSave*> untold;
    auto block = [&](const std::string& s) {
        text += (text.empty() ? "" : "\n\n") + heldToBounds(s);
        ++told;
    };
    for (std::size_t i = 0; i < r.noteTexts.size(); ++i) {
        if (told < recovery::kToldSaves)
            block(r.noteTexts[i]);
        else
            untold.push_back(i < r.noteSaves.size() && r.noteSaves[i] >= 0
                                 ? &r.saves[static_cast<std::size_t>(r.noteSaves[i])]
                                 : nullptr);
    }
    for (const InterruptedSave& save : r.saves)
        if (!save.noted && !save.text.empty()) {
            if (told < recovery::kToldSaves)
                block(save.text);
            else
                untold.push_back(&save);
        }
    if (!untold.empty())
        text += "\n\n" + countsOf(untold);
    if (!r.strayKept.empty()) {
        std::string s = "以前の保存で残ったファイルがあります。消さずに残しています。";
        for (std::size_t i = 0; i < r.strayKept.size() && i < recovery::kNamedRecordLines; ++i)
            s += "\n「" + r.tree.nameOf(r.strayKept[i]) + "」";
        if (r.strayKept.size() > recovery::kNamedRecordLines)
            s += "\nほか " + std::to_string(r.strayKept.size() - recovery::kNamedRecordLines) +
                 " 個";
        text += (text.empty() ? "" : "\n\n") + s +
                "\nどれも、名前の「.kept-」より前の部分が同じファイルの、前の内容です。要らなけれ"
                "ば消してかまいません。その内容に戻すときは、そのファイルと入れ替えてください。";
    }
    return text;
}

void forgetToldNotes(const SaveRecovery& r)
{
    for (const fs::path& note : r.notes)
        wholewrite::removeName(note);
}

void tellRecovery(const SaveRecovery& r)
{
    if (const std::string text = recoveryText(r); !text.empty())
        warning(text, "前回の保存");
    // Only once the box is answered: a kill while it stands shows it again.
    forgetToldNotes(r);
}

namespace
{

// A root that cannot be opened: tried again at the clerk's word, or the
// program ends.
void askAgainOrEnd(const fs::path& root, int error)
{
    if (host().messageBox(treeUnopenedText(root, error), "データのフォルダー", Buttons::OKCancel,
                          Icon::Exclamation) != Reply::OK)
        host().endProgram(1);
}

void endInUse(const fs::path& root)
{
    host().messageBox(treeInUseText(root), "ラクモアの起動", Buttons::OK, Icon::Exclamation);
    host().endProgram(1);
}

} // namespace

void settleAtStart(const SaveTree& tree)
{
    for (;;) {
        const RunHold hold = holdTreeForRun(tree.root);
        using Outcome = RunHold::Outcome;
        if (hold.outcome == Outcome::NoTree)
            return;
        if (hold.outcome == Outcome::InUse)
            return endInUse(tree.root);
        if (hold.outcome == Outcome::CannotOpen) {
            askAgainOrEnd(tree.root, hold.error);
            continue;
        }
        const SaveRecovery recovery = recoverInterruptedSaves(tree);
        if (recovery.busy)
            return endInUse(tree.root);
        if (recovery.rootError) {
            askAgainOrEnd(tree.root, recovery.rootError);
            continue;
        }
        tellRecovery(recovery);
        return;
    }
}

void holdNewTreeForRun(const fs::path& root)
{
    if (holdTreeForRun(root).outcome == RunHold::Outcome::InUse)
        endInUse(root);
}

} // namespace platform
