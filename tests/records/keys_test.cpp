/*
 * Tests how a company code and an employee number combine into a person key, and how file numbers
 * and paths are built from that key. A person key is company × 100 + employee, so company 12 with
 * employee 3 gives 1203. A year file number appends one digit to the key, so the ledger of 1203 is
 * 12030. A monthly pay file number appends four digits holding the month, so April of 1203 is
 * 12030004. The paths place these numbers under the data root on the test drive.
 */
#include "records/keys.h"
#include "records/paths.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>

using namespace records;

TEST(Keys, OnlyValidPartsFormAKey)
{
    // company and employee are long long so that out-of-range inputs such as -1 reach personKey
    // unchanged.
    struct Case {
        long long company, employee;
        std::optional<int> key;
    } cases[] = {
        {1, 1, 101},     {12, 3, 1203},    {327, 67, 32767}, {327, 68, 32768},
        {500, 3, 50003}, {999, 99, 99999}, {0, 1, {}},       {1000, 1, {}},
        {1, 0, {}},      {1, 100, {}},     {-1, 5, {}},      {5, -1, {}},
    };
    // Codes run from 1 to 999 and numbers from 1 to 99. Zero, negatives and overflows give no key,
    // while 327/68 still forms 32768.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.company) + "/" + std::to_string(c.employee));
        EXPECT_EQ(personKey(c.company, c.employee), c.key);
    }
}

TEST(Keys, FileNumbersStayApart)
{
    // The year file kind becomes the last digit: SpouseHousing of key 50003 gives 500035.
    EXPECT_EQ(fileNumber(1203, YearFile::Ledger), 12030);
    EXPECT_EQ(fileNumber(50003, YearFile::SpouseHousing), 500035);
    EXPECT_EQ(monthlyPayFileNumber(1203, 4), 12030004);
    EXPECT_EQ(monthlyPayFileNumber(99999, 12), 999990012);
    // Months outside 1 to 12 give no file number at all.
    EXPECT_FALSE(monthlyPayFileNumber(101, 0));
    EXPECT_FALSE(monthlyPayFileNumber(101, 13));
}

TEST(Keys, TypedCodes)
{
    // Company codes accept 1 to 999 and employee numbers 1 to 99, so "100" and "999" are codes
    // only.
    struct Case {
        std::string text;
        std::optional<int> company, employee;
    } cases[] = {
        {"12", 12, 12},
        {" 7 ", 7, 7},
        {"999", 999, {}},
        {"100", 100, {}},
        {"0", {}, {}},
        {"", {}, {}},
        {"abc", {}, {}},
        {"12.5", {}, {}},
        {"-3", {}, {}},
        {"1000", {}, {}},
        // Full-width digits, as the input method types them, in every key box.
        {"２", 2, 2},
        {"\u3000１２\u3000", 12, 12},
        {"９９９", 999, {}},
        {"1,0", {}, {}},
    };
    // Blanks, including the ideographic space, are trimmed. Signs, fractions and group separators
    // are rejected.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseCompanyCode(c.text), c.company);
        EXPECT_EQ(parseEmployeeNumber(c.text), c.employee);
    }
    // Where a key box rounds a fraction, a half goes to the even number.
    EXPECT_EQ(parseCompanyCode("12.5", Fraction::HalfToEven), 12);
    // With HalfToEven, 12.5 keeps the even 12, while 13.5 rises to the even 14.
    EXPECT_EQ(parseCompanyCode("13.5", Fraction::HalfToEven), 14);
}

TEST(Paths, LiveUnderDriveC)
{
    // TempDrive supplies the drive root that dataRoot and every path below are built under.
    testing_support::TempDrive drive;
    auto root = drive.root() / "年末調整";
    EXPECT_EQ(dataRoot(), root);
    EXPECT_EQ(companyRecordPath(12), root / "年調法人名" / "12.txt");
    EXPECT_EQ(employeeRecordPath(1203), root / "個人名" / "1203.txt");
    EXPECT_EQ(yearFilePath("H18", 1203, YearFile::Ledger), root / "H18年末調整" / "12030.txt");
    EXPECT_EQ(monthlyPayPath("H18", 1203, 4), root / "H18年末調整" / "12030004.txt");
    EXPECT_EQ(yearFilePath("H18", 50003, YearFile::Ledger), root / "H18年末調整" / "500030.txt");
    EXPECT_EQ(employeeRecordPath(50003), root / "個人名" / "50003.txt");
    // The corporate tax company file lies directly under the drive root, beside the data root
    // rather than inside it.
    EXPECT_EQ(corporateTaxCompanyPath(7), drive.root() / "法人税" / "法人名" / "7.txt");
}
