#include "registry/remarks.h"

namespace registry
{

records::RecordWriter remarksWriter(const Remarks& r)
{
    records::RecordWriter w;
    w.text(r.line1, "特記事項 1行目").text(r.line2, "特記事項 2行目");
    return w;
}

records::Load<Remarks> readRemarks(const records::fs::path& p)
{
    const auto fields = [](records::RecordReader& in, Remarks& r) {
        // An empty file holds no remarks, which is no damage.
        if (in.lineCount() == 0)
            return;
        r.line1 = in.text();
        r.line2 = in.text();
    };
    return records::readRecordFile<Remarks>(p, kRemarksLines, fields);
}

} // namespace registry
