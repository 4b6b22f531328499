/*
 * Checks computeDependants, which turns a declaration's head count, typed row counts, selector
 * amounts and 〇 marks for the employee and spouse into per-row amounts, category counts and a
 * total. It can instead return a status saying the conditions exceed the persons who can hold
 * them, or that a sum overflows 32 bits. Each test builds a DependantsInput field by field, calls
 * computeDependants and compares status, amounts and counts. The expected totals are always
 * 380,000 for the employee and for each person of the head count, plus each counted condition's
 * rate.
 */
#include "yearend/rules/dependants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace yearend;

namespace
{

using Status = DependantsResult::Status;

// Returns a default-built input in which only the selector at `index` holds `amount`.
DependantsInput employeeSelected(int index, std::int32_t amount)
{
    DependantsInput in;
    in.selectorAmounts[index] = amount;
    return in;
}

} // namespace

TEST(Dependants, EmptyDeclarationIsTheBasicDeductionAlone)
{
    // A default-built input is the employee alone at 380,000, with no row counted and nothing
    // exceeded.
    auto r = computeDependants({});
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.amounts[kBasicAmount], 380000);
    EXPECT_EQ(r.amounts[kTotalAmount], 380000);
    EXPECT_EQ(r.grandCount, 0);
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(r.categoryCounts[c], 0) << c;
}

TEST(Dependants, WorkedExampleWithDisabledEmployeeAndOneSpecificDependant)
{
    DependantsInput in = employeeSelected(kEmployeeDisabled, kDisabledAmount);
    in.headCount = 2;
    in.dependantCounts[kRowSpecific] = 1;
    auto r = computeDependants(in);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.rowTotals[kRowSpecific], 1);
    EXPECT_EQ(r.categoryCounts[4], 1); // 特定 is the fourth category
    EXPECT_EQ(r.amounts[13], 250000);
    // 1,140,000 is 380,000 for the employee and for each of the head count of 2. The total adds
    // 250,000 for the 特定 child and the employee's selected 270,000.
    EXPECT_EQ(r.amounts[kBasicAmount], 1140000);
    EXPECT_EQ(r.amounts[kTotalAmount], 1660000);
    // grandCount counts only typed row persons, so the employee's selector adds nothing to it.
    EXPECT_EQ(r.grandCount, 1);
}

TEST(Dependants, EachRowCountsAtItsRateInItsCategory)
{
    struct Case {
        int row, category, amountIndex;
        std::int32_t perHead;
    } cases[] = {
        {kRowDisabled, 1, 10, 270000},
        {kRowSpecialDisabled, 2, 11, 400000},
        {kRowLivingSpecialDisabled, 3, 12, 750000},
        {kRowElderly, 5, 14, 100000},
        {kRowSpecific, 4, 13, 250000},
        {kRowLivingParents, 6, 15, 200000},
    };
    // Three persons in one row on a head count of 3: the basic amount covers four persons, so for
    // 特定 the total is 1,520,000 + 750,000.
    for (const auto& c : cases) {
        DependantsInput in;
        in.headCount = 3;
        in.dependantCounts[c.row] = 3;
        auto r = computeDependants(in);
        ASSERT_EQ(r.status, Status::Ok) << c.row;
        EXPECT_EQ(r.categoryCounts[c.category], 3) << c.row;
        EXPECT_EQ(r.amounts[c.amountIndex], 3 * c.perHead) << c.row;
        EXPECT_EQ(r.amounts[kTotalAmount], 4 * 380000 + 3 * c.perHead) << c.row;
    }
}

TEST(Dependants, FiveDependantsWithConditions)
{
    DependantsInput in;
    in.headCount = 5;
    in.dependantCounts[kRowDisabled] = 1;
    in.dependantCounts[kRowSpecific] = 2;
    in.dependantCounts[kRowLivingParents] = 1;
    auto r = computeDependants(in);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.amounts[kTotalAmount], 3250000);
    // Index 7 holds the head count and the others the typed persons of each category. The total is
    // 6 × 380,000 + 270,000 + 2 × 250,000 + 200,000 = 3,250,000.
    EXPECT_EQ((std::array<std::int32_t, 9>{0, 1, 0, 0, 2, 0, 1, 5, 0}), r.categoryCounts);
    EXPECT_EQ(r.grandCount, 4);
}

