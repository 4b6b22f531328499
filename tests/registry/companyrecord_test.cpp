/*
 * Tests how a company record is written and read back. `sample()` fills every field;
 * `companyRecordLines` turns it into 32 CRLF lines in CP932, or names the box of a text it
 * refuses. The read functions report Ok, Missing or Unreadable for the record, its heading and the
 * corporate-tax program's 19-line file. `registrationValues` keeps the code and texts but fixes
 * the period. A `SharedCompanyRegister` scope makes `scanCompanyRegister` reuse one reading.
 */
#include "records/cp932.h"
#include "records/paths.h"
#include "registry/companyrecord.h"
#include "registry/maintenance.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>

using namespace registry;

namespace
{

// Its capital is 5000000, while `corporateTaxLines` holds 10000000, so a read capital shows which
// file was read.
CompanyRecord sample()
{
    CompanyRecord r;
    r.companyCode = 7;
    r.capital = 5000000;
    r.fiscalStartYear = 15;
    r.fiscalStartMonth = 4;
    r.fiscalStartDay = 1;
    r.fiscalEndYear = 16;
    r.fiscalEndMonth = 3;
    r.fiscalEndDay = 31;
    r.furigana = "ヤマダショウジ";
    r.companyName = "株式会社山田商事";
    r.taxPlace = "東京都千代田区1-2-3";
    r.representativeFurigana = "ヤマダ タロウ";
    r.representativeName = "山田 太郎";
    r.representativeAddress = "東京都港区4-5-6";
    r.businessType = "卸売業";
    r.taxOffice = "麹町";
    r.phone = "03-1234-5678";
    r.settlementYear = 16;
    r.settlementMonth = 5;
    r.settlementDay = 31;
    return r;
}

// The corporate-tax program's lines for sample(): no representative's name.
std::vector<std::string> corporateTaxLines()
{
    return {"7",
            "10000000",
            "15",
            "4",
            "1",
            "16",
            "3",
            "31",
            "\"ヤマダショウジ\"",
            "\"株式会社山田商事\"",
            "\"東京都千代田区1-2-3\"",
            "\"ヤマダ タロウ\"",
            "\"東京都港区4-5-6\"",
            "\"卸売業\"",
            "\"麹町\"",
            "\"03-1234-5678\"",
            "16",
            "5",
            "31"};
}

} // namespace

TEST(CompanyRecordLines, ThirtyTwoLinesInTheStoredOrder)
{
    // The 20 field lines end in CRLF each: numbers bare, texts in double quotes, the
    // representative's name after his furigana.
    const std::string expected =
        "7\r\n5000000\r\n15\r\n4\r\n1\r\n16\r\n3\r\n31\r\n"
        "\"ヤマダショウジ\"\r\n\"株式会社山田商事\"\r\n\"東京都千代田区1-2-3\"\r\n"
        "\"ヤマダ タロウ\"\r\n\"山田 太郎\"\r\n\"東京都港区4-5-6\"\r\n"
        "\"卸売業\"\r\n\"麹町\"\r\n\"03-1234-5678\"\r\n16\r\n5\r\n31\r\n";
    // Twelve quoted placeholder lines follow the 20 fields, making 20 + 12 = 32.
    std::string placeholders;
    for (int i = 1; i <= 12; ++i)
        placeholders += "\"予備" + std::to_string(i) + "\"\r\n";
    auto w = companyRecordLines(sample());
    EXPECT_EQ(w.lineCount(), 32u);
    // The comparison is on bytes after conversion to CP932, not on the UTF-8 text.
    EXPECT_EQ(w.bytes(), records::toCp932(expected + placeholders).value());
}

TEST(CompanyRecordLines, TextsThatWouldBreakTheRecordAreNamedByTheirBox)
{
    // The pointer to member lets one loop set a different text field in each case.
    struct Case {
        std::string CompanyRecord::*field;
        std::string value;
        std::string refused;
    } cases[] = {
        {&CompanyRecord::companyName, "山田\"商事", "法人名"},
        {&CompanyRecord::taxPlace, "東京\n都", "納税地"},
        {&CompanyRecord::phone, "03\t1", "電話番号"},
        {&CompanyRecord::representativeName, "😀", "代表者氏名"},
    };
    for (const auto& c : cases) {
        CompanyRecord r = sample();
        // Each case starts from a fresh sample, so only the one field differs. A quote, newline or
        // tab, or a character CP932 cannot hold, is named by the label of its box.
        r.*c.field = c.value;
        EXPECT_EQ(companyRecordLines(r).refusedField(), c.refused) << c.value;
    }
    // An untouched sample refuses no field.
    EXPECT_FALSE(companyRecordLines(sample()).refusedField());
}

