#pragma once
// How a record came off the disk: read whole, not there (a new, blank
// record), or there but not to be read, and then why. The why is found
// where the file is read and travels with the result, so that a warning
// tells the file as it was read, even if it has changed since.

#include <optional>

namespace records
{

// Why a file that is there did not read.
enum class ReadFailure {
    Folder,       // a folder stands in its place
    NotAFile,     // a named pipe, a device, a socket
    Link,         // a symbolic link, never read through
    NoRecord,     // nothing but empty lines and blanks
    NoPermission, // the user may not read it
    TooLarge,     // far beyond any record, refused before it is read
    ReadError,    // the system failed the read: the content is not known
    BlankFirst,   // a blank first line: the record would be read shifted
    LinesAfter,   // a line beyond the record's last that holds something
    HalfSaved,    // not there, while a save cut short that names it still stands
    Damaged       // short, undecodable, a field that is not what it should be
};

enum class LoadStatus { Ok, Missing, Unreadable };

template <class Record> struct Load {
    LoadStatus status = LoadStatus::Missing;
    // Blank unless the status is Ok.
    Record record{};
    // Why it did not read; meaningful only when the status is Unreadable.
    ReadFailure failure = ReadFailure::Damaged;

    bool ok() const { return status == LoadStatus::Ok; }
    bool missing() const { return status == LoadStatus::Missing; }
    bool unreadable() const { return status == LoadStatus::Unreadable; }
    // Why it did not read; nothing when it read or is not there.
    std::optional<ReadFailure> whyUnreadable() const
    {
        return unreadable() ? std::optional<ReadFailure>(failure) : std::nullopt;
    }
};

} // namespace records
