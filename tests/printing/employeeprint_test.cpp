#include "printing/employeeprint.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace printing;

TEST(PrintShift, BlankIsZeroFractionsRoundHalfToEvenRangeIsSixteenBits)
{
    struct Case {
        const char* text;
        std::optional<int> mm;
    } cases[] = {
        {"", 0},        {"  ", 0},           {"0", 0},         {"3", 3},      {"-4", -4},
        {"2.5", 2},     {"3.5", 4},          {"-2.5", -2},     {"2.51", 3},   {"５", 5},
        {"abc", {}},    {"1mm", {}},         {"32767", 32767}, {"32768", {}}, {"-32768", -32768},
        {"-32769", {}}, {"99999999999", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsePrintShift(c.text), c.mm);
    }
}

// The statement marks an own condition of the employee that his register
// names or his dependants declaration counts; his other statuses as the
// register holds them.
TEST(StatusMarks, TheRegisterAndTheDeclarationBoth)
{
    struct Case {
        const char* what;
        std::vector<int> registered;
        std::map<int, std::int32_t> amounts; // dependants lines 1–16
        std::vector<int> marked;
    } cases[] = {
        {"nothing", {}, {}, {}},
        // A declaration that counts nothing of his: his disability is not
        // marked, his other statuses are (the statement prints what line 17
        // counts).
        {"the register alone beside a declaration", {2, 11}, {}, {11}},
        {"his own 〇 alone", {}, {{10, 270000}}, {2}},
        {"寡婦 and his 〇", {4}, {{2, 270000}, {10, 270000}}, {2, 4}},
        {"特別寡婦 and his 〇", {5}, {{5, 350000}, {10, 270000}}, {2, 5}},
        {"an amount the register no longer names", {}, {{3, 400000}}, {}},
        {"the register's 老年者 stands beside a declaration", {3}, {}, {3}},
        {"the register's word and the declaration's the same", {7}, {{2, 270000}}, {7}},
        {"a status beyond the own conditions is the register's alone", {8}, {}, {8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmployeePrint e;
        for (int s : c.registered)
            e.employee.status[std::size_t(s)] = registry::kStatusLiteral[std::size_t(s)];
        yearend::DependantsRecord stored;
        for (auto [line, v] : c.amounts)
            stored.amounts[std::size_t(line)] = v;
        e.dependants = dependantsPrintValues(stored, ownConditionsOf(e.employee));
        std::vector<int> marked;
        for (int s = 1; s <= registry::kStatusSlots; ++s)
            if (statusMarked(e, s))
                marked.push_back(s);
        EXPECT_EQ(marked, c.marked);
    }
    // With no declaration read, the register's marks print as they are.
    EmployeePrint e;
    for (int s : {2, 4, 11})
        e.employee.status[std::size_t(s)] = registry::kStatusLiteral[std::size_t(s)];
    std::vector<int> marked;
    for (int s = 1; s <= registry::kStatusSlots; ++s)
        if (statusMarked(e, s))
            marked.push_back(s);
    EXPECT_EQ(marked, (std::vector<int>{2, 4, 11}));
}
