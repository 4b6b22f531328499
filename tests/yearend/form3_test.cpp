// The year-end window over records laid on a fresh drive: its load, the
// computation with its refund or shortfall, the no-adjustment path and the
// refusals that keep a stored result from being wrong.

#include "app/startup.h"
#include "ledger/ledgerfile.h"
#include "platform/form.h"
#include "platform/holding.h"
#include "records/damage.h"
#include "records/paths.h"
#include "tests/support/injectedfault.h"
#include "tests/support/tempdrive.h"
#include "yearend/form3.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/insurancefile.h"
#include "yearend/rules/spousehousingfile.h"
#include "yearend/rules/yearendresultfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace yearend;
using records::LoadStatus;

namespace
{

std::string get(const std::string& path)
{
    return platform::text(path).toStdString();
}

// Each test starts on a fresh TempDrive with every form registered, the H18 year folder created
// and Form3's year box set to H18. TearDown unloads all forms, so no box text, visibility or
// binding carries over into the next test.
class YearEndWindow : public ::testing::Test
{
  protected:
    testing_support::TempDrive drive;
    // Points at the registered Form3 instance, which the platform owns; it is only valid between
    // SetUp and TearDown.
    Form3* f3 = nullptr;

    void SetUp() override
    {
        // Registration must come first, or formAs below finds no "Form3".
        app::registerAllForms();
        // The folder must exist before any store helper writes, and before anyResultStored
        // iterates it.
        std::filesystem::create_directories(records::yearFolder("H18"));
        f3 = &platform::formAs<Form3>("Form3");
        f3->Text16.setText("H18");
    }
    void TearDown() override { platform::unloadAllForms(); }