// Each person's condition counts once: through the selector while it holds
// an amount, otherwise through the person's marks, each marked row once.
TEST(Dependants, EachPersonsConditionCountsOnce)
{
    struct Case {
        const char* what;
        DependantsInput in;
        std::int32_t total;
    };
    // Builds a case's input in place by letting the lambda fill a default one.
    auto in = [](auto f) {
        DependantsInput i;
        f(i);
        return i;
    };
    // Each condition is added once to 380,000 per person. The employee's selected and marked 障害者
    // gives 380,000 + 270,000, not + 540,000. The working-student spouse with a selector and a 〇
    // adds no amount at all, so that case stays at 2 × 380,000.
    Case cases[] = {
        {"working student employee, selector and restored mark", in([](DependantsInput& i) {
             i.selectorAmounts[kEmployeeDisabled] = kDisabledAmount;
             i.employeeMarks[kRowDisabled] = 1;
         }),
         650000},
        {"disabled employee marked only",
         in([](DependantsInput& i) { i.employeeMarks[kRowDisabled] = 1; }), 650000},
        {"specially disabled employee, both marks and the selector", in([](DependantsInput& i) {
             i.selectorAmounts[kEmployeeSpecialDisabled] = kSpecialDisabledAmount;
             i.employeeMarks[kRowSpecialDisabled] = 1;
         }),
         780000},
        {"elderly spouse: selector, toggled and restored marks", in([](DependantsInput& i) {
             i.headCount = 1;
             i.selectorAmounts[kSpouseElderly] = kElderlySpouseAmount;
             i.spouseMarks[kRowElderly] = 1;
             i.restoredSpouseMarks[kRowElderly] = 1;
         }),
         860000},
        {"spouse marked elderly without a selector, toggled and restored",
         in([](DependantsInput& i) {
             i.headCount = 1;
             i.spouseMarks[kRowElderly] = 1;
             i.restoredSpouseMarks[kRowElderly] = 1;
         }),
         860000},
        {"spouse's working-student condition gives nothing", in([](DependantsInput& i) {
             i.headCount = 1;
             i.spouseWorkingStudent = true;
             i.selectorAmounts[kSpouseDisabled] = kDisabledAmount;
             i.spouseMarks[kRowDisabled] = 1;
         }),
         760000},
        {"widowed employee and a disabled spouse by mark", in([](DependantsInput& i) {
             i.headCount = 1;
             i.selectorAmounts[kEmployeeSpecialWidow] = kSpecialWidowAmount;
             i.spouseMarks[kRowDisabled] = 1;
         }),
         350000 + 270000 + 760000},
        // One disability a person: of his two 〇s beside his 寡婦, the special one.
        {"寡婦 and both of his 〇s", in([](DependantsInput& i) {
             i.selectorAmounts[kEmployeeDisabled] = kDisabledAmount;
             i.employeeAmountKind = EmployeeAmountKind::Widowhood;
             i.employeeMarks[kRowDisabled] = 1;
             i.employeeMarks[kRowSpecialDisabled] = 1;
         }),
         270000 + 400000 + 380000},
        // The register's disability beside his amount is his 〇, counted
        // whatever the toggle says, once beside his own 〇 of its row, and
        // raised by his special 〇.
        {"the register's 障害者 beside 勤労学生", in([](DependantsInput& i) {
             i.selectorAmounts[kEmployeeDisabled] = kDisabledAmount;
             i.employeeAmountKind = EmployeeAmountKind::WorkingStudent;
             i.registeredDisabilityRow = kRowDisabled;
         }),
         270000 + 270000 + 380000},
        {"the register's 障害者 beside 寡婦 and his 〇 of its row", in([](DependantsInput& i) {
             i.selectorAmounts[kEmployeeDisabled] = kDisabledAmount;
             i.employeeAmountKind = EmployeeAmountKind::Widowhood;
             i.employeeMarks[kRowDisabled] = 1;
             i.registeredDisabilityRow = kRowDisabled;
         }),
         270000 + 270000 + 380000},
        {"the register's 障害者 beside 寡婦, raised by his special 〇", in([](DependantsInput& i) {
             i.selectorAmounts[kEmployeeDisabled] = kDisabledAmount;
             i.employeeAmountKind = EmployeeAmountKind::Widowhood;
             i.employeeMarks[kRowSpecialDisabled] = 1;
             i.registeredDisabilityRow = kRowDisabled;
         }),
         270000 + 400000 + 380000},
        {"the register's 特別障害者 beside 特別寡婦", in([](DependantsInput& i) {
             i.selectorAmounts[kEmployeeSpecialWidow] = kSpecialWidowAmount;
             i.registeredDisabilityRow = kRowSpecialDisabled;
         }),
         350000 + 400000 + 380000},
        {"the register's 障害者 row beside his amount 2 as 障害者", in([](DependantsInput& i) {
             i.selectorAmounts[kEmployeeDisabled] = kDisabledAmount;
             i.registeredDisabilityRow = kRowDisabled;
         }),
         270000 + 380000},
        {"the register's 特別障害者 row beside his amount 3", in([](DependantsInput& i) {
             i.selectorAmounts[kEmployeeSpecialDisabled] = kSpecialDisabledAmount;
             i.registeredDisabilityRow = kRowSpecialDisabled;
         }),
         400000 + 380000},
    };
    for (const auto& c : cases) {
        auto r = computeDependants(c.in);
        EXPECT_EQ(r.status, Status::Ok) << c.what;
        EXPECT_EQ(r.amounts[kTotalAmount], c.total) << c.what;
    }
}

