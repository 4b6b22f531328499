// What the calculation windows store and post, without any window.

#include "payroll/ledgerrow.h"
#include "payroll/monthlypayfile.h"

#include <gtest/gtest.h>

namespace payroll
{
namespace
{

// Collects just the control names, so a test can compare which cells a row addresses apart from
// their text.
std::vector<std::string> controls(const std::vector<LedgerCell>& cells)
{
    std::vector<std::string> out;
    for (const LedgerCell& cell : cells)
        out.push_back(cell.control);
    return out;
}

TEST(LedgerRow, CellsOfTheFirstAndLastRows)
{
    // With all values zero, only the cell names matter here.
    const LedgerRowValues values{};
    // Each row covers its first five cells and the seventh, skipping the sixth (17 for month 1),
    // which holds the year-end difference; month 12 starts at 111 and bonus row 3 at 147.
    EXPECT_EQ(
        controls(ledgerRowCells(ledgerMonthCell(1), values)),
        (std::vector<std::string>{"Text12", "Text13", "Text14", "Text15", "Text16", "Text18"}));
    EXPECT_EQ(controls(ledgerRowCells(ledgerMonthCell(12), values)),
              (std::vector<std::string>{"Text111", "Text112", "Text113", "Text114", "Text115",
                                        "Text117"}));
    EXPECT_EQ(controls(ledgerRowCells(ledgerBonusCell(1), values)),
              (std::vector<std::string>{"Text129", "Text130", "Text131", "Text132", "Text133",
                                        "Text135"}));
    EXPECT_EQ(controls(ledgerRowCells(ledgerBonusCell(3), values)),
              (std::vector<std::string>{"Text147", "Text148", "Text149", "Text150", "Text151",
                                        "Text153"}));
}

TEST(LedgerRow, AmountsAreGroupedAndZeroIsEmpty)
{
    const auto cells = ledgerRowCells(12, {.pay = 250'000,
                                           .socialInsurance = 0,
                                           .payAfterInsurance = -2'500,
                                           .dependants = 12,
                                           .withholdingTax = 3'610});
    std::vector<std::string> texts;
    for (const LedgerCell& cell : cells)
        texts.push_back(cell.text);
    // Zero becomes an empty cell, a negative amount keeps its sign inside the grouping, and the
    // dependants count is never grouped.
    EXPECT_EQ(texts, (std::vector<std::string>{"250,000", "", "-2,500", "12", "3,610", "3,610"}));
}

TEST(MonthlyPayFile, EightNumbersInTheirOrder)
{
    // The same inputs as the window test, so the payslip bytes match it.
    const auto month = calculateMonthlyPay({.grossPay = 250'000, .dependants = 2});
    ASSERT_TRUE(month.has_value());
    const MonthlyPayRecord record = monthlyPayRecord(1, *month);
    const records::RecordWriter writer = monthlyPayFileRecord(record);
    EXPECT_EQ(writer.lineCount(), 8u);
    EXPECT_EQ(writer.bytes(), "1\r\n250000\r\n10660\r\n17654\r\n0\r\n3610\r\n31924\r\n218076\r\n");

    // In the payslip a zero is written as 0, not left empty, and the negative net pay keeps its
    // sign.
    const MonthlyPayRecord negative{.month = 12, .grossPay = 0, .netPay = -3'000};
    EXPECT_EQ(monthlyPayFileRecord(negative).bytes(),
              "12\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n-3000\r\n");
}

TEST(TypedText, WholeNumbersInARange)
{
    struct Case {
        std::string text;
        std::optional<int> month; // 1 to 12
    };
    // The parser trims spaces and takes full-width digits, and refuses fractions, signs, blanks
    // and values outside the range.
    const std::vector<Case> cases = {
        {"1", 1},
        {"12", 12},
        {" 7 ", 7},
        {"０３", 3},
        {"0", std::nullopt},
        {"13", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"1.5", std::nullopt},
        {"-1", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseWholeNumber(c.text, 1, 12), c.month) << c.text;
}

TEST(TypedText, YearCodes)
{
    EXPECT_TRUE(isYearCode("H18"));
    EXPECT_TRUE(isYearCode("H13"));
    // Only an upper-case H followed by exactly two digits counts, which keeps path pieces such as
    // "../" out of a year code.
    for (const char* bad : {"", "H1", "H180", "h18", "18", "../", "H1/"})
        EXPECT_FALSE(isYearCode(bad)) << bad;
}

TEST(ManualPosting, ReadsTheThreeBoxes)
{
    const ManualPosting typed = manualPosting(300'000, {"35,000", "5,000", "2"});
    ASSERT_TRUE(typed.values.has_value());
    EXPECT_EQ(typed.values->payAfterInsurance, 265'000);
    EXPECT_EQ(typed.values->withholdingTax, 5'000);
    EXPECT_EQ(typed.values->dependants, 2);

    // The boxes round a fraction half to even and take full-width digits.
    const ManualPosting rounded = manualPosting(300'000, {"1.5", "２,５００.５", "２"});
    ASSERT_TRUE(rounded.values.has_value());
    EXPECT_EQ(rounded.values->socialInsurance, 2);
    EXPECT_EQ(rounded.values->withholdingTax, 2'500);
    EXPECT_EQ(rounded.values->dependants, 2);

    // Blank or space-only boxes read as zero.
    const ManualPosting blank = manualPosting(0, {"", " ", ""});
    ASSERT_TRUE(blank.values.has_value());
    EXPECT_EQ(blank.values->payAfterInsurance, 0);

    // Misplaced grouping such as "25,00,00" is refused, as well as dependants outside 0..99 and
    // amounts above 32 bits.
    for (const ManualEntry& bad : std::vector<ManualEntry>{{"x", "", ""},
                                                           {"", "1.5x", ""},
                                                           {"25,00,00", "", ""},
                                                           {"", "", "100"},
                                                           {"", "", "-1"},
                                                           {"2,147,483,648", "", ""}}) {
        const ManualPosting refused = manualPosting(300'000, bad);
        EXPECT_FALSE(refused.values.has_value());
        EXPECT_FALSE(refused.problem.empty());
    }
    // 2,147,483,647 − (−1) would overflow, so the posting is refused.
    EXPECT_FALSE(manualPosting(2'147'483'647, {"-1", "", ""}).values.has_value());
}

} // namespace
} // namespace payroll
