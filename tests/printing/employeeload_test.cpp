/*
 * Tests how the print loader gathers one employee's records of a year into a single print state,
 * and how it names each file it cannot read while leaving that part blank. Records sit on a
 * temporary drive under the person key, company times 100 plus person (12 and 3 give 1203). The
 * year files sit under that key times 10 plus a suffix from 0 to 5, and suffix 4 holds the
 * remarks, which only readPrintRemarks reads. Each test writes files, calls the loader, then
 * checks the state and the ordered unreadable messages.
 */
#include "printing/employeeload.h"

#include "records/paths.h"
#include "tests/support/tempdrive.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/insurancefile.h"
#include "yearend/rules/spousehousingfile.h"
#include "yearend/rules/yearendresultfile.h"

#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace printing;

namespace
{

// Builds a 43-line register record: nine heading lines, 18 status slots, four pay kinds, one line
// that the loader maps to no field the tests check, and eleven spare lines; strings are quoted,
// numbers are bare.
std::vector<std::string> employeeLines(const std::string& name)
{
    std::vector<std::string> l = {
        "3", "\"ヤマダ\"", "\"" + name + "\"", "\"東京都\"", "\"昭和\"", "45", "3", "7", "\"\""};
    // Only slot 11 is filled, so status[11] shows that the slots keep their 1-based numbers.
    for (int s = 1; s <= 18; ++s)
        l.push_back(s == 11 ? "\"外国人\"" : "\"\"");
    // The third pay kind is the only non-blank one, so payKind[3] checks the same 1-based
    // numbering.
    for (const char* k : {"\"\"", "\"\"", "\"給与\"", "\"\""})
        l.push_back(k);
    l.push_back("\"世田谷\"");
    for (int i = 2; i <= 12; ++i)
        l.push_back("\"予備" + std::to_string(i) + "\"");
    return l;
}

// Builds a 117-line ledger: 87 amounts, then 18 quoted pay days, then 12 spare lines.
std::vector<std::string> ledgerLines()
{
    std::vector<std::string> l;
    for (int i = 1; i <= 87; ++i)
        l.push_back(std::to_string(i * 1000));
    for (int i = 1; i <= 18; ++i)
        l.push_back("\"" + std::to_string(i) + "\"");
    for (int i = 1; i <= 12; ++i)
        l.push_back("\"予備" + std::to_string(i) + "\"");
    return l;
}

} // namespace

// TempDrive gives each test its own empty data root, so no files from one test reach another.
class EmployeeLoad : public ::testing::Test
{
  protected:
    testing_support::TempDrive drive;
};

TEST_F(EmployeeLoad, ReadsTheEmployeesRecordsOfTheYear)
{
    drive.writeRecord("年末調整/個人名/1203.txt", employeeLines("山田 太郎"));
    drive.writeRecord("年末調整/H18年末調整/12030.txt", ledgerLines());
    // A one-line ledger of another year's folder must not be read for H18: the test expects no
    // unreadable message.
    drive.writeRecord("年末調整/H13年末調整/12030.txt", {"1"});

    // Company 12 and person 3 make key 1203. No company record is written, so the company stays
    // blank and nothing about it is reported.
    const EmployeePrintLoad r = loadEmployeePrint("H18", 12, 3);
    EXPECT_TRUE(r.unreadable.empty());
    EXPECT_EQ(r.state.personKey, 1203);
    EXPECT_EQ(r.state.yearCode, "H18");
    EXPECT_EQ(r.state.employee.name, "山田 太郎");
    EXPECT_EQ(r.state.employee.status[11], "外国人");
    EXPECT_EQ(r.state.employee.payKind[3], "給与");
    // Pay of January is line 1, tax of January line 70, the first pay day line 88.
    EXPECT_EQ(r.state.ledger.at(1, ledger::GrossPay), 1000);
    EXPECT_EQ(r.state.ledger.at(1, ledger::WithholdingTax), 70000);
    EXPECT_EQ(r.state.payDays[0], "1");
    EXPECT_EQ(r.state.company.companyName, ""); // no company record: a blank one
}