// A spouse's 〇 stores her condition as its selector's amount: the mark and
// the amount are one condition, stored on the spouse's line and in no row.
TEST(Dependants, SpouseMarkedWithHerAmountCountsOnceOnHerLine)
{
    struct Case {
        int row, amountIndex;
        std::int32_t amount, total;
    } cases[] = {
        {kRowDisabled, kSpouseDisabled, kDisabledAmount, 1030000},
        {kRowSpecialDisabled, kSpouseSpecialDisabled, kSpecialDisabledAmount, 1160000},
        {kRowLivingSpecialDisabled, kSpouseLivingSpecialDisabled, kLivingSpecialDisabledAmount,
         1510000},
        {kRowElderly, kSpouseElderly, kElderlySpouseAmount, 860000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        DependantsInput in;
        in.headCount = 1;
        in.spouseMarks[c.row] = 1;
        in.selectorAmounts[c.amountIndex] = c.amount;
        auto r = computeDependants(in);
        EXPECT_EQ(r.status, Status::Ok);
        EXPECT_EQ(r.amounts[kTotalAmount], c.total);
        EXPECT_EQ(r.amounts[c.amountIndex], c.amount);
        // The rows from kRowAmountFirst up to the basic amount hold only typed persons, so all
        // stay 0 while her condition sits on her own amount line.
        for (int i = kRowAmountFirst; i < kBasicAmount; ++i)
            EXPECT_EQ(r.amounts[i], 0) << i;
        EXPECT_EQ(r.grandCount, 0);
        EXPECT_TRUE(r.spouseCounted);
        // A dependant beside her on a head count of 1 is one too many.
        in.dependantCounts[kRowSpecific] = 1;
        EXPECT_EQ(computeDependants(in).status, Status::TooManyConditions);
    }
}

TEST(Dependants, ConsistencyCheckCountsTheSpouseOnce)
{
    // Head count 1 is the spouse: her selector and her marks are one
    // condition, and a typed 老人扶養 beside her is a second person.
    DependantsInput in;
    in.headCount = 1;
    in.selectorAmounts[kSpouseElderly] = kElderlySpouseAmount;
    in.spouseMarks[kRowElderly] = 1;
    in.restoredSpouseMarks[kRowElderly] = 1;
    auto r = computeDependants(in);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_TRUE(r.spouseCounted);
    EXPECT_EQ(r.amounts[kTotalAmount], 860000);
    // On a head count of 1 the spouse takes the one place, so the typed 老人扶養 is an age condition
    // with no one to hold it: typedAge is 1 and no one is beside her.
    in.dependantCounts[kRowElderly] = 1;
    r = computeDependants(in);
    EXPECT_EQ(r.status, Status::TooManyConditions);
    EXPECT_EQ(r.exceeded, DependantsResult::Exceeded::Age);
    EXPECT_EQ(r.typedAge, 1);
    EXPECT_EQ(r.dependantsBesideSpouse(), 0);
    // A head count of 2 leaves a place for the typed 老人扶養.
    in.headCount = 2;
    EXPECT_EQ(computeDependants(in).status, Status::Ok);

    DependantsInput empty;
    // Without any spouse, two age rows on a head count of 0 are still too many.
    empty.dependantCounts[kRowSpecific] = 1;
    empty.dependantCounts[kRowElderly] = 1;
    EXPECT_EQ(computeDependants(empty).status, Status::TooManyConditions);
}

// The employee is himself: his conditions, by selector or 〇, count
// against no dependant; the typed rows count against the head count.
TEST(Dependants, ConsistencyCheckLeavesTheEmployeeOut)
{
    struct Case {
        const char* what;
        std::int64_t head;
        bool marked;
        Status status;
    } cases[] = {
        {"no head count, selected and marked", 0, true, Status::TooManyConditions},
        {"no head count, selected only", 0, false, Status::TooManyConditions},
        {"head count 1, selected and marked", 1, true, Status::Ok},
        {"the worked example: head count 2, selected only", 2, false, Status::Ok},
    };
    for (const auto& c : cases) {
        // Every case types one 特定 dependant beside the employee's own condition, so only a head
        // count of at least 1 passes.
        DependantsInput in = employeeSelected(kEmployeeDisabled, kDisabledAmount);
        in.headCount = c.head;
        in.employeeMarks[kRowDisabled] = c.marked ? 1 : 0;
        in.dependantCounts[kRowSpecific] = 1;
        auto r = computeDependants(in);
        EXPECT_EQ(r.status, c.status) << c.what;
        // The selector and the 〇 for the same condition count once, by the amount.
        EXPECT_EQ(r.rowTotals[kRowDisabled], 0) << c.what;
    }
    // With no selector, his 〇 alone is what counts, so it shows in the row total.
    DependantsInput marked;
    marked.employeeMarks[kRowDisabled] = 1;
    auto r = computeDependants(marked);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.rowTotals[kRowDisabled], 1);
}