TEST(CompanyRecordRead, RoundTripAndFailures)
{
    testing_support::TempDrive drive;
    const auto path = records::companyRecordPath(7);
    // With no file there yet, the status is Missing rather than Unreadable.
    EXPECT_EQ(readCompanyRecord(path).status, records::LoadStatus::Missing);

    // The folder is created first so that `writeTo` has a place to write.
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(companyRecordLines(sample()).writeTo(path));
    auto r = readCompanyRecord(path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.record.capital, 5000000);
    EXPECT_EQ(r.record.representativeName, "山田 太郎");
    EXPECT_EQ(r.record.representativeAddress, "東京都港区4-5-6");
    EXPECT_EQ(r.record.settlementDay, 31);

    // A record of the old 19-line layout is short for the current reader.
    drive.writeRecord("年末調整/年調法人名/8.txt", corporateTaxLines());
    // A 19-line file in the year-end folder is too short for the 32-line reader, so it reads as
    // Unreadable.
    EXPECT_EQ(readCompanyRecord(records::companyRecordPath(8)).status,
              records::LoadStatus::Unreadable);
}

TEST(CompanyRecordRead, ANumberLineThatHoldsNoNumberIsDamage)
{
    // The lists read lines 1 to 10, the windows 1 to 20.
    struct Case {
        // The line number is 1-based, as in the file.
        int line;
        const char* text;
        bool headingReads, recordReads;
    } cases[] = {
        {1, "七", false, false},
        {2, "1,000万", false, false},
        {5, "99999999999999999999", false, false},
        {5, "", true, true}, // an empty line is 0
        {20, "31日", true, false},
    };
    testing_support::TempDrive drive;
    std::filesystem::create_directories(records::companyRecordPath(7).parent_path());
    ASSERT_TRUE(companyRecordLines(sample()).writeTo(records::companyRecordPath(7)));
    std::vector<std::string> whole;
    {
        // The split ends at the last CRLF, so the trailing CRLF adds no empty 33rd line.
        const std::string text = *records::fromCp932(drive.readBytes("年末調整/年調法人名/7.txt"));
        for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos;
             at = end + 2)
            whole.push_back(text.substr(at, end - at));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
        auto lines = whole;
        // The first line is the company code, kept equal to the file's own code 9.
        lines[0] = "9"; // the code of the file it is written to
        // The 1-based line is turned into a 0-based index.
        lines[std::size_t(c.line - 1)] = c.text;
        drive.writeRecord("年末調整/年調法人名/9.txt", lines);
        const auto path = records::companyRecordPath(9);
        EXPECT_EQ(readCompanyHeading(path).status,
                  c.headingReads ? records::LoadStatus::Ok : records::LoadStatus::Unreadable);
        EXPECT_EQ(readCompanyRecord(path).status,
                  c.recordReads ? records::LoadStatus::Ok : records::LoadStatus::Unreadable);
    }
    // The corporate-tax program's file is read by the same rule.
    auto lines = corporateTaxLines();
    // Index 1 is the capital line, here a number with a kanji unit, which the reader refuses.
    lines[1] = "1千万";
    drive.writeRecord("法人税/法人名/9.txt", lines);
    EXPECT_EQ(readCorporateTaxCompany(records::corporateTaxCompanyPath(9)).status,
              records::LoadStatus::Unreadable);
}

