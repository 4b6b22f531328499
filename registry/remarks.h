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

// Two lines, no placeholders.
inline constexpr std::size_t kRemarksLines = 2;
records::RecordWriter remarksWriter(const Remarks& r);

// An empty file is no remarks; one with a line but not both counts as
// unreadable.
records::Load<Remarks> readRemarks(const records::fs::path& p);

} // namespace registry
