/*
 * Tests the three year-end record files: insurance, year-end result, and spouse with housing loan.
 * Each sample record is turned into bytes by its writer, and linesOf decodes those bytes from
 * CP932 and splits them on CR LF so fixed lines can be compared with the sample's fields. Other
 * tests write a record to a temporary drive and read it back, or lay damaged or short lines there.
 * The reader's LoadStatus must tell a missing file from an unreadable one. A writer given a text
 * it cannot store names the refused field.
 */
#include "records/cp932.h"
#include "tests/support/tempdrive.h"
#include "yearend/rules/insurancefile.h"
#include "yearend/rules/spousehousingfile.h"
#include "yearend/rules/yearendresultfile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace yearend;
using records::LoadStatus;

namespace
{

// The file's lines, decoded, with the check that every line ends in CR LF.
std::vector<std::string> linesOf(const std::string& bytes)
{
    // fromCp932 yields an optional; when decoding fails the loop below never runs, so the result
    // is empty and the EXPECT reports why.
    auto text = records::fromCp932(bytes);
    EXPECT_TRUE(text.has_value());
    std::vector<std::string> out;
    std::size_t at = 0;
    while (text && at < text->size()) {
        auto end = text->find("\r\n", at);
        // A trailing fragment without CR LF is reported and dropped, so it is never compared as if
        // it were a whole line.
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        if (end == std::string::npos)
            break;
        out.push_back(text->substr(at, end - at));
        // Steps past the two bytes of CR LF to the start of the next line.
        at = end + 2;
    }
    return out;
}

InsuranceRecord insuranceSample()
{
    InsuranceRecord r;
    for (int c = 0; c < kPolicyColumns; ++c) {
        for (int row = 1; row <= kLifeRows; ++row)
            r.lifeText(PolicyColumn(c), row) = "生" + std::to_string(c) + std::to_string(row);
        for (int row = 1; row <= kPensionRows; ++row)
            r.pensionText(PolicyColumn(c), row) = "年" + std::to_string(c) + std::to_string(row);
    }
    for (int c = 0; c < kNonLifeColumns; ++c)
        for (int row = 1; row <= kNonLifeRows; ++row)
            r.nonLifeText(NonLifeColumn(c), row) = "損" + std::to_string(c) + std::to_string(row);
    r.lifeText(Kind, 2) = "　"; // a box never edited holds one full-width space
    r.lifePremium = {31, 32, 33};
    r.lifePremiumTotal = 34;
    r.lifeDeduction = 35;
    r.pensionPremium = {36, 37};
    r.pensionPremiumTotal = 38;
    r.pensionDeduction = 39;
    r.lifeDeductionTotal = 40;
    r.nonLifePremium = {55, 56};
    r.longTermPremium = 57;
    r.shortTermPremium = 58;
    r.longTermDeduction = 59;
    r.shortTermDeduction = 60;
    r.nonLifeDeductionTotal = 61;
    r.mutualAidPremium = -62;
    r.declaredSocialInsurance = 63;
    r.nationalPensionPremium = 64;
    return r;
}

YearEndResultRecord resultSample()
{
    YearEndResultRecord r;
    Amount v = 1;
    for (Amount* f : {&r.salaryPaid,
                      &r.bonusPaid,
                      &r.totalPaid,
                      &r.bonusTax,
                      &r.taxWithheld,
                      &r.incomeAfterEmploymentDeduction,
                      &r.socialInsuranceWithheld,
                      &r.declaredSocialInsurance,
                      &r.mutualAid,
                      &r.lifeInsuranceDeduction,
                      &r.nonLifeInsuranceDeduction,
                      &r.spouseSpecialDeduction,
                      &r.basicAndDependantsDeduction,
                      &r.deductionsTotal,
                      &r.taxableIncome,
                      &r.computedAnnualTax,
                      &r.housingLoanCredit,
                      &r.taxAfterHousingCredit,
                      &r.difference,
                      &r.roundedTotalPay})
        *f = 1000 + v++;
    r.difference = -2'800;
    r.fixedRateReduction = 1024;
    r.annualTaxDue = 1025;
    r.status = kStatusAdjusted;
    return r;
}

// The negative income and the reserved mix of zero and negative values are expected on the first
// 10 lines in field order.
SpouseHousingRecord spouseSample()
{
    SpouseHousingRecord r;
    r.housingLoanCredit = 120'000;
    r.spousePayReceived = 500'000;
    r.spouseIncome = -150'000;
    r.spouseSpecialDeduction = 0;
    r.spouseFurigana = "ヤマダ　ハナコ";
    r.spouseName = "山田　花子";
    r.reserved = {7, 0, -9, 10};
    return r;
}

// The reserve lines quote "予備" with a number from `from` to 12, so placeholders(2) gives 11 lines
// and placeholders(1) gives 12.
std::vector<std::string> placeholders(int from)
{
    std::vector<std::string> out;
    for (int i = from; i <= 12; ++i)
        out.push_back("\"予備" + std::to_string(i) + "\"");
    return out;
}

// `from` is a 0-based index, so tail(lines, 64) is everything after the 64th line.
std::vector<std::string> tail(const std::vector<std::string>& lines, std::size_t from)
{
    return {lines.begin() + static_cast<long>(from), lines.end()};
}

} // namespace

