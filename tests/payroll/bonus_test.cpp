/*
 * Tests of the bonus payroll rules. They check the rate band that the previous month's pay and the
 * dependant count pick, and the employment base a bonus is rounded to. They then check the whole
 * calculation from premiums to the tax on the pay left after them, and the 32-bit bounds on the
 * bonus. Each table is walked with SCOPED_TRACE, so a failure names its row.
 */
#include "payroll/rules/bonus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace payroll
{
namespace
{

// One row of the rate table: a dependant count and a previous month's pay, with the percent
// expected for that pair.
struct RateCase {
    int dependants;
    Yen previousPay;
    int percent;
};

TEST(BonusTaxRate, BoundsBelongToTheBandTheyOpen)
{
    // Each pair of rows sits on either side of a band edge. For example, 64,999 with no dependants
    // gives 0 and 65,000 gives 2, so the lower bound is inside its band.
    const std::vector<RateCase> cases = {
        {0, 0, 0},
        {0, -100'000, 0},
        {0, 64'999, 0},
        {0, 65'000, 2},
        {0, 84'999, 6},
        {0, 85'000, 8},
        {0, 370'999, 8},
        {0, 371'000, 10},
        {0, 497'999, 12},
        {0, 498'000, 14},
        {1, 497'999, 12},
        {1, 498'000, 14},
        {0, 1'744'999, 32},
        {0, 1'745'000, 35},
        {0, 100'000'000, 35},
        {2, 247'999, 4},
        {2, 248'000, 6},
        {3, 247'999, 4},
        {3, 248'000, 6},
        {4, 247'999, 4},
        {4, 248'000, 6},
        {5, 550'999, 10},
        {5, 551'000, 12},
        {6, 529'999, 8},
        {6, 530'000, 10},
        {6, 579'999, 10},
        {6, 580'000, 12},
        {6, 639'999, 12},
        {6, 640'000, 14},
        {7, 288'999, 0},
        {7, 289'000, 2},
        {7, 1'975'999, 32},
        {7, 1'976'000, 35},
        // Counts outside the table's columns use the column of no dependants.
        {8, 65'000, 2},
        {-1, 65'000, 2},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE("dependants " + std::to_string(c.dependants) + ", previous pay " +
                     std::to_string(c.previousPay));
        // The call takes the pay first and the count second, the other way round from the fields
        // of RateCase.
        EXPECT_EQ(bonusTaxRate(c.previousPay, c.dependants), c.percent);
    }
}

// With a previous pay of 0 the rate is 0 in every column from 0 to 7 dependants, so the bonus
// carries no tax.
TEST(BonusTaxRate, NoPreviousPayMeansNoTaxInEveryColumn)
{
    for (int dependants = 0; dependants <= 7; ++dependants)
        EXPECT_EQ(bonusTaxRate(0, dependants), 0) << "dependants " << dependants;
}

// One row of the employment base table: a bonus and the base the premium is charged on.
struct BaseCase {
    Yen bonus;
    Yen base; // yen
};

// Half-thousand bases of the monthly bands go to the even thousand on a bonus.
TEST(BonusEmploymentBase, BandsInWholeThousands)
{
    // From 465,000 upward the rows expect the bonus cut down to the thousand, as in 465,999 to
    // 465,000. Below that, the bonus falls into a band.
    const std::vector<BaseCase> cases = {
        {0, 0},
        {87'999, 0},
        {88'000, 90'000},
        {91'999, 90'000},
        {139'999, 138'000},
        {140'000, 142'000},
        {145'000, 148'000},
        {175'000, 178'000},
        {216'000, 220'000},
        {223'000, 226'000},
        {295'000, 300'000},
        {300'000, 300'000},
        {399'000, 406'000},
        {430'000, 438'000},
        {464'999, 456'000},
        {465'999, 465'000},
    };
    for (const BaseCase& c : cases) {
        SCOPED_TRACE("bonus " + std::to_string(c.bonus));
        EXPECT_EQ(bonusEmploymentBase(c.bonus), c.base);
    }
}

// One whole bonus calculation: the input, both premiums, their sum, the pay left after them, the
// rate and the tax.
struct BonusCase {
    std::string name;
    BonusInput input;
    Yen health;
    Yen employment;
    Yen socialInsurance;
    Yen payAfterInsurance;
    int rate;
    Yen tax;
};

TEST(Bonus, PremiumsAndTax)
{
    // First row traced: health is 300,000 × 0.3% = 900. Employment is 0.4% of the 300,000 base,
    // which is 1,200. Together they make 2,100, leaving 297,900. The rate is 8, so the tax is
    // 23,832, cut down to 23,830. Employment is charged on the band base, not the bonus: 88,000
    // gives a base of 90,000, and 0.4% of that is 360.
    const std::vector<BonusCase> cases = {
        {"both charged, no dependants",
         {.bonusAmount = 300'000,
          .previousPay = 300'000,
          .chargeHealth = true,
          .chargeEmployment = true,
          .dependants = 0},
         900,
         1'200,
         2'100,
         297'900,
         8,
         23'830},
        {"both charged, two dependants",
         {.bonusAmount = 500'000,
          .previousPay = 400'000,
          .chargeHealth = true,
          .chargeEmployment = true,
          .dependants = 2},
         1'500,
         2'000,
         3'500,
         496'500,
         8,
         39'720},
        {"nothing charged: the whole bonus is taxed",
         {.bonusAmount = 300'000,
          .previousPay = 300'000,
          .chargeHealth = false,
          .chargeEmployment = false,
          .dependants = 0},
         0,
         0,
         0,
         300'000,
         8,
         24'000},
        {"health cut down to the yen",
         {.bonusAmount = 123'456,
          .previousPay = 0,
          .chargeHealth = true,
          .chargeEmployment = false,
          .dependants = 0},
         370,
         0,
         370,
         123'086,
         0,
         0},
        {"employment only",
         {.bonusAmount = 88'000,
          .previousPay = 0,
          .chargeHealth = false,
          .chargeEmployment = true,
          .dependants = 0},
         0,
         360,
         360,
         87'640,
         0,
         0},
        {"tax cut down to 10 yen",
         {.bonusAmount = 123'456,
          .previousPay = 65'000,
          .chargeHealth = false,
          .chargeEmployment = false,
          .dependants = 0},
         0,
         0,
         0,
         123'456,
         2,
         2'460},
        // Formed in 64 bits: the rate times the amount is far beyond 32 bits.
        {"a bonus of a hundred million",
         {.bonusAmount = 100'000'000,
          .previousPay = 2'000'000,
          .chargeHealth = true,
          .chargeEmployment = true,
          .dependants = 0},
         300'000,
         400'000,
         700'000,
         99'300'000,
         35,
         34'755'000},
        {"no bonus",
         {.bonusAmount = 0,
          .previousPay = 300'000,
          .chargeHealth = true,
          .chargeEmployment = true,
          .dependants = 0},
         0,
         0,
         0,
         0,
         8,
         0},
        {"a negative bonus withholds nothing",
         {.bonusAmount = -200'000,
          .previousPay = 300'000,
          .chargeHealth = true,
          .chargeEmployment = true,
          .dependants = 0},
         0,
         0,
         0,
         -200'000,
         8,
         0},
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bonus = calculateBonus(c.input);
        // A result is checked for before its fields are read, so an empty result stops this row
        // instead of reading nothing.
        ASSERT_TRUE(bonus.has_value());
        EXPECT_EQ(bonus->bonusAmount, c.input.bonusAmount);
        EXPECT_EQ(bonus->healthPremium, c.health);
        EXPECT_EQ(bonus->employmentPremium, c.employment);
        EXPECT_EQ(bonus->socialInsurance, c.socialInsurance);
        EXPECT_EQ(bonus->payAfterInsurance, c.payAfterInsurance);
        EXPECT_EQ(bonus->taxRate, c.rate);
        EXPECT_EQ(bonus->withholdingTax, c.tax);
    }
}

TEST(Bonus, ABonusBeyond32BitsIsAnError)
{
    // 2,147,483,648 is one past the largest 32-bit int, and -2,147,483,649 is one below the
    // smallest. Each yields no result.
    EXPECT_FALSE(calculateBonus({.bonusAmount = 2'147'483'648, .chargeHealth = true}).has_value());
    EXPECT_FALSE(calculateBonus({.bonusAmount = -2'147'483'649}).has_value());

    // The largest int is accepted, and its premiums are checked in yen.
    const auto largest = calculateBonus({.bonusAmount = 2'147'483'647,
                                         .previousPay = 2'000'000,
                                         .chargeHealth = true,
                                         .chargeEmployment = true});
    ASSERT_TRUE(largest.has_value());
    // 2,147,483,647 × 0.3% is 6,442,450.94, cut down to 6,442,450.
    EXPECT_EQ(largest->healthPremium, 6'442'450);
    // 0.4% of the base 2,147,483,000, which is the bonus cut down to the thousand, gives
    // 8,589,932.
    EXPECT_EQ(largest->employmentPremium, 8'589'932);
}

} // namespace
} // namespace payroll
