// The company summary over a drive of ledgers and stored results with gaps,
// damaged files and other companies' files around it.

#include "ledger/ledgerfile.h"
#include "records/paths.h"
#include "tests/support/tempdrive.h"
#include "yearend/rules/summary.h"
#include "yearend/rules/yearendresultfile.h"

#include <gtest/gtest.h>

using namespace yearend;

namespace
{

class CompanySummaryScan : public ::testing::Test
{
  protected:
    testing_support::TempDrive drive;

    void SetUp() override { std::filesystem::create_directories(records::yearFolder("H18")); }

    static std::filesystem::path path(int company, int employee, records::YearFile f)
    {
        return records::yearFilePath("H18", *records::personKey(company, employee), f);
    }
    void storeResult(int company, int employee, Amount difference,
                     const char* status = kStatusAdjusted)
    {
        YearEndResultRecord r;
        r.difference = difference;
        r.status = status;
        ASSERT_TRUE(yearEndResultRecord(r).writeTo(
            path(company, employee, records::YearFile::YearEndResult)));
    }
    // January pay and tax, the bonus-1 pay, and total rows as stored (the
    // month total deliberately not the sum of the months).
    void storeLedger(int company, int employee, Amount january, Amount tax, Amount monthTotal)
    {
        ledger::LedgerRecord r;
        r.row.at(1, ledger::GrossPay) = january;
        r.row.at(1, ledger::WithholdingTax) = tax;
        r.row.at(ledger::kMonthTotalRow, ledger::GrossPay) = monthTotal;
        r.row.at(ledger::bonusRow(1), ledger::GrossPay) = 1'000;
        ASSERT_TRUE(
            ledger::ledgerRecord(r).writeTo(path(company, employee, records::YearFile::Ledger)));
    }
    void damage(int company, int employee, records::YearFile f)
    {
        drive.writeRecord(
            std::filesystem::relative(path(company, employee, f), drive.root()).string(),
            {"1", "2"});
    }
};

TEST_F(CompanySummaryScan, GapsAndDamagedFilesDoNotStopTheScan)
{
    storeResult(2, 1, -6'600);
    storeResult(2, 2, 2'800);
    // Employee 3 has no result; 4 comes after the gap.
    storeResult(2, 4, -50'100, kStatusNotAdjusted);
    storeResult(2, 5, 999, "どちらでもない"); // no stored result
    damage(2, 6, records::YearFile::YearEndResult);
    storeResult(2, 99, 100);
    storeResult(3, 1, 77'777); // another company
    storeResult(1, 2, 88'888); // a key that only a wrong key would reach

    storeLedger(2, 1, 300'000, 6'000, 3'700'000);
    storeLedger(2, 3, 200'000, 3'000, 2'400'000);
    damage(2, 7, records::YearFile::Ledger);
    std::filesystem::create_directories(path(2, 8, records::YearFile::Ledger));
    storeLedger(2, 99, 1, 1, 1);
    storeLedger(3, 1, 555'555, 5'555, 5'555'555);

    const CompanySummary s = summariseCompany("H18", 2);
    EXPECT_EQ(s.differenceTotal, -6'600 + 2'800 - 50'100 + 100);
    EXPECT_EQ(s.resultsRead, 4);
    // Each named as every warning names it, and told as it was read.
    EXPECT_EQ(s.unreadableFiles,
              (std::vector<UnreadableFile>{{"H18\\2063.txt", records::ReadFailure::Damaged},
                                           {"H18\\2070.txt", records::ReadFailure::Damaged},
                                           {"H18\\2080.txt", records::ReadFailure::Folder}}));
    EXPECT_EQ(s.pay[1], 500'001);
    EXPECT_EQ(s.tax[1], 9'001);
    EXPECT_EQ(s.pay[ledger::kMonthTotalRow], 6'100'001); // as stored, not summed
    EXPECT_EQ(s.pay[ledger::bonusRow(1)], 3'000);
    const HalfYearTotals first = halfYearTotals(s, true), second = halfYearTotals(s, false);
    EXPECT_EQ(first.pay, 500'001);
    EXPECT_EQ(first.tax, 9'001);
    EXPECT_EQ(second.pay, 0);
}

TEST_F(CompanySummaryScan, CompanyCodesOutsideTheRangeSummariseNothing)
{
    storeResult(1, 1, 1'000);
    storeLedger(1, 1, 1'000, 10, 1'000);
    for (int company : {0, -1, 1000}) {
        const CompanySummary s = summariseCompany("H18", company);
        EXPECT_EQ(s.differenceTotal, 0) << company;
        EXPECT_EQ(s.pay[1], 0) << company;
        EXPECT_TRUE(s.unreadableFiles.empty()) << company;
    }
    EXPECT_EQ(summariseCompany("H18", 1).differenceTotal, 1'000);
}

} // namespace