TEST(InsuranceFile, LinesStandInTheStoredOrder)
{
    auto lines = linesOf(insuranceRecord(insuranceSample()).bytes());
    // The size is asserted first so the index lookups below never read past the end of the vector.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kInsuranceFileLines));
    struct Case {
        int line;
        std::string text;
    } cases[] = {
        {1, "\"生01\""},  {3, "\"生03\""},  {4, "\"生11\""},  {5, "\"　\""},    {18, "\"生53\""},
        {19, "\"年01\""}, {20, "\"年02\""}, {21, "\"年11\""}, {30, "\"年52\""}, {31, "31"},
        {35, "35"},       {40, "40"},       {41, "\"損01\""}, {42, "\"損02\""}, {54, "\"損62\""},
        {55, "55"},       {61, "61"},       {62, "-62"},      {63, "63"},       {64, "64"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines[c.line - 1], c.text) << "line " << c.line;
    // After its 64 data lines the insurance file holds reserve lines starting at 予備2.
    EXPECT_EQ(tail(lines, 64), placeholders(2));
}

TEST(YearEndResultFile, LinesStandInTheStoredOrder)
{
    auto lines = linesOf(yearEndResultRecord(resultSample()).bytes());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kYearEndResultFileLines));
    struct Case {
        int line;
        std::string text;
    } cases[] = {
        {1, "1001"},
        {3, "1003"},
        {4, "1004"},
        {19, "-2800"},
        {20, "1020"},
        {21, "0"},
        {22, "0"},
        {23, "0"},
        {24, "1024"},
        {25, "1025"},
        {26, "\"年末調整実行\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines[c.line - 1], c.text) << "line " << c.line;
    EXPECT_EQ(tail(lines, 26), placeholders(2));
}

TEST(SpouseHousingFile, LinesStandInTheStoredOrder)
{
    auto lines = linesOf(spouseHousingRecord(spouseSample()).bytes());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSpouseHousingFileLines));
    std::vector<std::string> head = {
        "120000",         "500000", "-150000", "0",  "\"ヤマダ　ハナコ\"",
        "\"山田　花子\"", "7",      "0",       "-9", "10"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), head);
    // Unlike the other two files, the spouse file's reserve lines start at 予備1, right after its 10
    // data lines.
    EXPECT_EQ(tail(lines, 10), placeholders(1));
}

