/*
 * Converts an employee record into its stored lines and back, and reads the numbers the operator
 * types. employeeRecordWriter and readEmployeeRecord walk the fields in the same order, status
 * slots 1–18 and pay-kind slots 1–4 included. wholeNumber caps a parsed number, and birthField and
 * employeeNumberIn narrow it further. firstFreeEmployeeNumber probes the record files by key,
 * starting from the lowest employee number.
 */
#include "registry/employeerecord.h"

#include "records/amounts.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"

namespace registry
{

namespace
{

// Field names for the warning that refuses a text, as the window labels them.
constexpr std::array<const char*, kStatusSlots + 1> kStatusField = {"",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "",
                                                                    "就職・退職の年",
                                                                    "就職・退職の月",
                                                                    "就職・退職の日",
                                                                    "",
                                                                    ""};

} // namespace

records::RecordWriter employeeRecordWriter(const EmployeeRecord& r)
{
    records::RecordWriter w;
    w.number(r.employeeNumber)
        .text(r.furigana, "フリガナ")
        .text(r.name, "氏名")
        .text(r.address1, "住所(上欄)")
        .text(r.birthEra, "生年月日")
        .number(r.birthYear)
        .number(r.birthMonth)
        .number(r.birthDay)
        .text(r.position, "役職");
    // Slot 0 is never written; only slots 14–16 tag their text with a box name, and the other
    // slots pass an empty name.
    for (int s = 1; s <= kStatusSlots; ++s)
        w.text(r.status[s], kStatusField[s]);
    for (int k = 1; k <= kPayKindSlots; ++k)
        w.text(r.payKind[k]);
    w.text(r.address2, "住所(下欄)");
    w.placeholders(2);
    return w;
}

records::Load<EmployeeRecord> readEmployeeRecord(const records::fs::path& p)
{
    return records::readRecordFile<EmployeeRecord>(
        p, records::kEmployeeRecordLines, [&](records::RecordReader& in, EmployeeRecord& r) {
            r.employeeNumber = in.number();
            r.furigana = in.text();
            r.name = in.text();
            r.address1 = in.text();
            r.birthEra = in.text();
            r.birthYear = in.number();
            r.birthMonth = in.number();
            r.birthDay = in.number();
            r.position = in.text();
            for (int s = 1; s <= kStatusSlots; ++s)
                r.status[s] = in.text();
            for (int k = 1; k <= kPayKindSlots; ++k)
                r.payKind[k] = in.text();
            r.address2 = in.text();
            // A record file is named by its key, whose last two digits are
            // the employee's number: one that says another is another's
            // record.
            const auto key = records::recordFileNumber(p);
            // The check runs only when the file name yields a number: a file keyed 1203 must hold
            // employee number 3, or the whole read is refused.
            if (key && r.employeeNumber != *key % 100)
                in.refuse();
        });
}

std::optional<std::int64_t> wholeNumber(const std::string& utf8)
{
    // Twelve digits are more than any box of the record holds.
    constexpr std::int64_t kLimit = 999'999'999'999;
    // Parsing is left to parseWhole, and this only caps the magnitude: 1,000,000,000,000 gives
    // nothing, while -999,999,999,999 passes.
    auto v = records::parseWhole(utf8);
    if (v && (*v > kLimit || *v < -kLimit))
        return std::nullopt;
    return v;
}

std::int32_t birthField(const std::string& utf8)
{
    auto v = wholeNumber(utf8);
    // A value outside -32768..32767, such as 40000, becomes 0, the same as an empty box or one
    // that does not parse.
    if (!v || *v < INT16_MIN || *v > INT16_MAX)
        return 0;
    return static_cast<std::int32_t>(*v);
}

std::optional<int> employeeNumberIn(const std::string& utf8)
{
    auto v = wholeNumber(utf8);
    // A number that parses but fails validEmployee gives nothing, as does text that is no number.
    if (!v || !records::validEmployee(*v))
        return std::nullopt;
    return static_cast<int>(*v);
}

int firstFreeEmployeeNumber(int companyCode)
{
    int n = records::kMinEmployee;
    for (; n <= records::kMaxEmployee; ++n) {
        auto key = records::personKey(companyCode, n);
        // When no key can be formed for a number, the scan answers kMinEmployee rather than the
        // number it had reached.
        if (!key)
            return records::kMinEmployee;
        // A record whose first line is there is taken, whatever the line
        // holds: a damaged record is no free number.
        records::RecordReader in(records::employeeRecordPath(*key));
        // Only the first line is read, and a failed read ends the scan at n. With records 1 and 2
        // present and 3 absent, the answer is 3. With every record present, n ends one past
        // kMaxEmployee.
        in.skip();
        if (!in.ok())
            break;
    }
    return n;
}

} // namespace registry