    // Every key passed here belongs to year H18. The tests pair key 101 with company "1" and
    // employee "1", and key 102 with employee 2 of that company.
    static std::filesystem::path path(int key, records::YearFile f)
    {
        return records::yearFilePath("H18", key, f);
    }
    // A ledger whose month-total and grand-total rows carry the year's figures.
    void storeLedger(int key, Amount pay, Amount withheld, Amount socialInsurance)
    {
        // Both the month-total row and the grand-total row get the same figures, so the window
        // sees the year's amounts from whichever of the two it reads.
        ledger::LedgerRecord r;
        for (int row : {ledger::kMonthTotalRow, ledger::kGrandTotalRow}) {
            r.row.at(row, ledger::GrossPay) = pay;
            r.row.at(row, ledger::WithholdingTax) = withheld;
            r.row.at(row, ledger::SocialInsuranceWithheld) = socialInsurance;
        }
        // ASSERT_TRUE inside a void helper returns only from the helper. The calling test goes on,
        // with the failure already recorded.
        ASSERT_TRUE(ledger::ledgerRecord(r).writeTo(path(key, records::YearFile::Ledger)));
    }
    void storeDependants(int key, Amount total)
    {
        DependantsRecord r;
        // Only index 17 of amounts is set; every other amount keeps the record's default.
        r.amounts[17] = total;
        ASSERT_TRUE(dependantsRecord(r).writeTo(path(key, records::YearFile::Dependants)));
    }
    // With extras, also the declared amounts that the worked case has none of.
    void storeInsurance(int key, Amount life, Amount nonLife, bool extras = false)
    {
        InsuranceRecord r;
        r.lifeDeductionTotal = life;
        r.nonLifeDeductionTotal = nonLife;
        if (extras) {
            r.declaredSocialInsurance = 12'000;
            r.mutualAidPremium = 34'000;
            r.pensionPremiumTotal = 56'000;
            r.longTermPremium = 7'000;
        }
        ASSERT_TRUE(insuranceRecord(r).writeTo(path(key, records::YearFile::Insurance)));
    }
    void storeSpouse(int key, Amount credit, Amount special)
    {
        SpouseHousingRecord r;
        r.housingLoanCredit = credit;
        // Every spouse record stored here has a spouse income of 450,000. Only the housing-loan
        // credit and the special deduction vary between tests.
        r.spouseIncome = 450'000;
        r.spouseSpecialDeduction = special;
        ASSERT_TRUE(spouseHousingRecord(r).writeTo(path(key, records::YearFile::SpouseHousing)));
    }
    // The worked case of company 1, employee 1: a shortfall of 2,800.
    void storeWorkedCase(Amount withheld = 150'000)
    {
        // Worked case: pay 4,567,890, social insurance 600,000, life 50,000, non-life 3,000 and
        // dependants 760,000. Those four deductions add up to 1,413,000, the figure the window
        // shows in Text37.
        storeLedger(101, 4'567'890, withheld, 600'000);
        storeInsurance(101, 50'000, 3'000);
        storeDependants(101, 760'000);
    }
    void select(const char* company, const char* employee)
    {
        f3->Text161.setText(company);
        f3->Text162.setText(employee);
    }
    std::optional<YearEndResultRecord> stored(int key)
    {
        // Any load status other than Ok counts as no stored result, so a damaged result file also
        // yields nullopt.
        auto r = readYearEndResultFile(path(key, records::YearFile::YearEndResult));
        if (r.status != LoadStatus::Ok)
            return std::nullopt;
        return r.record;
    }
    bool anyResultStored()
    {
        // Any file whose name ends in "3.txt" counts as a stored result, whichever employee it
        // belongs to. The result file for key 101 is 1013.txt.
        for (const auto& e : std::filesystem::directory_iterator(records::yearFolder("H18")))
            if (e.path().filename().string().ends_with("3.txt"))
                return true;
        return false;
    }
};

TEST_F(YearEndWindow, TheDifferenceDecidesBetweenRefundAndShortfall)
{
    // The withheld amount is the only input that varies. The difference is the tax due, 152,800,
    // less the withheld amount: 2,800 for 150,000, 0 for 152,800 and -7,200 for 160,000.
    struct Case {
        Amount withheld;
        bool shortfall;
        const char* amount;
    } cases[] = {
        {150'000, true, "2,800"}, // the worked case: 152,800 due
        {152'800, false, ""},     // nothing to pay or refund shows as a refund
        {160'000, false, "7,200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withheld);
        // Each pass rewrites the ledger, insurance and dependants files, so the computation never
        // sees the previous pass's withheld amount.
        storeWorkedCase(c.withheld);
        select("1", "1");
        f3->Command1.press();
        // The shortfall box Text13 and the refund box Text18 are checked as opposites: exactly one
        // of them shows. A difference of 0 shows the refund box with an empty amount.
        EXPECT_EQ(!f3->Text13.isHidden(), c.shortfall);
        EXPECT_EQ(!f3->Text18.isHidden(), !c.shortfall);
        EXPECT_EQ(get("Form3.Text48"), c.amount);
        // Text27, Text37 and Text50 do not depend on the withheld amount, so they must match in
        // every pass.
        EXPECT_EQ(get("Form3.Text27"), "3,111,200");
        EXPECT_EQ(get("Form3.Text37"), "1,413,000");
        EXPECT_EQ(get("Form3.Text50"), "152,800");
        EXPECT_EQ(get("Form3.Text40"), "年末調整実行");
        auto r = stored(101);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->difference, 152'800 - c.withheld);
        // The stored rounded pay is 4,564,000, which sits below the ledger's 4,567,890.
        EXPECT_EQ(r->roundedTotalPay, 4'564'000);
        EXPECT_TRUE(r->adjusted());
    }
    // Across all three passes no dialog or beep was raised.
    EXPECT_TRUE(drive.host().takeEvents().empty());
}

TEST_F(YearEndWindow, ALoadShowsOnlyTheEmployeesOwnRecordsAndResults)
{
    storeWorkedCase();
    // Rewrites the insurance file with the extras: 12,000, 34,000, 56,000 and 7,000.
    storeInsurance(101, 50'000, 3'000, true);
    storeSpouse(101, 120'000, 0);
    select("1", "1");
    f3->Command1.press();
    EXPECT_EQ(get("Form3.Text30"), "12,000");
    EXPECT_EQ(get("Form3.Text36"), "56,000");
    EXPECT_EQ(get("Form3.Text55"), "7,000");
    EXPECT_EQ(get("Form3.Text34"), "");
    EXPECT_EQ(get("Form3.Text46"), "120,000");
    EXPECT_EQ(get("Form3.Text57"), "");

    // Employee 2 has nothing stored: neither employee 1's records nor the
    // results just computed for employee 1 may show.
    select("1", "2");
    // Command10 only loads; it does not compute. Employee 2 has no files, so every value box must
    // come up empty.
    f3->Command10.press();
    for (int box : {2,  22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34,
                    35, 36, 37, 38, 45, 46, 47, 48, 49, 50, 55, 57})
        EXPECT_EQ(get("Form3.Text" + std::to_string(box)), "") << box;
    EXPECT_TRUE(f3->Text13.isHidden());
    EXPECT_TRUE(f3->Text18.isHidden());
    // Even with nothing to load, the caption still names the H18 year.
    EXPECT_EQ(get("Form3.Text20"), "平成１８年分年税額");

    // Back on employee 1, the results stored for employee 1 show again.
    select("1", "1");
    f3->Command10.press();
    EXPECT_EQ(get("Form3.Text27"), "3,111,200");
    // 1,459,000 is the worked case's 1,413,000 plus the extras' 12,000 and 34,000. It is read back
    // from the result stored by the earlier Command1 press.
    EXPECT_EQ(get("Form3.Text37"), "1,459,000");
}

TEST_F(YearEndWindow, ANotAdjustedStatusLeavesTheDeclaredDeductionsOut)
{
    storeWorkedCase();
    storeInsurance(101, 50'000, 3'000, true);
    storeSpouse(101, 120'000, 90'000);
    select("1", "1");
    struct Case {
        const char* status;
        const char* lifeDeduction;
    } cases[] = {{"年調しない", ""}, {"年調しない ", "50,000"}, {"", "50,000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The status is set before the load, so the load acts on whatever text stands in Text40.
        f3->Text40.setText(QString::fromUtf8(c.status));
        f3->Command10.press();
        EXPECT_EQ(get("Form3.Text32"), c.lifeDeduction);
        // blank holds exactly when the expected life deduction is the empty string.
        const bool blank = *c.lifeDeduction == 0;
        for (int box : {30, 31, 33, 34, 35})
            EXPECT_EQ(get("Form3.Text" + std::to_string(box)).empty(), blank) << box;
        // The ledger pay and the spouse amount show whatever the status is.
        EXPECT_EQ(get("Form3.Text25"), "4,567,890");
        EXPECT_EQ(get("Form3.Text46"), "120,000");
    }
}

TEST_F(YearEndWindow, TheAnnualTaxRowNamesTheYear)
{
    select("1", "1");
    struct Case {
        const char* year;
        const char* caption;
    } cases[] = {{"H15", "平成１５年分年税額"},
                 {"H13", "平成１３年分年税額"},
                 {"H19", "平成１３年分年税額"}}; // an unknown year keeps the caption
    for (const Case& c : cases) {
        f3->Text16.setText(c.year);
        f3->Command10.press();
        EXPECT_EQ(get("Form3.Text20"), c.caption) << c.year;
    }
}

TEST_F(YearEndWindow, ADamagedRecordIsNamedAndNothingIsStored)
{
    struct Case {
        records::YearFile file;
        const char* name;
        int line = 0; // 0: the file ends after three lines
        const char* text = "";
    } cases[] = {
        {records::YearFile::Ledger, "1010.txt"},
        {records::YearFile::Insurance, "1011.txt"},
        {records::YearFile::Dependants, "1012.txt"},
        {records::YearFile::SpouseHousing, "1015.txt"},
        // A number line that holds no number: read as 0, it would be
        // computed with and stored as if the clerk had entered it.
        {records::YearFile::Ledger, "1010.txt", 13, "4,567,890"},
        {records::YearFile::Insurance, "1011.txt", 40, "5x000"},
        {records::YearFile::Insurance, "1011.txt", 63, "99999999999999999999"},
        {records::YearFile::Dependants, "1012.txt", 17, "76x000"},
        {records::YearFile::SpouseHousing, "1015.txt", 4, "31x000"},
    };
    // Removed after each case, so the stored() check in the next case reflects that case's own
    // computation.
    const auto resultPath = path(101, records::YearFile::YearEndResult);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.line));
        storeWorkedCase();
        storeSpouse(101, 0, 30'000);
        select("1", "1");
        f3->Command1.press();
        ASSERT_TRUE(stored(101));
        // A byte-for-byte snapshot of 1013.txt. After each refused press the file must still hold
        // exactly these bytes.
        const std::string result = drive.readBytes("年末調整/H18年末調整/1013.txt");
        // Drains the events of the successful computation, so the later count of one covers only
        // the refusal.
        drive.host().takeEvents();

        const auto damaged = std::filesystem::relative(path(101, c.file), drive.root()).string();
        // With no line given, the file becomes just the three lines "1", "2" and "3".
        std::vector<std::string> lines = {"1", "2", "3"};
        if (c.line) {
            lines.clear();
            std::ifstream in(path(101, c.file), std::ios::binary);
            for (std::string l; std::getline(in, l);)
                lines.push_back(l.substr(0, l.size() - 1)); // without its CR
            lines[std::size_t(c.line - 1)] = c.text;
        }
        drive.writeRecord(damaged, lines);
        // Both the compute button and the not-adjust button must refuse, with one dialog each that
        // names the damaged file.
        for (auto* button : {&f3->Command1, &f3->Command7}) {
            button->press();
            auto events = drive.host().takeEvents();
            ASSERT_EQ(events.size(), 1u);
            EXPECT_NE(events[0].find(c.name), std::string::npos) << events[0];
            EXPECT_NE(events[0].find("title=年末調整 "), std::string::npos) << events[0];
            EXPECT_EQ(drive.readBytes("年末調整/H18年末調整/1013.txt"), result);
        }
        // Removing the damaged file lets storeWorkedCase rebuild every file from sound values in
        // the next case.
        std::filesystem::remove(path(101, c.file));
        std::filesystem::remove(resultPath);
    }
}

TEST_F(YearEndWindow, WhatStandsInAFilesPlaceIsToldAsWhatItIs)
{
    using records::YearFile;
    // The worked case's file with lines around it.
    auto around = [this](std::string before, std::string after) {
        return [this, before, after](const std::filesystem::path& p) {
            storeWorkedCase();
            const auto bytes = drive.readBytes(std::filesystem::relative(p, drive.root()).string());
            std::ofstream(p, std::ios::binary | std::ios::trunc) << before << bytes << after;
        };
    };
    struct Case {
        const char* what;
        YearFile file;
        std::function<void(const std::filesystem::path&)> make;
        const char* told;
    } cases[] = {
        {"a folder", YearFile::Ledger, [](const auto& p) { std::filesystem::create_directory(p); },
         "H18\\1010.txt: 同じ名前のフォルダーがあります。"},
        {"a named pipe", YearFile::Ledger,
         [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "H18\\1010.txt: ファイルではありません（名前付きパイプなど）。"},
        // Read field by field, empty lines would be a deduction of 0 where
        // the declaration held 760,000.
        {"a dependants declaration of empty lines", YearFile::Dependants,
         [](const auto& p) {
             std::ofstream f(p, std::ios::binary);
             for (int i = 0; i < 120; ++i)
                 f << "\r\n";
         },
         "H18\\1012.txt: 空の行や空白だけで、記録が入っていません。"},
        {"a dependants declaration of blanks", YearFile::Dependants,
         [](const auto& p) { std::ofstream(p, std::ios::binary) << "   \r\n \r\n"; },
         "H18\\1012.txt: 空の行や空白だけで、記録が入っていません。"},
        // Another employee's declarations, sound, are not his.
        {"a dependants declaration that links to another's", YearFile::Dependants,
         [this](const auto& p) {
             storeDependants(102, 760'000);
             // The link target is a bare filename, so it resolves to employee 2's file in the same
             // folder.
             std::filesystem::create_symlink(path(102, YearFile::Dependants).filename(), p);
         },
         "H18\\1012.txt: ファイルではなく、別の場所へのリンクです。"},
        {"an insurance declaration that links to another's", YearFile::Insurance,
         [this](const auto& p) {
             storeInsurance(102, 50'000, 3'000);
             // This link, unlike the dependants one, targets a full path. Both kinds must be told
             // as links.
             std::filesystem::create_symlink(path(102, YearFile::Insurance), p);
         },
         "H18\\1011.txt: ファイルではなく、別の場所へのリンクです。"},
        // Read from the first line, the ledger's amounts would each be a
        // row off, the declaration's all 0.
        {"a ledger after one empty line", YearFile::Ledger, around("\r\n", ""),
         "H18\\1010.txt: 記録の前に空の行があります。壊れています。"},
        {"a dependants declaration after 240 empty lines", YearFile::Dependants,
         around(std::string(240, '\n'), ""),
         "H18\\1012.txt: 記録の前に空の行があります。壊れています。"},
        {"an insurance declaration with a line after its end", YearFile::Insurance,
         around("", "0\r\n"),
         "H18\\1011.txt: 記録の終わりの後にも行が続いています。壊れています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeWorkedCase();
        const auto file = path(101, c.file);
        // The worked case's file is removed first, because mkfifo and create_directory fail on an
        // existing path. The around makers write it again themselves.
        std::filesystem::remove(file);
        c.make(file);
        select("1", "1");
        f3->Command1.press();
        // Nothing is computed, with a deduction of 0 or another's.
        EXPECT_FALSE(anyResultStored());
        EXPECT_EQ(get("Form3.Text38"), "");
        auto events = drive.host().takeEvents();
        // Cleanup comes before the assertions, so the next case starts without the pipe, folder or
        // link.
        std::filesystem::remove(file);
        std::filesystem::remove(path(101, records::YearFile::YearEndResult));
        ASSERT_EQ(events.size(), 1u);
        // Event strings carry a newline as the two characters backslash and n. The expected text
        // is the lead sentence, the file's reason, then the buttons field.
        EXPECT_NE(events[0].find(std::string("text=次のファイルを読み取れないため、年末調整は計算も"
                                             "登録もしません。\\n") +
                                 c.told + " buttons="),
                  std::string::npos)
            << events[0];
    }
}

// A read the disk fails is told as such: the file may well be sound, and
// told as damaged it would be given up for lost.
TEST_F(YearEndWindow, AReadThatFailsIsToldAsAReadError)
{
    for (records::YearFile file :
         {records::YearFile::Ledger, records::YearFile::Insurance, records::YearFile::Dependants,
          records::YearFile::SpouseHousing}) {
        const auto name = records::yearFileName("H18", 101, file);
        SCOPED_TRACE(name);
        storeWorkedCase();
        // Stores a spouse file too, so the loop's fault on that file is reached during the read.
        storeSpouse(101, 0, 30'000);
        select("1", "1");
        {
            // The fault is scoped to this block. fired() confirms the read actually hit it; the
            // next press reads the same file without a fault.
            testing_support::InjectedFault fault(path(101, file));
            f3->Command1.press();
            EXPECT_TRUE(fault.fired());
        }
        EXPECT_FALSE(anyResultStored());
        auto events = drive.host().takeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_NE(events[0].find("text=次のファイルを読み取れないため、年末調整は計算も登録もしませ"
                                 "ん。\\n" +
                                 name +
                                 ": 読み取りでエラーが起きました（デバイスの入出力エラーなど）。"
                                 " buttons="),
                  std::string::npos)
            << events[0];
        // Read again, it serves.
        f3->Command1.press();
        EXPECT_TRUE(drive.host().takeEvents().empty());
        EXPECT_TRUE(anyResultStored());
        std::filesystem::remove(path(101, records::YearFile::YearEndResult));
    }
}

// The load reads the dependants declaration to line 72: a file that ends
// after it serves the computation.
TEST_F(YearEndWindow, ADependantsFileEndingAfterLine72IsRead)
{
    for (int lineCount : {72, 75}) {
        SCOPED_TRACE(lineCount);
        storeWorkedCase();
        const auto file = path(101, records::YearFile::Dependants);
        std::string bytes = drive.readBytes(std::filesystem::relative(file, drive.root()).string());
        std::size_t end = 0;
        for (int line = 0; line < lineCount; ++line)
            end = bytes.find("\r\n", end) + 2;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, end);
        select("1", "1");
        f3->Command1.press();
        EXPECT_TRUE(drive.host().takeEvents().empty());
        // Whether cut after 72 or 75 lines, the file still yields the 760,000 deduction and the
        // 2,800 shortfall.
        EXPECT_EQ(get("Form3.Text35"), "760,000");
        EXPECT_EQ(get("Form3.Text48"), "2,800");
        ASSERT_TRUE(stored(101));
        std::filesystem::remove(path(101, records::YearFile::YearEndResult));
    }
}

TEST_F(YearEndWindow, KeysOutsideTheValidRangeStoreNothing)
{
    storeWorkedCase();
    // Refused keys: both empty, employee empty, company 1000, employee 100, employee non-numeric,
    // and company 0.
    const char* keys[][2] = {{"", ""},     {"1", ""},  {"1000", "1"},
                             {"1", "100"}, {"1", "x"}, {"0", "1"}};
    for (auto* button : {&f3->Command1, &f3->Command7})
        for (const auto& k : keys) {
            select(k[0], k[1]);
            button->press();
            // The only event allowed is a beep; any dialog would fail the comparison.
            EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{"beep"})
                << k[0] << "/" << k[1];
            EXPECT_FALSE(anyResultStored());
        }
}

TEST_F(YearEndWindow, AMissingDependantsDeclarationStopsTheComputation)
{
    // Only the ledger is stored, so the dependants declaration is missing.
    storeLedger(101, 4'567'890, 150'000, 600'000);
    select("1", "1");
    f3->Command1.press();
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("title=年末調整 text=扶養控除等申告書"), std::string::npos);
    EXPECT_FALSE(anyResultStored());
    // The dialog names the dependants declaration, and Text38 stays empty, so nothing was
    // computed.
    EXPECT_EQ(get("Form3.Text38"), "");

    // Not adjusting needs no declaration.
    f3->Command7.press();
    EXPECT_TRUE(drive.host().takeEvents().empty());
    auto r = stored(101);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->notAdjusted());
    EXPECT_EQ(r->annualTaxDue, 150'000);
    // With no adjustment, the tax due stored equals the 150,000 withheld. The employment-income
    // figure 3,111,200 is still stored.
    EXPECT_EQ(r->incomeAfterEmploymentDeduction, 3'111'200);
}

TEST_F(YearEndWindow, AFailedWriteIsReportedAndChangesNothingElse)
{
    storeWorkedCase();
    // A folder where the record should go: the write cannot replace it.
    std::filesystem::create_directory(path(101, records::YearFile::YearEndResult));
    // Both print-window labels are preset to "before" to detect whether a failed store touched
    // them.
    platform::setCaption("Form7.Label24", QStringLiteral("before"));
    platform::setCaption("Form7.Label25", QStringLiteral("before"));
    select("1", "1");
    f3->Text40.setText(QStringLiteral("年末調整実行"));
    f3->Command7.press();
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("title=年末調整 "), std::string::npos);
    // The status box says what is stored, and the print window kept its values.
    EXPECT_EQ(get("Form3.Text40"), "年末調整実行");
    EXPECT_EQ(get("Form7.Label25"), "before");
    // A second attempt, via the compute button, also fails with a single dialog and leaves Label24
    // as it was.
    f3->Command1.press();
    EXPECT_EQ(drive.host().takeEvents().size(), 1u);
    EXPECT_EQ(get("Form7.Label24"), "before");
}

TEST_F(YearEndWindow, ADeletedEmployeeIsLetGo)
{
    storeWorkedCase();
    select("1", "1");
    f3->Command1.press();
    f3->showForm();
    // The result is removed here, so the final anyResultStored check covers only the presses
    // below.
    std::filesystem::remove(path(101, records::YearFile::YearEndResult));
    // Releasing holders for employee 2 of the same company must leave the window open.
    platform::releaseHolders(1, 2); // another employee: nothing happens
    EXPECT_TRUE(f3->isVisible());
    platform::releaseHolders(1, 1);
    // Releasing employee 1 closes the window and empties its boxes. After that, both buttons only
    // beep.
    EXPECT_FALSE(f3->isVisible());
    EXPECT_EQ(get("Form3.Text25"), "");
    for (auto* button : {&f3->Command1, &f3->Command7}) {
        button->press();
        EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{"beep"});
    }
    EXPECT_FALSE(anyResultStored());
}

TEST_F(YearEndWindow, ClearEmptiesTheValuesOnly)
{
    storeWorkedCase();
    select("1", "1");
    f3->Command1.press();
    f3->Command6.press();
    // Every value box is covered, including the shortfall amount Text48.
    for (int box : {2,  22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34,
                    35, 37, 38, 45, 36, 55, 57, 46, 47, 49, 50, 48})
        EXPECT_EQ(get("Form3.Text" + std::to_string(box)), "") << box;
    // The clear leaves the status, the Text3 heading, the shortfall box's visibility and the
    // company key as they were.
    EXPECT_EQ(get("Form3.Text40"), "年末調整実行");
    EXPECT_EQ(get("Form3.Text3"), "給   与   額");
    EXPECT_FALSE(f3->Text13.isHidden());
    EXPECT_EQ(get("Form3.Text161"), "1");
}

} // namespace
