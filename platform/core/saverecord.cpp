#include "platform/core/saverecord.h"

#include "platform/core/wholewrite.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>
#include <set>
#include <unistd.h>

namespace platform::saverecord
{

namespace
{

// A hidden name that no listing of the data tree takes for a record file,
// and that no sweep takes for a temporary (its seventh character from the
// end is never a dot). The time comes first, so that names sort oldest
// first. The names beside it add a suffix that no record has.
const std::string kRecordPrefix = ".rakumore-save-";
const std::string kUndoMark = "-undo";
const std::string kNote = "-told";
const std::string kSetAside = "-set-aside";
const std::string kKept = ".kept-";
const std::string kHeading = "rakumore save of several files 3";
// The build before had no line of what to do again.
const std::string kHeadingWithoutAgain = "rakumore save of several files 2";
// The build before named each file by its whole path.
const std::string kHeadingOfPaths = "rakumore save of several files 1";

bool isTag(std::string_view s)
{
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

bool endsWith(std::string_view s, std::string_view end)
{
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool isRecordName(std::string_view name)
{
    if (name.size() <= kRecordPrefix.size() ||
        name.substr(0, kRecordPrefix.size()) != kRecordPrefix)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kRecordPrefix.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// A text that a line of the record holds as it is: no line end or other
// control character.
bool isLineText(std::string_view s)
{
    return std::none_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// The record's lines, as many as it has up to `most`; more than that is
// no record a save wrote.
std::optional<std::vector<std::string_view>> linesOf(std::string_view text, std::size_t most)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        if (lines.size() == most)
            return std::nullopt;
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// Checks one entry against the tree: a record file of the tree's own
// folders, a temporary of the form a save makes beside it, names the system
// takes. The problem, or none.
std::optional<std::string> problemOf(const Entry& e, const std::string& tag, const SaveTree& tree)
{
    if (e.folder.empty() || e.file.empty() || e.folder == "." || e.folder == ".." ||
        e.file == "." || e.file == ".." || !tree.layout->isFolder(e.folder) ||
        !tree.layout->isRecordFile(e.folder, e.file))
        return "データのフォルダーのファイルではないものを指しています。";
    if (!wholewrite::isTemporaryOf(e.temporary, e.file))
        return "保存が使う名前ではないものを指しています。";
    if (tree.pathOf(e.folder, keptName(e.file, tag)).native().size() >= PATH_MAX ||
        keptName(e.file, tag).size() > NAME_MAX || e.temporary.size() > NAME_MAX)
        return "名前が長すぎます。";
    return std::nullopt;
}

// A path of the build before, under the tree's root: its folder and file.
std::optional<std::pair<std::string, std::string>> underRoot(std::string_view path,
                                                             const SaveTree& tree)
{
    const fs::path p{std::string(path)};
    if (!p.is_absolute())
        return std::nullopt;
    for (const fs::path& part : p.relative_path())
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;
    fs::path root = tree.root;
    if (!root.has_filename())
        root = root.parent_path();
    if (p.parent_path().parent_path() != root)
        return std::nullopt;
    return std::pair{p.parent_path().filename().native(), p.filename().native()};
}

// A record of the build before: every file and temporary by its whole path,
// with the new content's size and hash, which nothing uses now. Read only
// where every path lies under this tree's root.
Reading parseOfPaths(const std::vector<std::string_view>& lines, const SaveTree& tree)
{
    Reading out;
    std::size_t count = 0;
    if (lines.size() < 4 || lines[1].substr(0, 4) != "tag " || !isTag(lines[1].substr(4)) ||
        std::from_chars(lines[2].data(), lines[2].data() + lines[2].size(), count).ptr !=
            lines[2].data() + lines[2].size()) {
        out.problem = "記録の形になっていません。";
        return out;
    }
    Record r;
    r.tag = std::string(lines[1].substr(4));
    for (std::size_t i = 0; i < count && 3 + 5 * i < lines.size(); ++i)
        out.named.emplace_back(lines[3 + 5 * i]);
    if (count == 0 || count > kMaxEntries || lines.size() != 4 + 5 * count ||
        lines.back() != "end") {
        out.problem = "記録の形になっていません。";
        return out;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 3 + 5 * i;
        const auto place = underRoot(lines[at], tree);
        const auto temporary = underRoot(lines[at + 1], tree);
        if (!place || !temporary || temporary->first != place->first ||
            (lines[at + 2] != "0" && lines[at + 2] != "1")) {
            out.problem = "データのフォルダーの外のファイルを指しています。";
            return out;
        }
        r.entries.push_back({place->first, place->second, temporary->second, lines[at + 2] == "1"});
    }
    out.record = std::move(r);
    return out;
}

} // namespace

std::string keptName(std::string_view file, std::string_view tag)
{
    std::string name(file);
    name.append(kKept);
    name.append(tag);
    return name;
}

std::optional<std::string> tagOfKeptName(std::string_view name)
{
    const std::size_t at = name.rfind(kKept);
    if (at == std::string_view::npos || at == 0)
        return std::nullopt;
    return std::string(name.substr(at + kKept.size()));
}

fs::path pathOf(const SaveTree& tree, const Entry& e)
{
    return tree.pathOf(e.folder, e.file);
}

fs::path temporaryOf(const SaveTree& tree, const Entry& e)
{
    return tree.pathOf(e.folder, e.temporary);
}

fs::path keptOf(const SaveTree& tree, const Entry& e, const std::string& tag)
{
    return tree.pathOf(e.folder, keptName(e.file, tag));
}

Name kindOf(std::string_view name)
{
    if (isRecordName(name))
        return Name::Record;
    if (endsWith(name, kUndoMark) && isRecordName(name.substr(0, name.size() - kUndoMark.size())))
        return Name::UndoMark;
    if (endsWith(name, kNote) && isRecordName(name.substr(0, name.size() - kNote.size())))
        return Name::Note;
    // A second record set aside under the same name takes a number after it.
    const std::size_t aside = name.find(kSetAside);
    if (aside != std::string_view::npos && isRecordName(name.substr(0, aside)))
        return Name::SetAside;
    return Name::Other;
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

std::string undoMarkOf(const std::string& record)
{
    return record + kUndoMark;
}

std::string recordOfUndoMark(std::string_view mark)
{
    return std::string(mark.substr(0, mark.size() - kUndoMark.size()));
}

std::string noteOf(const std::string& record)
{
    return record + kNote;
}

std::string setAsideOf(const std::string& record)
{
    return record + kSetAside;
}

namespace
{

// A description of the caller's, held to one line of the record's bound,
// so that the record reads back as written.
std::string oneLine(const std::string& text)
{
    std::size_t size = std::min(text.size(), kMaxWhat);
    while (size > 0 && size < text.size() &&
           (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
        --size;
    std::string line = text.substr(0, size);
    for (char& c : line)
        if (!isLineText(std::string_view(&c, 1)))
            c = ' ';
    return line;
}

} // namespace

std::string serialize(const Record& r)
{
    std::string out = kHeading + "\ntag " + r.tag + "\nwhat " + oneLine(r.what) + "\nagain " +
                      oneLine(r.again) + "\ncount " + std::to_string(r.entries.size()) + "\n";
    for (const Entry& e : r.entries)
        out += e.folder + "/" + e.file + "\n" + e.temporary + "\n" + (e.existed ? "1" : "0") + "\n";
    out += "end\n";
    return out;
}

namespace
{

Reading parseLines(const std::string& text, const SaveTree& tree)
{
    Reading out;
    const auto lines = linesOf(text, 7 + 5 * kMaxEntries);
    if (!lines || lines->empty()) {
        out.problem = "記録の形になっていません。";
        return out;
    }
    if ((*lines)[0] == kHeadingOfPaths)
        return parseOfPaths(*lines, tree);
    // The build before wrote no line of what to do again: it reads as if
    // that line were empty.
    std::vector<std::string_view> l = *lines;
    if (l[0] == kHeadingWithoutAgain && l.size() >= 3) {
        l[0] = kHeading;
        l.insert(l.begin() + 3, "again ");
    }
    std::size_t count = 0;
    const bool head = l[0] == kHeading && l.size() >= 6 && l[1].substr(0, 4) == "tag " &&
                      isTag(l[1].substr(4)) && l[2].substr(0, 5) == "what " &&
                      l[2].size() <= 5 + kMaxWhat && isLineText(l[2]) &&
                      l[3].substr(0, 6) == "again " && l[3].size() <= 6 + kMaxWhat &&
                      isLineText(l[3]) && l[4].substr(0, 6) == "count " &&
                      std::from_chars(l[4].data() + 6, l[4].data() + l[4].size(), count).ptr ==
                          l[4].data() + l[4].size();
    for (std::size_t i = 0; head && i < count && 5 + 3 * i < l.size(); ++i)
        out.named.emplace_back(l[5 + 3 * i]);
    if (!head || count == 0 || count > kMaxEntries || l.size() != 6 + 3 * count ||
        l.back() != "end") {
        out.problem = "記録の形になっていません。";
        return out;
    }
    Record r;
    r.tag = std::string(l[1].substr(4));
    r.what = std::string(l[2].substr(5));
    r.again = std::string(l[3].substr(6));
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view place = l[5 + 3 * i];
        const std::size_t slash = place.find('/');
        const std::string_view existed = l[7 + 3 * i];
        if (slash == std::string_view::npos || (existed != "0" && existed != "1")) {
            out.problem = "記録の形になっていません。";
            return out;
        }
        r.entries.push_back({std::string(place.substr(0, slash)),
                             std::string(place.substr(slash + 1)), std::string(l[6 + 3 * i]),
                             existed == "1"});
    }
    out.record = std::move(r);
    return out;
}

} // namespace

Reading parse(const std::string& text, const SaveTree& tree)
{
    Reading out = parseLines(text, tree);
    if (!out.record)
        return out;
    std::set<std::string> files, temporaries;
    for (const Entry& e : out.record->entries) {
        auto problem = problemOf(e, out.record->tag, tree);
        if (!problem && (!files.insert(e.folder + "/" + e.file).second ||
                         !temporaries.insert(e.folder + "/" + e.temporary).second))
            problem = "同じファイルを二度指しています。";
        if (problem) {
            out.problem = *problem;
            out.record.reset();
            return out;
        }
    }
    return out;
}

namespace
{
std::atomic<std::uint64_t> written{0};
} // namespace

std::uint64_t recordsWritten()
{
    return written.load();
}

int write(const fs::path& root, const fs::path& record, const std::string& bytes)
{
    ++written;
    int err = wholewrite::writeSmallFile(
        record, bytes, {FaultPoint::RecordWrite, FaultPoint::RecordSync, FaultPoint::RecordPlace});
    if (err)
        return err;
    if ((err = wholewrite::syncFolder(root)) != 0) {
        // Nothing has moved yet: the save fails whole, and its record goes.
        wholewrite::removeName(record);
        return err;
    }
    return 0;
}

} // namespace platform::saverecord
