#pragma once
// The employee register's record (one file per employee, all tax years),
// the literals its status and pay-kind slots hold, and the scan that
// proposes the next free employee number. Plain C++: the window only reads
// its boxes into an EmployeeRecord and writes one back.

#include "records/recordtext.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace registry
{

inline constexpr int kStatusSlots = 18;
inline constexpr int kPayKindSlots = 4;

// Status slots 1–18 (index 0 unused) and the text each holds when set.
// Slots 14–16 hold the change date as typed, so they have no literal.
inline constexpr std::array<const char*, kStatusSlots + 1> kStatusLiteral = {
    "",         "特別障害者", "障害者",   "老年者",   "寡婦",   "特別寡婦", "寡夫",
    "勤労学生", "夫あり",     "未成年者", "死亡退職", "外国人", "就　職",   "退　職",
    "",         "",           "",         "乙欄",     "災害者"};
inline constexpr int kChangeYearSlot = 14, kChangeMonthSlot = 15, kChangeDaySlot = 16;
inline constexpr int kJoinedSlot = 12, kLeftSlot = 13;

// Pay-kind slots 1–4 (index 0 unused).
inline constexpr std::array<const char*, kPayKindSlots + 1> kPayKindLiteral = {
    "", "役員報酬", "給与賞与", "給与", "専従者給与"};

inline constexpr std::array<const char*, 4> kBirthEras = {"明治", "大正", "昭和", "平成"};

struct EmployeeRecord {
    std::int32_t employeeNumber = 0;
    std::string furigana, name, address1;
    std::string birthEra;
    std::int32_t birthYear = 0, birthMonth = 0, birthDay = 0;
    std::string position;
    // Slots 1–18 and 1–4; index 0 is unused so that slot s is status[s].
    std::array<std::string, kStatusSlots + 1> status{};
    std::array<std::string, kPayKindSlots + 1> payKind{};
    std::string address2;

    bool operator==(const EmployeeRecord&) const = default;
};

// The 43 lines: the 32 fields, then "予備2" to "予備12". Texts carry the
// name of the box they come from, for the warning that refuses them.
records::RecordWriter employeeRecordWriter(const EmployeeRecord& r);

// Reads the 32 fields; a file too short for them, or one that does not fit
// the 43 lines, counts as unreadable.
records::Load<EmployeeRecord> readEmployeeRecord(const records::fs::path& p);

// A whole number as the operator types it: optional sign, ASCII or
// full-width digits, blanks around; nothing for anything else.
std::optional<std::int64_t> wholeNumber(const std::string& utf8);
// A birth year, month or day box: the number, 0 when the box holds none or
// one that the readers of the record (16-bit) could not take.
std::int32_t birthField(const std::string& utf8);
// The number box as registration and recall read it (wholeNumber), when it
// is an employee number 1–99; every action on the box's employee uses it,
// so that the record and its remarks are found under the same key.
std::optional<int> employeeNumberIn(const std::string& utf8);

// The first employee number from 1 upward whose record is missing or has no
// readable first line; 100 when 1 to 99 are all taken. Numbers above the
// first gap are not probed.
int firstFreeEmployeeNumber(int companyCode);

} // namespace registry
