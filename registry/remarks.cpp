#include "registry/remarks.h"

namespace registry
{

records::RecordWriter remarksWriter(const Remarks& r)
{
    records::RecordWriter w;
    w.text(r.line1, "特記事項 1行目").text(r.line2, "特記事項 2行目");
    return w;
}

RemarksRead readRemarks(const records::fs::path& p)
{
    records::RecordReader in(p);
    RemarksRead out;
    out.status = in.status();
    if (!in.ok())
        return out;
    // An empty file holds no remarks, which is no damage.
    if (in.lineCount() == 0)
        return out;
    out.remarks.line1 = in.text();
    out.remarks.line2 = in.text();
    if (!in.ok()) {
        out.status = records::RecordReader::Status::Unreadable;
        out.remarks = {};
    }
    return out;
}

} // namespace registry
