#include "registry/employeerecord.h"

#include "records/keys.h"
#include "records/paths.h"

namespace registry {

namespace {

// Field names for the warning that refuses a text, as the window labels them.
constexpr std::array<const char*, kStatusSlots + 1> kStatusField = {
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "就職・退職の年", "就職・退職の月",
    "就職・退職の日", "", ""};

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
    for (int s = 1; s <= kStatusSlots; ++s)
        w.text(r.status[s], kStatusField[s]);
    for (int k = 1; k <= kPayKindSlots; ++k)
        w.text(r.payKind[k]);
    w.text(r.address2, "住所(下欄)");
    w.placeholders(2);
    return w;
}

EmployeeRecordRead readEmployeeRecord(const records::fs::path& p)
{
    records::RecordReader in(p);
    EmployeeRecordRead out;
    out.status = in.status();
    if (!in.ok())
        return out;
    EmployeeRecord& r = out.record;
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
    if (!in.ok()) {
        out.status = records::RecordReader::Status::Unreadable;
        out.record = {};
    }
    return out;
}

std::optional<std::int64_t> wholeNumber(const std::string& utf8)
{
    // Full-width digits, minus and blanks map onto their ASCII forms first.
    std::string s;
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBC) {
            auto d = static_cast<unsigned char>(utf8[i + 2]);
            if (d >= 0x90 && d <= 0x99) {
                s += static_cast<char>('0' + (d - 0x90));
                i += 3;
                continue;
            }
            if (d == 0x8D) { // －
                s += '-';
                i += 3;
                continue;
            }
        }
        if (c == 0xE3 && utf8.compare(i, 3, "\u3000") == 0) {
            s += ' ';
            i += 3;
            continue;
        }
        s += static_cast<char>(c);
        ++i;
    }
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::nullopt;
    std::size_t e = s.find_last_not_of(" \t") + 1;
    bool negative = false;
    if (s[b] == '-' || s[b] == '+') {
        negative = s[b] == '-';
        ++b;
    }
    if (b == e || e - b > 12)
        return std::nullopt;
    std::int64_t v = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return negative ? -v : v;
}

std::int32_t birthField(const std::string& utf8)
{
    auto v = wholeNumber(utf8);
    if (!v || *v < INT16_MIN || *v > INT16_MAX)
        return 0;
    return static_cast<std::int32_t>(*v);
}

std::optional<int> employeeNumberIn(const std::string& utf8)
{
    auto v = wholeNumber(utf8);
    if (!v || !records::validEmployee(*v))
        return std::nullopt;
    return static_cast<int>(*v);
}

int firstFreeEmployeeNumber(int companyCode)
{
    int n = records::kMinEmployee;
    for (; n <= records::kMaxEmployee; ++n) {
        auto key = records::personKey(companyCode, n);
        if (!key)
            return records::kMinEmployee;
        records::RecordReader in(records::employeeRecordPath(*key));
        in.number();
        if (!in.ok())
            break;
    }
    return n;
}

} // namespace registry
