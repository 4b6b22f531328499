#pragma once
// The employee's own conditions as the dependants window reads them from
// the employee register: the first sixteen lines of the record, of which
// lines 10–16 hold the statuses 1–7, each empty or exactly its word.

#include "records/recordtext.h"

#include <array>
#include <filesystem>
#include <string>

namespace yearend
{

inline constexpr int kOwnConditionCount = 7;
// The statuses by name.
enum OwnStatus : int {
    kOwnSpecialDisabled = 1,
    kOwnDisabled = 2,
    kOwnElderly = 3,
    kOwnWidow = 4,
    kOwnSpecialWidow = 5,
    kOwnWidower = 6,
    kOwnWorkingStudent = 7,
};
// Status 1–7 and the word each holds when set (index 0 unused).
inline constexpr std::array<const char*, kOwnConditionCount + 1> kOwnConditionWords = {
    "", "特別障害者", "障害者", "老年者", "寡婦", "特別寡婦", "寡夫", "勤労学生"};

struct OwnConditions {
    std::array<std::string, kOwnConditionCount + 1> status{};
    // Status s holds exactly its word.
    bool has(int s) const { return status[s] == kOwnConditionWords[s]; }
    bool operator==(const OwnConditions&) const = default;
};

// A record shorter than sixteen lines, one that cannot be decoded or one
// that does not fit the register's 43 lines is Unreadable.
records::Load<OwnConditions> readOwnConditions(const std::filesystem::path& employeeRecord);

} // namespace yearend
