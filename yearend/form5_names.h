#pragma once
// The numbers of the dependants window's controls, by what they stand for.

#include "yearend/rules/dependants.h"

#include <cstdint>

namespace yearend::form5
{

inline constexpr int kYearBox = 73, kCompanyBox = 161, kEmployeeBox = 162;
inline constexpr int kHeadCountBox = 48, kTotalBox = 23, kGrandCountBox = 82;
inline constexpr int kOwnConditionBox = 50, kMarkCycleBox = 45, kKeptZeroBox = 26;
inline constexpr int kSpouseRelationBox = 14, kSpouseIncomeBox = 21;
inline constexpr int kSpouseConditionButton = 23, kSpouseMarkButton = 20;

// The buttons, by what they do.
inline constexpr int kYearButton = 36, kClearButton = 10, kGridClearButton = 8;
inline constexpr int kSpouseRowClearButton = 24, kTotalsClearButton = 6;
inline constexpr int kSpouseConditionsClearButton = 5, kCountsClearButton = 29;
inline constexpr int kHeadCountUpButton = 15, kHeadCountClearButton = 28;
inline constexpr int kNoticeButton = 31, kEndButton = 14, kComputeButton = 3;
inline constexpr int kLoadButton = 9, kPreviousYearButton = 12, kOwnConditionsButton = 22;
// The label of the deduction total, a button that does nothing.
inline constexpr int kTotalLabelButton = 30;
// The employee's two 〇 toggles (rows 障害者/勤労学生 and 特別障害者) and their flags.
inline constexpr int kOwnDisabledToggle = 1, kOwnSpecialToggle = 2;
inline constexpr int kOwnDisabledFlag = 80, kOwnSpecialFlag = 81;
// The employee's selectors: 障害者 (also 寡婦, 寡夫, 勤労学生), 特別障害者,
// 特別寡婦 and 老年者.
inline constexpr int kOwnDisabledOption = 1, kOwnSpecialOption = 2;
inline constexpr int kOwnSpecialWidowOption = 12, kOwnElderlyOption = 7;

// Grid boxes by row (1–6) and column (1–8); column 4 is the row's mark box.
inline constexpr int kGridBoxes[6][8] = {
    {13, 14, 15, 39, 19, 20, 21, 22}, {24, 25, 5, 38, 30, 31, 32, 33},
    {35, 36, 6, 37, 41, 42, 43, 44},  {46, 47, 12, 34, 52, 53, 54, 55},
    {57, 58, 16, 29, 63, 64, 65, 66}, {68, 69, 17, 28, 74, 75, 76, 77},
};
inline constexpr int kMarkButtons[6] = {20, 19, 21, 18, 17, 16};

// The condition table, rows in screen order (see ConditionRow): the row's
// label, its 本人 and 配偶者 toggles (0 where the row has none), its typed
// 扶養家族 count and its 合計.
struct ConditionRowBoxes {
    int label;
    const char* caption;
    int employeeToggle, spouseToggle, count, total;
};
inline constexpr ConditionRowBoxes kConditionTable[6] = {
    {71, "障害者/勤労学生", 1, 25, 91, 92},  {67, "特別障害者", 2, 26, 90, 96},
    {62, "同居特別障害者 ", 0, 27, 89, 100}, {61, "老 人 扶 養", 0, 13, 88, 51},
    {60, "特定扶養家族", 0, 0, 87, 59},      {56, "同居老親等", 0, 0, 86, 70},
};

// Each toggle's hidden press counter and flag; the employee's two toggles
// form one group, the spouse's four another.
struct Toggle {
    int button, counter, flag;
    bool spouse;
};
inline constexpr Toggle kToggles[6] = {
    {1, 84, 80, false},   {2, 85, 81, false},   {25, 104, 108, true},
    {26, 103, 107, true}, {27, 102, 106, true}, {13, 101, 105, true},
};
// The marks a load restores for the spouse, rows 1–4.
inline constexpr int kRestoredSpouseMarks[4] = {99, 98, 97, 95};
// The spouse's 老人 toggle (row 老人扶養); her other three are her disability.
inline constexpr int kSpouseElderlyToggle = 13;

// The spouse's four conditions, rows 1–4: the amount that stores the
// condition, the selector that sets it, the 〇 toggle that marks it and the
// word 条件変更 shows for it. The first three are her disability, one at a
// time; the fourth, her age, stands beside any of them.
struct SpouseCondition {
    int amountIndex;
    std::int32_t amount;
    int option, toggle;
    const char* word;
};
inline constexpr SpouseCondition kSpouseConditions[4] = {
    {kSpouseDisabled, kDisabledAmount, 3, 25, "障害者"},
    {kSpouseSpecialDisabled, kSpecialDisabledAmount, 4, 26, "特別障害者"},
    {kSpouseLivingSpecialDisabled, kLivingSpecialDisabledAmount, 5, 27, "同居特別障害者"},
    {kSpouseElderly, kElderlySpouseAmount, 6, 13, "老人扶養"},
};
inline constexpr int kSpouseDisabilities = 3;
inline constexpr const SpouseCondition& kSpouseElderlyCondition = kSpouseConditions[3];

} // namespace yearend::form5