namespace
{

// One table row: the declaration's inputs, the expected status, and for Ok the expected total, or
// else which kind of condition is expected to exceed.
struct Family {
    const char* what;
    std::int64_t head;
    // By the cases, index 1 is 障害者, 2 特別障害者, 4 老人 and 5 特定.
    std::array<std::int64_t, 7> typed; // rows 1–6
    std::vector<std::pair<int, std::int32_t>> selected;
    // By the cases, index 1 is the employee's 障害者 〇 and index 2 his 特別障害者 〇.
    std::array<std::int64_t, 3> ownMarks;
    // By the cases, index 1 is 障害者, 3 同居特別障害者 and 4 老人.
    std::array<std::int64_t, 5> spouseMarks;
    EmployeeAmountKind kind;
    Status status;
    std::int32_t total;
    DependantsResult::Exceeded exceeded;
    bool spouseWorkingStudent; // 条件変更 chose 勤労学生 for her
};

} // namespace

// A person may be of an age class and disabled at once: each kind of
// condition is checked against the persons who can hold it.
TEST(Dependants, EachKindOfConditionAgainstThePersonsWhoCanHoldIt)
{
    using K = EmployeeAmountKind;
    using E = DependantsResult::Exceeded;
    // The first family holds an age and a disability condition in one person: 2 × 380,000 +
    // 270,000 (his 寡婦 amount) + 270,000 (the child's 障害者) + 250,000 (特定) = 1,550,000 on a head
    // count of 1. Two 特定 for one person exceeds Age, and two 障害者 for one person exceeds
    // Disability.
    const Family families[] = {
        {"the employee 寡婦, one 特定 child who is 障害者",
         1,
         {0, 1, 0, 0, 0, 1, 0},
         {{kEmployeeDisabled, kDisabledAmount}},
         {},
         {},
         K::Widowhood,
         Status::Ok,
         1550000,
         E::None,
         false},
        {"two 特定 children, both 障害者",
         2,
         {0, 2, 0, 0, 0, 2, 0},
         {},
         {},
         {},
         K::Disability,
         Status::Ok,
         2180000,
         E::None,
         false},
        {"a 老人 parent who is 特別障害者",
         1,
         {0, 0, 1, 0, 1, 0, 0},
         {},
         {},
         {},
         K::Disability,
         Status::Ok,
         1260000,
         E::None,
         false},
        {"the employee 寡婦 and 障害者 by his own 〇",
         0,
         {},
         {{kEmployeeDisabled, kDisabledAmount}},
         {0, 1, 0},
         {},
         K::Widowhood,
         Status::Ok,
         920000,
         E::None,
         false},
        {"the employee 勤労学生 and 特別障害者 by his own 〇",
         0,
         {},
         {{kEmployeeDisabled, kDisabledAmount}},
         {0, 0, 1},
         {},
         K::WorkingStudent,
         Status::Ok,
         1050000,
         E::None,
         false},
        {"the employee 勤労学生, his 〇 the same condition",
         0,
         {},
         {{kEmployeeDisabled, kDisabledAmount}},
         {0, 1, 0},
         {},
         K::WorkingStudent,
         Status::Ok,
         650000,
         E::None,
         false},
        // One disability a person: his special 〇 raises the register's
        // 障害者 to the special grade, counted once.
        {"the employee 障害者 by the register, 特別障害者 by his own 〇",
         0,
         {},
         {{kEmployeeDisabled, kDisabledAmount}},
         {0, 0, 1},
         {},
         K::Disability,
         Status::Ok,
         780000,
         E::None,
         false},
        {"the employee 障害者 by the register, his 〇 the same condition",
         0,
         {},
         {{kEmployeeDisabled, kDisabledAmount}},
         {0, 1, 0},
         {},
         K::Disability,
         Status::Ok,
         650000,
         E::None,
         false},
        {"the employee 特別寡婦 and 特別障害者 by his own 〇",
         0,
         {},
         {{kEmployeeSpecialWidow, kSpecialWidowAmount}},
         {0, 0, 1},
         {},
         K::Disability,
         Status::Ok,
         1130000,
         E::None,
         false},
        {"the spouse 70 or more and 障害者",
         1,
         {},
         {{kSpouseElderly, kElderlySpouseAmount}, {kSpouseDisabled, kDisabledAmount}},
         {},
         {0, 1, 0, 0, 1},
         K::Disability,
         Status::Ok,
         1130000,
         E::None,
         false},
        {"the spouse 70 or more and 同居特別障害者",
         1,
         {},
         {{kSpouseElderly, kElderlySpouseAmount},
          {kSpouseLivingSpecialDisabled, kLivingSpecialDisabledAmount}},
         {},
         {0, 0, 0, 1, 1},
         K::Disability,
         Status::Ok,
         1610000,
         E::None,
         false},
        {"two 特定 typed for one dependant",
         1,
         {0, 0, 0, 0, 0, 2, 0},
         {},
         {},
         {},
         K::Disability,
         Status::TooManyConditions,
         0,
         E::Age,
         false},
        {"one 特定 typed, no dependant",
         0,
         {0, 0, 0, 0, 0, 1, 0},
         {},
         {},
         {},
         K::Disability,
         Status::TooManyConditions,
         0,
         E::Age,
         false},
        {"two 障害者 typed for one dependant",
         1,
         {0, 2, 0, 0, 0, 0, 0},
         {},
         {},
         {},
         K::Disability,
         Status::TooManyConditions,
         0,
         E::Disability,
         false},
        {"the spouse with a condition and one 特定 child",
         1,
         {0, 0, 0, 0, 0, 1, 0},
         {{kSpouseDisabled, kDisabledAmount}},
         {},
         {},
         K::Disability,
         Status::TooManyConditions,
         0,
         E::Age,
         false},
        {"the spouse by her 〇 alone and one 障害者 child",
         1,
         {0, 1, 0, 0, 0, 0, 0},
         {},
         {},
         {0, 0, 1, 0, 0},
         K::Disability,
         Status::TooManyConditions,
         0,
         E::Disability,
         false},
        {"the spouse's condition with no head count",
         0,
         {},
         {{kSpouseElderly, kElderlySpouseAmount}},
         {},
         {},
         K::Disability,
         Status::TooManyConditions,
         0,
         E::Spouse,
         false},
        {"a spouse who is a working student counts no one",
         0,
         {},
         {{kSpouseDisabled, kDisabledAmount}},
         {},
         {0, 1, 0, 0, 0},
         K::Disability,
         Status::Ok,
         380000,
         E::None,
         true},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(f.what);
        DependantsInput in;
        in.headCount = f.head;
        in.dependantCounts = f.typed;
        for (auto [index, amount] : f.selected)
            in.selectorAmounts[index] = amount;
        in.employeeMarks = f.ownMarks;
        in.spouseMarks = f.spouseMarks;
        in.employeeAmountKind = f.kind;
        in.spouseWorkingStudent = f.spouseWorkingStudent;
        const auto r = computeDependants(in);
        EXPECT_EQ(r.status, f.status);
        EXPECT_EQ(r.exceeded, f.exceeded);
        // The amounts of a refused declaration are not compared.
        if (f.status == Status::Ok) {
            EXPECT_EQ(r.amounts[kTotalAmount], f.total);
        }
    }
}