TEST_F(EmployeeLoad, DamagedFilesAreNamedAndStayEmpty)
{
    // A two-line company record is too short and counts as damaged.
    drive.writeRecord("年末調整/年調法人名/12.txt", {"12", "0"});
    drive.writeRecord("年末調整/個人名/1203.txt", employeeLines("山田 太郎"));
    // A two-line ledger is also damaged; a damaged ledger reads back as zero in every cell, and
    // the register, which reads fine, still fills its part.
    drive.writeRecord("年末調整/H18年末調整/12030.txt", {"100", "200"});

    const EmployeePrintLoad r = loadEmployeePrint("H18", 12, 3);
    ASSERT_EQ(r.unreadable.size(), 2u);
    // Messages come in read order, company first, and name a register file by its code and file
    // name but a year file by its year folder and file name.
    EXPECT_EQ(r.unreadable[0], "会社コード 12 (12.txt): 壊れているか、途中で切れています。");
    EXPECT_EQ(r.unreadable[1], "H18\\12030.txt: 壊れているか、途中で切れています。");
    // The 12 the damaged file held is not kept: the whole company record stays blank.
    EXPECT_EQ(r.state.company.companyCode, 0);
    EXPECT_EQ(r.state.ledger.at(1, ledger::GrossPay), 0);
    EXPECT_EQ(r.state.employee.name, "山田 太郎");
}

TEST_F(EmployeeLoad, RemarksOfTheYear)
{
    // Key 1203 with suffix 4; each of the two lines fills one remark.
    drive.writeRecord("年末調整/H18年末調整/12034.txt", {"\"一行目\"", "\"二行目\""});
    // A one-line remarks file is damaged: the remarks stay empty and the file is named.
    drive.writeRecord("年末調整/H18年末調整/12054.txt", {"\"一行だけ\""});

    PrintRemarksLoad r = readPrintRemarks("H18", 1203);
    EXPECT_EQ(r.remarks.line1, "一行目");
    EXPECT_EQ(r.remarks.line2, "二行目");
    EXPECT_TRUE(r.unreadable.empty());

    r = readPrintRemarks("H18", 1205);
    EXPECT_EQ(r.remarks.line1, "");
    EXPECT_EQ(r.unreadable,
              std::vector<std::string>{"H18\\12054.txt: 壊れているか、途中で切れています。"});

    // With no file at all, the remarks are empty and nothing is reported, unlike a damaged file.
    r = readPrintRemarks("H18", 1206);
    EXPECT_EQ(r.remarks.line1, "");
    EXPECT_TRUE(r.unreadable.empty());
}