// Each record is written, read back and compared field by field; the read record is then rewritten
// and its bytes compared with the file on disk, so the reader drops nothing the writer stores.
TEST(YearEndFiles, ReadBackWhatWasWrittenByteForByte)
{
    testing_support::TempDrive drive;
    auto path = [&](const char* name) { return drive.root() / name; };

    ASSERT_TRUE(insuranceRecord(insuranceSample()).writeTo(path("1011.txt")));
    auto insurance = readInsuranceFile(path("1011.txt"));
    ASSERT_EQ(insurance.status, LoadStatus::Ok);
    EXPECT_EQ(insurance.record, insuranceSample());
    EXPECT_EQ(insuranceRecord(insurance.record).bytes(), drive.readBytes("1011.txt"));

    ASSERT_TRUE(yearEndResultRecord(resultSample()).writeTo(path("1013.txt")));
    auto result = readYearEndResultFile(path("1013.txt"));
    ASSERT_EQ(result.status, LoadStatus::Ok);
    EXPECT_EQ(result.record, resultSample());
    // adjusted() holds because resultSample stores kStatusAdjusted.
    EXPECT_TRUE(result.record.adjusted());
    EXPECT_EQ(yearEndResultRecord(result.record).bytes(), drive.readBytes("1013.txt"));

    ASSERT_TRUE(spouseHousingRecord(spouseSample()).writeTo(path("1015.txt")));
    auto spouse = readSpouseHousingFile(path("1015.txt"));
    ASSERT_EQ(spouse.status, LoadStatus::Ok);
    EXPECT_EQ(spouse.record, spouseSample());
    EXPECT_EQ(spouseHousingRecord(spouse.record).bytes(), drive.readBytes("1015.txt"));
}

