#pragma once
// The two remark lines an employee carries per tax year ("特記事項"),
// printed on the withholding statement.

#include "records/recordtext.h"

#include <string>

namespace registry
{

struct Remarks {
    std::string line1, line2;
    bool operator==(const Remarks&) const = default;
};

records::RecordWriter remarksWriter(const Remarks& r);

struct RemarksRead {
    records::RecordReader::Status status = records::RecordReader::Status::Missing;
    Remarks remarks; // meaningful only when status is Ok
    bool ok() const { return status == records::RecordReader::Status::Ok; }
};
// An empty file is no remarks; one with a line but not both counts as
// unreadable.
RemarksRead readRemarks(const records::fs::path& p);

} // namespace registry
