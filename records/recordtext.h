#pragma once
// The text form shared by every record file: CP932, one field per line,
// CR LF after every line, numbers in decimal, texts between double quotes
// with nothing escaped. A record is known only by the order of its lines.

#include "platform/core/files.h"
#include "records/load.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace records
{

namespace fs = std::filesystem;

// Why a text cannot go into a record: it would end its field or its line
// early, or it has no CP932 form that reads back as typed. std::nullopt
// when it can.
std::optional<std::string> textProblem(const std::string& utf8);

class RecordWriter
{
  public:
    RecordWriter& number(std::int64_t v);
    // field names the box the text came from, for the warning that refuses it.
    RecordWriter& text(const std::string& utf8, const std::string& field = {});
    // The literal lines "予備<from>" to "予備12" that end most records.
    RecordWriter& placeholders(int from = 1);

    std::size_t lineCount() const { return lines_.size(); }
    // The first text that cannot be stored: its field (by name, else
    // "<line> 行目") and why.
    struct Refusal {
        std::string field;
        std::string problem;
    };
    std::optional<Refusal> refusal() const;
    std::optional<std::string> refusedField() const;
    // The file's bytes; only meaningful when refusedField() is empty.
    std::string bytes() const;
    platform::FileResult writeTo(const fs::path& p) const;

  private:
    // A line's bytes in the file, without its CR LF; for a text that
    // cannot be stored, why not.
    struct Line {
        std::string bytes;
        std::string field;
        std::string problem;
    };
    std::vector<Line> lines_;
};

// The largest record file that is read. The largest the program writes is
// the ledger: 117 lines, most of them numbers; even if every line held a
// text of the longest a box takes (32,767 characters, two bytes each in
// CP932) it would stay under 8 MB. A file beyond twice that is no record
// of ours and is refused before it is read, so that a runaway file is told
// at once instead of holding up every list it belongs to.
inline constexpr std::uintmax_t kLargestRecordFile = 16 * 1024 * 1024;

class RecordReader
{
  public:
    explicit RecordReader(const fs::path& p);

    // How the file itself came off the disk, whatever its fields hold.
    LoadStatus status() const { return status_; }
    bool missing() const { return status_ == LoadStatus::Missing; }
    // The whole read so far came from an existing, readable file that fits
    // its layout where one is held to, no field was asked for beyond its
    // end, and every number field held a number.
    bool ok() const { return status_ == LoadStatus::Ok && !damaged_; }
    // Why the read is not ok, as found while reading: what stood in the
    // file's place, or a content that is damaged.
    ReadFailure failure() const { return failure_; }
    // The 1-based line where reading failed (0 when it did not).
    int failedLine() const { return failedLine_; }
    std::size_t lineCount() const { return lineCount_; }

    // The next field as a number; an empty line is 0. A line that holds
    // anything but a whole number of 32 bits marks the file damaged and
    // gives 0: read as 0, a damaged amount would be computed with and
    // stored back as if the clerk had entered it.
    std::int32_t number();
    // Passes over the next field, whatever it holds.
    void skip();
    // The next field as a text: between its quotes (cut at an inner quote),
    // or the whole line when unquoted.
    std::string text();
    // Marks the content damaged though every field read: a record whose
    // fields say it is another file's.
    void refuse();
    // Holds the file to its record's layout of so many lines, before any
    // field is read: after its last line come at most lines of blanks, as
    // an editor may leave them, and blank lines never stand before its
    // data. Lines before the data would have every field read from its
    // neighbour's line, a ledger's amounts a row off; text after the end is
    // no part of this record. A blank first line is a field left blank only
    // in a record that ends on the layout's last line, as every writer ends
    // it. Lines short of the layout are the fields' business.
    void holdToLayout(std::size_t lines);

    // What a reading that took its fields from here gives: record when
    // every field read, else a blank record, Missing or Unreadable with why.
    template <class Record> Load<Record> load(Record record) const
    {
        Load<Record> out;
        if (missing())
            return out;
        if (!ok()) {
            out.status = LoadStatus::Unreadable;
            out.failure = failure_;
            return out;
        }
        out.status = LoadStatus::Ok;
        out.record = std::move(record);
        return out;
    }

  private:
    // The next line, without its line end; nothing past the last.
    std::optional<std::string_view> next();
    void refuseAt(std::size_t line, ReadFailure why);

    LoadStatus status_ = LoadStatus::Ok;
    ReadFailure failure_ = ReadFailure::Damaged;
    bool damaged_ = false;
    int failedLine_ = 0;
    // The decoded text, read line by line where the fields are asked for:
    // however many lines a file holds, the reading takes no more than the
    // text itself.
    std::string text_;
    std::size_t cursor_ = 0; // where the next line starts
    std::size_t lineCount_ = 0;
    std::size_t linesRead_ = 0;
};

// Reads a record of layoutLines lines, its writer's placeholders
// included: readFields takes its fields from the reader in their order. A
// missing file is a blank record; one that does not read whole or does not
// fit the layout gives a blank record too, marked Unreadable with why.
template <class Record, class ReadFields>
Load<Record> readRecordFile(const fs::path& path, std::size_t layoutLines, ReadFields readFields)
{
    RecordReader r(path);
    if (r.missing())
        return r.load(Record{});
    r.holdToLayout(layoutLines);
    Record rec{};
    readFields(r, rec);
    return r.load(std::move(rec));
}

} // namespace records
