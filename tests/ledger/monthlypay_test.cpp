/*
 * Tests the per-month payslip file, which is eight numbers and is read whole or not at all, and
 * checks whether a payslip agrees with its month in the ledger. The payslip's premiums are summed
 * against the ledger's social insurance, and its pay and tax are compared directly.
 */
#include "ledger/monthlypay.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>

using namespace ledger;

// A file with too few lines is Unreadable. So is one with a number carrying a comma, a letter or
// more digits than fit, and in that case the record comes back empty. Unlike a ledger cell, a
// payslip number takes no commas.
TEST(MonthlyPayFile, ReadsEightNumbersOrNothing)
{
    testing_support::TempDrive drive;
    const MonthlyPay april{4, 250000, 10660, 17654, 0, 3610, 31924, 218076};
    ASSERT_TRUE(monthlyPayRecord(april).writeTo(drive.root() / "1010004.txt"));
    auto ok = readMonthlyPayFile(drive.root() / "1010004.txt");
    EXPECT_EQ(ok.status, records::LoadStatus::Ok);
    EXPECT_EQ(ok.record, april);
    EXPECT_EQ(readMonthlyPayFile(drive.root() / "none.txt").status, records::LoadStatus::Missing);
    drive.writeRecord("short.txt", {"4", "250000", "10660"});
    EXPECT_EQ(readMonthlyPayFile(drive.root() / "short.txt").status,
              records::LoadStatus::Unreadable);
    for (const char* bad : {"250,000", "25x000", "99999999999999999999"}) {
        drive.writeRecord("damaged.txt", {"4", bad, "10660", "17654", "0", "3610", "31924", "0"});
        auto damaged = readMonthlyPayFile(drive.root() / "damaged.txt");
        EXPECT_EQ(damaged.status, records::LoadStatus::Unreadable) << bad;
        EXPECT_EQ(damaged.record, MonthlyPay{}) << bad;
    }
}

TEST(MonthlyPayFile, MatchesTheLedgerOnPayPremiumsAndTax)
{
    // The ledger's social insurance must equal the three premiums' sum, 10,660 + 17,654 + 100 =
    // 28,414. Pay after insurance plays no part in the match.
    const MonthlyPay pay{4, 250000, 10660, 17654, 100, 3610, 32024, 217976};
    LedgerRow row;
    row.at(4, GrossPay) = 250000;
    row.at(4, SocialInsuranceWithheld) = 28414;
    row.at(4, WithholdingTax) = 3610;
    row.at(4, PayAfterSocialInsurance) = 1; // not compared
    EXPECT_TRUE(payslipMatchesLedger(pay, row, 4));
    struct Case {
        Column column;
        Amount value;
    } changes[] = {{GrossPay, 250001}, {SocialInsuranceWithheld, 28314}, {WithholdingTax, 0}};
    for (const auto& c : changes) {
        LedgerRow changed = row;
        changed.at(4, c.column) = c.value;
        EXPECT_FALSE(payslipMatchesLedger(pay, changed, 4)) << c.column;
    }
    // Premiums whose sum leaves 32 bits can match no ledger value.
    MonthlyPay huge = pay;
    // Two premiums of INT32_MAX sum to 4,294,967,294, which wraps to −2 in 32 bits. Setting the
    // ledger to −2 checks that the sum is refused rather than wrapped into a match.
    huge.healthPremium = huge.pensionPremium = INT32_MAX;
    row.at(4, SocialInsuranceWithheld) = -2;
    EXPECT_FALSE(payslipMatchesLedger(huge, row, 4));
}