TEST_F(EmployeeLoad, YearEndFilesLandInTheirSlots)
{
    std::filesystem::create_directories(records::yearFolder("H18"));
    auto path = [](records::YearFile f) { return records::yearFilePath("H18", 1203, f); };

    yearend::InsuranceRecord ins;
    // The print state stores the life texts flat as field times 3 plus policy, so Company 1 lands
    // at index 1 and Relation 3 at 5 * 3 + 3 = 18.
    ins.lifeText(yearend::Company, 1) = "第一生命";
    ins.lifeText(yearend::Relation, 3) = "子";
    ins.pensionText(yearend::Beneficiary, 2) = "妻";
    ins.nonLifeText(yearend::NonLifeMaturity, 2) = "2030";
    // Slot 0 of every loaded premium array stays 0; premiums fill from 1, and the total and
    // deduction follow them, as the expected arrays below show.
    ins.lifePremium = {100, 200, 300};
    ins.lifePremiumTotal = 600;
    ins.lifeDeduction = 60;
    ins.pensionPremium = {10, 20};
    ins.pensionPremiumTotal = 30;
    ins.pensionDeduction = 3;
    ins.lifeDeductionTotal = 63;
    ins.nonLifePremium = {7, 8};
    ins.longTermPremium = 15000;
    ins.shortTermPremium = 2000;
    ins.longTermDeduction = 1500;
    ins.shortTermDeduction = 200;
    ins.nonLifeDeductionTotal = 1700;
    ins.mutualAidPremium = 18000;
    ins.declaredSocialInsurance = 123456;
    ins.nationalPensionPremium = 98765;
    ASSERT_TRUE(yearend::insuranceRecord(ins).writeTo(path(records::YearFile::Insurance)));

    yearend::DependantsRecord dep;
    dep.amounts[17] = 380000;
    dep.categoryCounts = {0, 1, 2, 3, 4, 5, 6, 30, 8};
    dep.grid[1] = "山田 花子";
    dep.grid[yearend::gridCell(6, 1)] = "山田 五郎";
    dep.grid[48] = "同居";
    dep.spouseIncome = 480000;
    dep.amounts[8] = 750000; // the spouse's condition held by her amount
    dep.dependantCounts = {0, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(yearend::dependantsRecord(dep).writeTo(path(records::YearFile::Dependants)));

    yearend::YearEndResultRecord res;
    // Each result field gets the number of the Y slot it should land in, so a misplaced field
    // shows up as a mismatch in the slot loop.
    res.salaryPaid = 1;
    res.totalPaid = 3;
    res.bonusTax = 5;
    res.mutualAid = 10;
    res.basicAndDependantsDeduction = 14;
    res.deductionsTotal = 16;
    res.taxableIncome = 17;
    res.computedAnnualTax = 21;
    res.difference = -24;
    res.roundedTotalPay = 25;
    res.fixedRateReduction = 29;
    res.annualTaxDue = 30;
    res.status = yearend::kStatusAdjusted;
    ASSERT_TRUE(yearend::yearEndResultRecord(res).writeTo(path(records::YearFile::YearEndResult)));

    yearend::SpouseHousingRecord sp;
    sp.housingLoanCredit = 200000;
    sp.spouseSpecialDeduction = 30000;
    sp.spouseName = "山田 花子";
    sp.reserved = {1, 2, 3, 4};
    ASSERT_TRUE(yearend::spouseHousingRecord(sp).writeTo(path(records::YearFile::SpouseHousing)));

    const EmployeePrintLoad r = loadEmployeePrint("H18", 12, 3);
    EXPECT_TRUE(r.unreadable.empty());
    const EmployeePrint& s = r.state;
    EXPECT_EQ(s.insurance.lifeTexts[0 * 3 + 1], "第一生命");
    EXPECT_EQ(s.insurance.lifeTexts[5 * 3 + 3], "子");
    EXPECT_EQ(s.insurance.pensionTexts[4 * 2 + 2], "妻");
    EXPECT_EQ(s.insurance.nonLifeTexts[6 * 2 + 2], "2030");
    EXPECT_EQ(s.insurance.lifePremium, (std::array<std::int32_t, 6>{0, 100, 200, 300, 600, 60}));
    EXPECT_EQ(s.insurance.pensionPremium, (std::array<std::int32_t, 5>{0, 10, 20, 30, 3}));
    EXPECT_EQ(s.insurance.pensionPremiumTotal(), 30);
    EXPECT_EQ(s.insurance.lifeDeductionTotal, 63);
    EXPECT_EQ(s.insurance.nonLifeAmounts,
              (std::array<std::int32_t, 7>{0, 7, 8, 15000, 2000, 1500, 200}));
    EXPECT_EQ(s.insurance.longTermNonLifePremium(), 15000);
    EXPECT_EQ(s.insurance.nonLifeDeductionTotal, 1700);
    EXPECT_EQ(s.insurance.mutualAidPremium, 18000);
    EXPECT_EQ(s.insurance.declaredSocialInsurance, 123456);
    EXPECT_EQ(s.insurance.nationalPensionPremium, 98765);

    // The file as the dependants window reads it: the stored total, the
    // head count and the typed counts.
    EXPECT_EQ(s.dependants.reading.amounts[17], 380000);
    // The head count comes from category count 7, which was written as 30.
    EXPECT_EQ(s.dependants.reading.headCount, 30);
    EXPECT_EQ(s.dependants.spouseName(), "山田 花子");
    EXPECT_EQ(s.dependants.grid[DependantsPrintValues::cell(6, DependantsPrintValues::Name)],
              "山田 五郎");
    EXPECT_EQ(s.dependants.grid[48], "同居");
    EXPECT_EQ(s.dependants.spouseIncome, 480000);
    EXPECT_EQ(s.dependants.reading.typed, dep.dependantCounts);

    // Slots 4, 15, 18 and 20 get no field from the writer and must read 0; slot 24 keeps the
    // negative difference.
    const std::pair<int, std::int32_t> slots[] = {
        {1, 1},   {3, 3},  {4, 0},  {5, 5},   {10, 10},  {14, 14}, {15, 0},  {16, 16},
        {17, 17}, {18, 0}, {20, 0}, {21, 21}, {24, -24}, {25, 25}, {29, 29}, {30, 30},
    };
    for (auto [slot, value] : slots)
        EXPECT_EQ(s.yearEnd.y[slot], value) << "Y" << slot;

    EXPECT_EQ(s.spouseHousing.housingLoanCredit, 200000);
    EXPECT_EQ(s.spouseHousing.spouseSpecialDeduction, 30000);
    EXPECT_EQ(s.spouseHousing.spouseName, "山田 花子");
    EXPECT_EQ(s.spouseHousing.unused, (std::array<std::int32_t, 5>{0, 1, 2, 3, 4}));
}

TEST_F(EmployeeLoad, DamagedYearEndFilesAreNamed)
{
    // Two lines make each of the four year files damaged, while suffixes 0 and 4 are absent.
    for (const char* file : {"12031.txt", "12032.txt", "12033.txt", "12035.txt"})
        drive.writeRecord(std::string("年末調整/H18年末調整/") + file, {"1", "2"});
    const EmployeePrintLoad r = loadEmployeePrint("H18", 12, 3);
    EXPECT_EQ(r.unreadable,
              (std::vector<std::string>{"H18\\12031.txt: 壊れているか、途中で切れています。",
                                        "H18\\12032.txt: 壊れているか、途中で切れています。",
                                        "H18\\12033.txt: 壊れているか、途中で切れています。",
                                        "H18\\12035.txt: 壊れているか、途中で切れています。"}));
    // A damaged year file leaves its part at zero rather than half-filled.
    EXPECT_EQ(r.state.yearEnd.y[1], 0);
    EXPECT_EQ(r.state.insurance.lifePremium[1], 0);
}

TEST_F(EmployeeLoad, EachFileIsToldByWhatStoodInItsPlaceWhenItWasRead)
{
    namespace fs = std::filesystem;
    fs::create_directories(records::companyRecordPath(12));
    fs::create_directories(records::employeeFolder());
    // The register record is a named pipe, so the loader must tell a non-file apart from a damaged
    // file; mkfifo makes this test POSIX-only.
    ASSERT_EQ(::mkfifo(records::employeeRecordPath(1203).c_str(), 0600), 0);
    // A folder stands in place of each of the six year files, suffix 0 to 5. The loader reports
    // suffix 4 nowhere, and readPrintRemarks reports it alone.
    for (int suffix = 0; suffix <= 5; ++suffix)
        fs::create_directories(records::yearFolder("H18") /
                               (std::to_string(12030 + suffix) + ".txt"));
    const EmployeePrintLoad r = loadEmployeePrint("H18", 12, 3);
    const PrintRemarksLoad remarks = readPrintRemarks("H18", 1203);
    // What stands there now is no matter: each is told as its read found it.
    fs::remove_all(records::dataRoot());
    const std::string folder = ": 同じ名前のフォルダーがあります。";
    EXPECT_EQ(r.unreadable,
              (std::vector<std::string>{"会社コード 12 (12.txt)" + folder,
                                        "個人コード 3 (1203.txt): ファイルではありません（名前付き"
                                        "パイプなど）。",
                                        "H18\\12030.txt" + folder, "H18\\12031.txt" + folder,
                                        "H18\\12032.txt" + folder, "H18\\12033.txt" + folder,
                                        "H18\\12035.txt" + folder}));
    EXPECT_EQ(remarks.unreadable, std::vector<std::string>{"H18\\12034.txt" + folder});
}
