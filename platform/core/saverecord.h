#pragma once
// The record a save of several files writes in its tree's root before its
// first move, so that a save cut short by a kill or a power cut can be undone
// or completed as a whole at the next start; and the names that stand beside
// it. A record names its files by their folder and name in the tree, never by
// a path outside it, and is read as input that a clerk's copy of the tree,
// a damaged disk or another hand may have changed: what it names is checked
// against the tree's layout before anything is touched. For platform's own
// files only.

#include "platform/core/savetree.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::saverecord
{

struct Entry {
    std::string folder, file; // below the tree's root
    std::string temporary;    // the new content's name beside the file
    bool existed = false;     // a file stood there when the save began
};

struct Record {
    // The old files' kept names are "NAME.kept-" and this tag.
    std::string tag;
    // What was being saved, in the clerk's words ("会社コード 1、個人コード
    // 1 の 1月分の給与の記帳"); empty when the save gave none.
    std::string what;
    // What the clerk does once it is undone, in a sentence of his words
    // ("このリストアは済んでいないので、もう一度リストアしてください。");
    // empty for what he typed, saved again.
    std::string again;
    std::vector<Entry> entries;
};

// A whole company's restore saves its record and 99 employees' seven files
// each: 694 entries. A record beyond these bounds is none a save wrote, and
// is not read whole.
inline constexpr std::size_t kMaxEntries = 2000;
inline constexpr std::size_t kMaxBytes = 1 << 20;
// The longest description a record holds.
inline constexpr std::size_t kMaxWhat = 1000;

// The name an old file keeps while the files move: "NAME.kept-TAG".
std::string keptName(std::string_view file, std::string_view tag);
// Whether the name looks like a kept name, and its tag.
std::optional<std::string> tagOfKeptName(std::string_view name);
fs::path pathOf(const SaveTree& tree, const Entry& e);
fs::path temporaryOf(const SaveTree& tree, const Entry& e);
fs::path keptOf(const SaveTree& tree, const Entry& e, const std::string& tag);

// The names beside a record: a record (".rakumore-save-TIME-PID"), its undo
// mark, the note of what the clerk is to be told, and a record set aside as
// one no start recovers from.
enum class Name { Record, UndoMark, Note, SetAside, Other };
Name kindOf(std::string_view name);
std::string newRecordName();
std::string undoMarkOf(const std::string& record);
// The record an undo mark (Name::UndoMark) belongs to.
std::string recordOfUndoMark(std::string_view mark);
std::string noteOf(const std::string& record);
std::string setAsideOf(const std::string& record);

std::string serialize(const Record& r);

// An undo mark says, in its content, that the save whose files it marks
// failed while its process ran, and that the process told the clerk so:
// the next start does not tell it as a save a stop cut short.
inline constexpr std::string_view kToldFailure = "told";

// What a record's bytes say, checked against the tree: the record, or why
// it is none the program wrote for this tree, with the names it holds as
// far as they can be told.
struct Reading {
    std::optional<Record> record;
    std::string problem;
    std::vector<std::string> named;
};
Reading parse(const std::string& text, const SaveTree& tree);

// Writes the record's bytes whole and durable at `record` in the tree's
// root: through a temporary synced, then the root synced. The errno of a
// failure, which leaves no record behind; nothing allocates once the record
// stands.
int write(const fs::path& root, const fs::path& record, const std::string& bytes);
// How many records this process has begun to write: a listing that found
// none in a root stays true until this moves or the root changes.
std::uint64_t recordsWritten();

} // namespace platform::saverecord