// The spouse the declaration names is one of the head count, as the spouse
// with a condition is: the persons beside her are the head count less one.
TEST(Dependants, ANamedSpouseIsOneOfTheHeadCount)
{
    using E = DependantsResult::Exceeded;
    struct Case {
        const char* what;
        std::int64_t head;
        std::array<std::int64_t, 7> typed;
        std::int32_t spouseAmount; // her 障害者 amount, 0 for none
        Status status;
        E exceeded;
        bool byNameAlone;
    } cases[] = {
        {"named, one 特定 child, head count 2",
         2,
         {0, 0, 0, 0, 0, 1, 0},
         0,
         Status::Ok,
         E::None,
         true},
        {"named, 特定 1 and 老人 1, head count 2",
         2,
         {0, 0, 0, 0, 1, 1, 0},
         0,
         Status::TooManyConditions,
         E::Age,
         true},
        {"named, a 障害者 child, head count 1",
         1,
         {0, 1, 0, 0, 0, 0, 0},
         0,
         Status::TooManyConditions,
         E::Disability,
         true},
        {"named, no head count", 0, {}, 0, Status::TooManyConditions, E::Spouse, true},
        {"named with a condition, no head count",
         0,
         {},
         kDisabledAmount,
         Status::TooManyConditions,
         E::Spouse,
         false},
        {"named, head count 1", 1, {}, 0, Status::Ok, E::None, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DependantsInput in;
        // Every case names her, so spouseCounted holds even without an amount. The persons beside
        // her are the head count less one, which is -1 on a head count of 0. With 特定 1 and 老人 1 on
        // a head count of 2, one place beside her cannot take two age conditions.
        in.spouseNamed = true;
        in.headCount = c.head;
        in.dependantCounts = c.typed;
        // An amount of 0 leaves her counted by name alone, as byNameAlone expects; only the case
        // with kDisabledAmount is not.
        in.selectorAmounts[kSpouseDisabled] = c.spouseAmount;
        const auto r = computeDependants(in);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.exceeded, c.exceeded);
        EXPECT_TRUE(r.spouseCounted);
        EXPECT_EQ(r.spouseByNameAlone, c.byNameAlone);
        EXPECT_EQ(r.dependantsBesideSpouse(), c.head - 1);
    }
}

