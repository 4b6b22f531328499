#pragma once
// How a year-end record came off the disk: read whole, not there (a new,
// blank record), or there but short, damaged or undecodable, which a
// window reports and never writes over unasked.

#include "records/recordtext.h"

#include <filesystem>
#include <utility>

namespace yearend
{

enum class LoadStatus { Ok, Missing, Unreadable };

template <class Record> struct RecordLoad {
    LoadStatus status = LoadStatus::Missing;
    // Blank unless the status is Ok.
    Record record;
};

// Reads a year-end record: readFields takes its fields from the reader in
// their order. A missing file is a blank record; one that does not read
// whole gives a blank record too, marked Unreadable.
template <class Record, class ReadFields>
RecordLoad<Record> readRecordFile(const std::filesystem::path& path, ReadFields readFields)
{
    records::RecordReader r(path);
    RecordLoad<Record> out;
    if (r.missing())
        return out;
    Record rec;
    readFields(r, rec);
    if (!r.ok()) {
        out.status = LoadStatus::Unreadable;
        return out;
    }
    out.status = LoadStatus::Ok;
    out.record = std::move(rec);
    return out;
}

} // namespace yearend
