#pragma once
// The basic and dependants deductions: the per-head amounts, the amounts the
// employee's and the spouse's conditions add, and the computation that turns
// the dependants window's marks and counts into the total the annual tax
// deducts. Plain C++: the window reads its boxes into DependantsInput and
// writes the result back.

#include <array>
#include <cstdint>

namespace yearend
{

// Indexes of the deduction amounts (1–17, as stored on lines 1–17).
enum DeductionIndex : int {
    kEmployeeElderly = 1,  // 老年者: the selector zeroes it, nothing sets it
    kEmployeeDisabled = 2, // 障害者, 寡婦, 寡夫 or 勤労学生
    kEmployeeSpecialDisabled = 3,
    kUnusedAmount = 4, // never part of the total
    kEmployeeSpecialWidow = 5,
    kSpouseDisabled = 6,
    kSpouseSpecialDisabled = 7,
    kSpouseLivingSpecialDisabled = 8,
    kSpouseElderly = 9,
    kRowAmountFirst = 10, // 10–15: the 合計 counts times their rates
    kBasicAmount = 16,    // (head count + 1) × 380,000
    kTotalAmount = 17,
};

// What each condition selector puts into its amount.
inline constexpr std::int32_t kDisabledAmount = 270000;
inline constexpr std::int32_t kSpecialDisabledAmount = 400000;
inline constexpr std::int32_t kSpecialWidowAmount = 350000;
inline constexpr std::int32_t kLivingSpecialDisabledAmount = 750000;
inline constexpr std::int32_t kElderlySpouseAmount = 100000;
// The basic deduction and the deduction per dependant (the employee counts one).
inline constexpr std::int32_t kPerHeadAmount = 380000;

// The six rows of the condition table in screen order, and the rate per head
// of each row's 合計.
enum ConditionRow : int {
    kRowDisabled = 1,              // 障害者/勤労学生
    kRowSpecialDisabled = 2,       // 特別障害者
    kRowLivingSpecialDisabled = 3, // 同居特別障害者
    kRowElderly = 4,               // 老人扶養
    kRowSpecific = 5,              // 特定扶養家族
    kRowLivingParents = 6,         // 同居老親等
};
inline constexpr int kConditionRows = 6;
std::int32_t rowRate(int row);
// The category (1–6, as stored on lines 18–23: 特定 before 老人) of a screen row.
int categoryOfRow(int row);

using Amounts = std::array<std::int32_t, 18>; // index 0 unused
// The sum of lines 1–16 but the unused 4: what line 17 holds.
std::int64_t totalOfLines(const Amounts& amounts);

// The category counts (1–8, as stored on lines 18–25): 1–6 the 合計 of the
// rows by categoryOfRow, then the head count and the spouse-condition flag.
inline constexpr int kHeadCountCategory = 7;

// The amounts that hold the employee's condition, set by his selectors.
inline constexpr int kEmployeeAmounts[4] = {kEmployeeElderly, kEmployeeDisabled,
                                            kEmployeeSpecialDisabled, kEmployeeSpecialWidow};
// While one of them is above 0 his condition is held by it, and his marks in
// the 合計 rows count for nothing.
bool employeeConditionByAmount(const Amounts& amounts);

// The spouse's condition is held by her amounts kSpouseDisabled to
// kSpouseElderly, one for each of the condition rows 1 障害者/勤労学生 to
// 4 老人扶養, set by her selector or her 〇: a row's condition is hers while
// its amount is above 0, and while any of them is, her marks in the 合計
// rows count for nothing. With a row: whether that row's condition is so
// held; without: whether any is.
bool spouseConditionByAmount(const Amounts& amounts, int row);
bool spouseConditionByAmount(const Amounts& amounts);

// What the employee's amount 2 holds: a disability (障害者), or a condition
// the register names that stands beside one (寡婦 or 寡夫, 勤労学生).
enum class EmployeeAmountKind { Disability, Widowhood, WorkingStudent };

// Whether the employee's own 〇 in row 1 (障害者/勤労学生) or 2 (特別障害者)
// counts in its row beside his amounts: not where his amount holds the
// same condition or the special grade (one disability class a person),
// but beside his 寡婦, 寡夫 or 特別寡婦, and a 特別障害者 〇 beside his
// 勤労学生 or beside his 障害者, which it then replaces.
bool employeeMarkCounts(const Amounts& amounts, EmployeeAmountKind kind, int row);

// The row (kRowDisabled, kRowSpecialDisabled) in which his own disability
// counts beside his amounts, 0 for none: his 〇s (`marks`, index 1 and 2)
// as employeeMarkCounts lets them, and the register's disability that his
// 〇 holds beside his amount 2 or 5 (`registeredRow`, 0 for none), which no
// press of a 〇 takes away. One disability a person: the special grade
// where it counts, else 障害者.
int employeeDisabilityRow(const Amounts& amounts, EmployeeAmountKind kind,
                          const std::array<std::int64_t, 3>& marks, int registeredRow);

struct DependantsInput {
    // 本人 marks of rows 1 and 2 (the toggles' flags); index 0 unused.
    std::array<std::int64_t, 3> employeeMarks{};
    // 配偶者 marks of rows 1–4: the toggles' flags and the marks a load restored.
    std::array<std::int64_t, 5> spouseMarks{};
    std::array<std::int64_t, 5> restoredSpouseMarks{};
    // The typed 扶養家族 counts of rows 1–6; a negative count counts 0.
    std::array<std::int64_t, 7> dependantCounts{};
    std::int64_t headCount = 0; // negative counts 0
    // The amounts the selectors set: 1, 2, 3, 5 (employee) and 6–9 (spouse).
    Amounts selectorAmounts{};
    EmployeeAmountKind employeeAmountKind = EmployeeAmountKind::Disability;
    // The row of his 〇 that holds the register's disability beside his
    // amount 2 or 5 (a register naming two of his conditions), 0 for none.
    int registeredDisabilityRow = 0;
    // A spouse who is a working student gets no deduction for it.
    bool spouseWorkingStudent = false;
    // The spouse's name is given: she is one of the head count, as a
    // spouse with a condition is.
    bool spouseNamed = false;
};

struct DependantsResult {
    enum class Status { Ok, Overflow, TooManyConditions };
    // The kind of condition that exceeded the persons who can hold it.
    enum class Exceeded { None, Age, Disability, Spouse };
    Status status = Status::Ok;
    Amounts amounts{};                             // 1–17
    std::array<std::int32_t, 9> categoryCounts{};  // 1–8; 8 is always 0 here
    std::array<std::int32_t, 7> rowTotals{};       // the 合計 of rows 1–6
    std::array<std::int32_t, 7> dependantCounts{}; // rows 1–6 as counted
    std::int32_t grandCount = 0;                   // 総合計 of the six rows
    // The consistency check: the typed age rows (老人扶養, 特定, 同居老親等)
    // and the typed disability rows (障害者, 特別障害者, 同居特別障害者),
    // each against the dependants who can hold them: the head count less
    // the spouse where the declaration declares her, by her name or by a
    // condition of hers that counts.
    Exceeded exceeded = Exceeded::None;
    std::int64_t typedAge = 0, typedDisabled = 0, headCount = 0;
    bool spouseCounted = false;
    // She is counted by her name alone: no condition of hers counts.
    bool spouseByNameAlone = false;
    // His 特別障害者 〇 replaced the 障害者 his amount 2 held (amount 2 is 0).
    bool disabledRaisedBySpecialMark = false;
    // The row in which his own disability counted (employeeDisabilityRow).
    int employeeDisabilityRow = 0;
    std::int64_t dependantsBesideSpouse() const { return headCount - (spouseCounted ? 1 : 0); }
};

// A person holds at most one age class and one disability class, each
// counted once: the spouse's 老人 (amount 9) beside one of her disability
// conditions (6–8), each of which holds her marks of its kind out of the
// rows; the employee's 寡婦, 寡夫, 特別寡婦 or 勤労学生 beside his own 〇,
// while his selector and his 〇 for the same condition (or another
// disability) count once, by the amount. Refused: typed age rows or typed
// disability rows beyond the head count less the spouse, or a spouse
// (named, or with a condition) with no head count; a sum beyond 32 bits is
// an overflow.
DependantsResult computeDependants(const DependantsInput& in);

} // namespace yearend