TEST(Dependants, NegativeCountsCountZero)
{
    // Negative counts are clamped to 0, and the result reports the clamped count, not the input.
    DependantsInput in;
    in.headCount = -2;
    in.dependantCounts[kRowSpecific] = -1;
    auto r = computeDependants(in);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.amounts[kTotalAmount], 380000);
    EXPECT_EQ(r.categoryCounts[7], 0);
    EXPECT_EQ(r.dependantCounts[kRowSpecific], 0);
}

TEST(Dependants, SumsBeyondThirtyTwoBitsAreOverflows)
{
    // Each limit is where a 32-bit sum stops fitting. (5,650 + 1) × 380,000 = 2,147,380,000 fits,
    // but 5,652 × 380,000 does not. 2,864 × 750,000 = 2,148,000,000 overflows. 2,000 × 400,000 and
    // 2,000 × 750,000 fit alone, but their 2,300,000,000 together does not.
    struct Case {
        const char* what;
        int row;
        std::int64_t count, head;
        Status status;
    } cases[] = {
        {"largest head count that fits", 0, 0, 5650, Status::Ok},
        {"head count beyond", 0, 0, 5651, Status::Overflow},
        {"row product beyond", kRowLivingSpecialDisabled, 2864, 3000, Status::Overflow},
        {"count beyond 32 bits", kRowSpecific, 5'000'000'000, 0, Status::Overflow},
        {"two rows that fit alone but not together", kRowSpecialDisabled, 2000, 2000,
         Status::Overflow},
    };
    for (const auto& c : cases) {
        DependantsInput in;
        in.headCount = c.head;
        // Row 0 marks a head-count-only case, so no row is typed.
        if (c.row) {
            in.dependantCounts[c.row] = c.count;
            // Only the two-row case also fills the 同居特別障害者 row with the same count.
            if (c.row == kRowSpecialDisabled)
                in.dependantCounts[kRowLivingSpecialDisabled] = c.count;
        }
        EXPECT_EQ(computeDependants(in).status, c.status) << c.what;
    }
}
