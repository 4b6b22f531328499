#pragma once
// How a year-end record came off the disk: read whole, not there (a new,
// blank record), or there but short, damaged or undecodable, which a
// window reports and never writes over unasked.

#include <filesystem>

namespace yearend
{

enum class LoadStatus { Ok, Missing, Unreadable };

template <class Record> struct RecordLoad {
    LoadStatus status = LoadStatus::Missing;
    // Blank unless the status is Ok.
    Record record;
};

} // namespace yearend