TEST(CorporateTaxCompany, NineteenLinesWithoutTheRepresentativesName)
{
    testing_support::TempDrive drive;
    auto lines = corporateTaxLines();
    drive.writeRecord("法人税/法人名/7.txt", lines);
    auto r = readCorporateTaxCompany(records::corporateTaxCompanyPath(7));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.record.capital, 10000000);
    EXPECT_EQ(r.record.fiscalStartDay, 1);
    EXPECT_EQ(r.record.representativeFurigana, "ヤマダ タロウ");
    // The 19-line file has no representative's name, so the read leaves it empty. The fields after
    // it still line up: address, business type, office, phone.
    EXPECT_EQ(r.record.representativeName, "");
    EXPECT_EQ(r.record.representativeAddress, "東京都港区4-5-6");
    EXPECT_EQ(r.record.businessType, "卸売業");
    EXPECT_EQ(r.record.taxOffice, "麹町");
    EXPECT_EQ(r.record.phone, "03-1234-5678");
    EXPECT_EQ(r.record.settlementYear, 16);

    // Lines after the nineteenth are the other program's business.
    auto longer = lines;
    // A 20th line is ignored, and the record still reads.
    longer.push_back("\"予備1\"");
    drive.writeRecord("法人税/法人名/8.txt", longer);
    EXPECT_TRUE(readCorporateTaxCompany(records::corporateTaxCompanyPath(8)).ok());

    // With only 18 lines the file is short and Unreadable. Code 10 was never written, so it is
    // Missing.
    lines.pop_back();
    drive.writeRecord("法人税/法人名/9.txt", lines);
    EXPECT_EQ(readCorporateTaxCompany(records::corporateTaxCompanyPath(9)).status,
              records::LoadStatus::Unreadable);
    EXPECT_EQ(readCorporateTaxCompany(records::corporateTaxCompanyPath(10)).status,
              records::LoadStatus::Missing);
}

TEST(CompanyRegistrationValues, FixedPeriodAndZerosAroundTheHeldTexts)
{
    CompanyRecord held = sample();
    // A start day of 16 shows that the day is taken from the held record. The start year and
    // month, the end date, the capital and the settlement date are fixed.
    held.fiscalStartDay = 16;
    CompanyRecord r = registrationValues(held);
    EXPECT_EQ(r.capital, 0);
    EXPECT_EQ(std::tuple(r.fiscalStartYear, r.fiscalStartMonth, r.fiscalStartDay),
              std::tuple(13, 1, 16));
    EXPECT_EQ(std::tuple(r.fiscalEndYear, r.fiscalEndMonth, r.fiscalEndDay),
              std::tuple(13, 12, 31));
    EXPECT_EQ(std::tuple(r.settlementYear, r.settlementMonth, r.settlementDay),
              std::tuple(0, 0, 0));
    EXPECT_EQ(r.companyCode, 7);
    EXPECT_EQ(r.companyName, held.companyName);
    EXPECT_EQ(r.representativeName, held.representativeName);
    EXPECT_EQ(r.phone, held.phone);
}

TEST(CompanyRegister, OneReadingServesTheListsOfOnePieceOfWorkOnly)
{
    testing_support::TempDrive drive;
    auto company = [&](int code, const char* name) {
        // These records have only 10 lines: code, seven zero numbers, furigana and name. That is
        // as much as the heading reads.
        drive.writeRecord("年末調整/年調法人名/" + std::to_string(code) + ".txt",
                          {std::to_string(code), "0", "0", "0", "0", "0", "0", "0", "\"フ\"",
                           std::string("\"") + name + "\""});
    };
    company(3, "甲");
    // A two-line record is listed as Damaged under its code instead of among the companies.
    drive.writeRecord("年末調整/年調法人名/5.txt", {"5", "0"});
    auto names = [](const CompanyRegister& r) {
        std::vector<std::string> out;
        for (const auto& c : r.companies)
            out.push_back(std::to_string(c.code) + c.name);
        return out;
    };
    {
        // While this object lives, scans return the first reading. So company 4, written
        // afterwards, stays out of the lists.
        SharedCompanyRegister oneReading;
        const CompanyRegister first = scanCompanyRegister();
        EXPECT_EQ(names(first), std::vector<std::string>{"3甲"});
        EXPECT_EQ(first.unreadable,
                  (std::vector<records::UnreadableRecord>{{5, records::ReadFailure::Damaged}}));
        company(4, "乙");
        {
            // An inner scope reuses the outer reading and does not start a new one.
            SharedCompanyRegister nested;
            EXPECT_EQ(names(scanCompanyRegister()), std::vector<std::string>{"3甲"});
        }
        // The inner scope ending does not end the reading of the outer one.
        EXPECT_EQ(names(scanCompanyRegister()), std::vector<std::string>{"3甲"});
    }
    // Afterwards every list reads the register as it stands.
    EXPECT_EQ(names(scanCompanyRegister()), (std::vector<std::string>{"3甲", "4乙"}));
}
