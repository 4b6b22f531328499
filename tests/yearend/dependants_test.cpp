#include "yearend/rules/dependants.h"

#include <gtest/gtest.h>

using namespace yearend;

namespace
{

using Status = DependantsResult::Status;

DependantsInput employeeSelected(int index, std::int32_t amount)
{
    DependantsInput in;
    in.selectorAmounts[index] = amount;
    return in;
}

} // namespace

TEST(Dependants, EmptyDeclarationIsTheBasicDeductionAlone)
{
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
    EXPECT_EQ(r.amounts[kBasicAmount], 1140000);
    EXPECT_EQ(r.amounts[kTotalAmount], 1660000);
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
    auto in = [](auto f) {
        DependantsInput i;
        f(i);
        return i;
    };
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
        for (int i = kRowAmountFirst; i < kBasicAmount; ++i)
            EXPECT_EQ(r.amounts[i], 0) << i;
        EXPECT_EQ(r.grandCount, 0);
        EXPECT_EQ(r.conditionsCounted, 1);
        // Two dependants beside her on a head count of 1 are one too many.
        in.dependantCounts[kRowSpecific] = 2;
        EXPECT_EQ(computeDependants(in).status, Status::TooManyConditions);
    }
}

TEST(Dependants, ConsistencyCheckCountsTheSpouseOnce)
{
    // Head count 1: the employee and the spouse. The spouse's selector and
    // her marks are one condition; one more condition is one too many.
    DependantsInput in;
    in.headCount = 1;
    in.selectorAmounts[kSpouseElderly] = kElderlySpouseAmount;
    in.spouseMarks[kRowElderly] = 1;
    in.restoredSpouseMarks[kRowElderly] = 1;
    in.dependantCounts[kRowElderly] = 1;
    auto r = computeDependants(in);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.conditionsCounted, 2);
    in.dependantCounts[kRowSpecific] = 1;
    r = computeDependants(in);
    EXPECT_EQ(r.status, Status::TooManyConditions);
    EXPECT_EQ(r.conditionsCounted, 3);
    EXPECT_EQ(r.persons, 2);

    DependantsInput empty;
    empty.dependantCounts[kRowSpecific] = 1;
    empty.dependantCounts[kRowElderly] = 1;
    EXPECT_EQ(computeDependants(empty).status, Status::TooManyConditions);
}

TEST(Dependants, ConsistencyCheckCountsTheEmployeesSelectedConditionOnce)
{
    struct Case {
        const char* what;
        std::int64_t head;
        bool marked;
        Status status;
        std::int64_t counted, persons;
    } cases[] = {
        // Two conditions (the employee's and the specific dependant's) for one person.
        {"no head count, selected and marked", 0, true, Status::TooManyConditions, 2, 1},
        {"no head count, selected only", 0, false, Status::TooManyConditions, 2, 1},
        {"head count 1, selected and marked", 1, true, Status::Ok, 2, 2},
        {"the worked example: head count 2, selected only", 2, false, Status::Ok, 2, 3},
    };
    for (const auto& c : cases) {
        DependantsInput in = employeeSelected(kEmployeeDisabled, kDisabledAmount);
        in.headCount = c.head;
        in.employeeMarks[kRowDisabled] = c.marked ? 1 : 0;
        in.dependantCounts[kRowSpecific] = 1;
        auto r = computeDependants(in);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.conditionsCounted, c.counted) << c.what;
        EXPECT_EQ(r.persons, c.persons) << c.what;
        EXPECT_TRUE(r.employeeBySelector) << c.what;
        EXPECT_EQ(r.rowTotals[kRowDisabled], 0) << c.what;
    }
    // By the mark alone the employee counts in his row, and once.
    DependantsInput marked;
    marked.employeeMarks[kRowDisabled] = 1;
    marked.dependantCounts[kRowSpecific] = 1;
    auto r = computeDependants(marked);
    EXPECT_EQ(r.status, Status::TooManyConditions);
    EXPECT_EQ(r.conditionsCounted, 2);
    EXPECT_FALSE(r.employeeBySelector);
}

TEST(Dependants, NegativeCountsCountZero)
{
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
        if (c.row) {
            in.dependantCounts[c.row] = c.count;
            if (c.row == kRowSpecialDisabled)
                in.dependantCounts[kRowLivingSpecialDisabled] = c.count;
        }
        EXPECT_EQ(computeDependants(in).status, c.status) << c.what;
    }
}