TEST(YearEndFiles, MissingIsToldApartFromShortOrDamaged)
{
    using Reader = std::function<LoadStatus(const std::filesystem::path&)>;
    // Each Reader keeps only the status, so one table can drive all three readers.
    const Reader insurance = [](auto& p) { return readInsuranceFile(p).status; };
    const Reader result = [](auto& p) { return readYearEndResultFile(p).status; };
    const Reader spouse = [](auto& p) { return readSpouseHousingFile(p).status; };
    auto numbers = [](int n) { return std::vector<std::string>(n, "1"); };
    // `at` is 1-based, as line numbers are in the cases below.
    auto withLine = [](std::vector<std::string> lines, std::size_t at, std::string text) {
        lines[at - 1] = std::move(text);
        return lines;
    };
    auto fullInsurance = linesOf(insuranceRecord(insuranceSample()).bytes());
    auto fullResult = linesOf(yearEndResultRecord(resultSample()).bytes());
    auto fullSpouse = linesOf(spouseHousingRecord(spouseSample()).bytes());

    // The cases set where a short file stops being whole. Insurance fails at 50 lines but loads at
    // 64, the result needs its 26th line (the status), and the spouse file fails at 9 lines. An
    // empty amount line loads, while text in an amount line or an amount too large for its field
    // is unreadable.
    struct Case {
        const char* what;
        Reader read;
        std::optional<std::vector<std::string>> lines; // nothing: no file at all
        LoadStatus status;
    } cases[] = {
        {"insurance missing", insurance, std::nullopt, LoadStatus::Missing},
        {"insurance empty", insurance, std::vector<std::string>{}, LoadStatus::Unreadable},
        {"insurance of 50 lines", insurance,
         std::vector(fullInsurance.begin(), fullInsurance.begin() + 50), LoadStatus::Unreadable},
        {"insurance with an amount beyond 32 bits", insurance,
         withLine(fullInsurance, 34, "2147483648"), LoadStatus::Unreadable},
        {"insurance without its reserve lines", insurance,
         std::vector(fullInsurance.begin(), fullInsurance.begin() + 64), LoadStatus::Ok},
        {"result missing", result, std::nullopt, LoadStatus::Missing},
        {"result ending before its status", result, numbers(25), LoadStatus::Unreadable},
        {"result ending at its status", result,
         std::vector(fullResult.begin(), fullResult.begin() + 26), LoadStatus::Ok},
        {"spouse missing", spouse, std::nullopt, LoadStatus::Missing},
        {"spouse of 9 lines", spouse, std::vector(fullSpouse.begin(), fullSpouse.begin() + 9),
         LoadStatus::Unreadable},
        // A number line that holds no number is damage, not 0: the year-end
        // computation would otherwise store a result without the amount.
        {"insurance with a life premium of text", insurance, withLine(fullInsurance, 31, "6x000"),
         LoadStatus::Unreadable},
        {"insurance with a social insurance beyond 64 bits", insurance,
         withLine(fullInsurance, 63, "99999999999999999999"), LoadStatus::Unreadable},
        {"insurance with a pension part of text", insurance, withLine(fullInsurance, 64, "12abc"),
         LoadStatus::Unreadable},
        {"insurance with an empty amount line", insurance, withLine(fullInsurance, 62, ""),
         LoadStatus::Ok},
        {"result with a text amount", result, withLine(fullResult, 13, "76x000"),
         LoadStatus::Unreadable},
        {"result with a placeholder for an amount", result, withLine(fullResult, 25, "\"予備1\""),
         LoadStatus::Unreadable},
        {"result with an empty amount line", result, withLine(fullResult, 1, ""), LoadStatus::Ok},
        {"spouse with a deduction of text", spouse, withLine(fullSpouse, 4, "31x000"),
         LoadStatus::Unreadable},
        {"spouse with a reserved amount of text", spouse, withLine(fullSpouse, 10, "予備1"),
         LoadStatus::Unreadable},
        {"spouse with an empty amount line", spouse, withLine(fullSpouse, 1, ""), LoadStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh drive for each case keeps one case's file from being read by the next; a missing
        // case writes nothing.
        testing_support::TempDrive drive;
        if (c.lines)
            drive.writeRecord("f.txt", *c.lines);
        EXPECT_EQ(c.read(drive.root() / "f.txt"), c.status);
    }

    // Bytes that are not CP932 at all: a lone lead byte before the line end.
    testing_support::TempDrive drive;
    // All three readers get the same undecodable bytes, each under its own file name.
    for (auto& [name, read] : std::vector<std::pair<std::string, Reader>>{
             {"1011.txt", insurance}, {"1013.txt", result}, {"1015.txt", spouse}}) {
        ASSERT_TRUE(platform::writeWhole(drive.root() / name, std::string("1\r\n\x81\r\n", 6)));
        EXPECT_EQ(read(drive.root() / name), LoadStatus::Unreadable) << name;
    }
}

TEST(InsuranceFile, AFileEndingAtLine63IsWholeWithThePensionPartOfLine63)
{
    testing_support::TempDrive drive;
    auto lines = linesOf(insuranceRecord(insuranceSample()).bytes());
    lines.resize(63);
    drive.writeRecord("1011.txt", lines);
    auto load = readInsuranceFile(drive.root() / "1011.txt");
    ASSERT_EQ(load.status, LoadStatus::Ok);
    InsuranceRecord expected = insuranceSample();
    expected.nationalPensionPremium = expected.declaredSocialInsurance;
    EXPECT_EQ(load.record, expected);
}

// adjusted() and notAdjusted() each match only their exact status word. A trailing space, an empty
// text or a shorter word matches neither.
TEST(YearEndResultFile, StatusesOtherThanTheTwoAreNeitherKind)
{
    YearEndResultRecord r;
    for (const char* s : {"年調しない ", "", "年末調整"}) {
        r.status = s;
        EXPECT_FALSE(r.adjusted() || r.notAdjusted()) << s;
    }
    r.status = kStatusNotAdjusted;
    EXPECT_TRUE(r.notAdjusted());
}

TEST(YearEndFiles, TextsThatCannotBeStoredNameTheirField)
{
    InsuranceRecord r = insuranceSample();
    // Texts are stored between double quotes, so a text holding one is refused; the name given is
    // the field's name, not its line.
    r.nonLifeText(NonLifeMaturity, 2) = "10年\"満期";
    EXPECT_EQ(insuranceRecord(r).refusedField(), "損害保険2の満期");
    r = insuranceSample();
    r.pensionText(Beneficiary, 1) = "\xF0\x9F\x98\x80"; // an emoji has no CP932 form
    EXPECT_EQ(insuranceRecord(r).refusedField(), "個人年金1の受取人");
    SpouseHousingRecord s = spouseSample();
    // A line break would split the text across two stored lines, so the spouse's name is refused.
    s.spouseName = "山田\n花子";
    EXPECT_EQ(spouseHousingRecord(s).refusedField(), "配偶者の氏名");
}
