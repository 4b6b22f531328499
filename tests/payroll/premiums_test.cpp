/*
 * Checks the monthly social insurance rules against fixed figures: pay to standard remuneration
 * grade, grade to health and pension premium, pay to employment insurance base, base to employment
 * premium, and computeMonthlyPremiums, which joins them under per-insurance switches and sums
 * them. The kGrades table feeds both the grade-boundary test and the premium test, so changing one
 * row moves both. Each loop wraps its checks in SCOPED_TRACE so that a failure names the pay or
 * grade that broke.
 */
#include "payroll/rules/premiums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace payroll
{
namespace
{

// One row per grade, giving the pay at which the grade starts and its three premiums. Rows must
// stay in ascending pay order, because the boundary test expects each row's grade for the next
// row's lowestPay minus one.
struct GradeRow {
    Yen lowestPay; // the first pay of the grade
    int grade;
    // The figures fit grade × 41 for health, grade × 46.55 with care and grade × 67.9 for pension,
    // with any fraction dropped. Grade 98 gives 4,018; 4,561.9 cut to 4,561; and 6,654.2 cut to
    // 6,654.
    Yen health;
    Yen healthWithCare;
    // From grade 620 on, the pension stays at 620 × 67.9 = 42,098, so every higher grade repeats
    // that figure.
    Yen pension;
};

// Every grade, where it starts and what it charges.
const std::vector<GradeRow> kGrades = {
    {8'908, 98, 4'018, 4'561, 6'654},
    {101'000, 104, 4'264, 4'841, 7'061},
    {107'000, 110, 4'510, 5'120, 7'469},
    {114'000, 118, 4'838, 5'492, 8'012},
    {122'000, 126, 5'166, 5'865, 8'555},
    {130'000, 134, 5'494, 6'237, 9'098},
    {138'000, 142, 5'822, 6'610, 9'641},
    {146'000, 150, 6'150, 6'982, 10'185},
    {155'000, 160, 6'560, 7'448, 10'864},
    {165'000, 170, 6'970, 7'913, 11'543},
    {175'000, 180, 7'380, 8'379, 12'222},
    {185'000, 190, 7'790, 8'844, 12'901},
    {195'000, 200, 8'200, 9'310, 13'580},
    {210'000, 220, 9'020, 10'241, 14'938},
    {230'000, 240, 9'840, 11'172, 16'296},
    {250'000, 260, 10'660, 12'103, 17'654},
    {270'000, 280, 11'480, 13'034, 19'012},
    {290'000, 300, 12'300, 13'965, 20'370},
    {310'000, 320, 13'120, 14'896, 21'728},
    {330'000, 340, 13'940, 15'827, 23'086}, // 340 × 93.1 / 2 is exactly 15,827
    {350'000, 360, 14'760, 16'758, 24'444},
    {370'000, 380, 15'580, 17'689, 25'802},
    {395'000, 410, 16'810, 19'085, 27'839},
    {425'000, 440, 18'040, 20'482, 29'876},
    {455'000, 470, 19'270, 21'878, 31'913},
    {485'000, 500, 20'500, 23'275, 33'950},
    {515'000, 530, 21'730, 24'671, 35'987},
    {545'000, 560, 22'960, 26'068, 38'024},
    {575'000, 590, 24'190, 27'464, 40'061},
    {605'000, 620, 25'420, 28'861, 42'098}, // the pension reaches its cap exactly
    {635'000, 650, 26'650, 30'257, 42'098},
    {665'000, 680, 27'880, 31'654, 42'098}, // 680 × 93.1 / 2 is exactly 31,654
    {695'000, 710, 29'110, 33'050, 42'098},
    {730'000, 750, 30'750, 34'912, 42'098},
    {770'000, 790, 32'390, 36'774, 42'098},
    {810'000, 830, 34'030, 38'636, 42'098},
    {855'000, 880, 36'080, 40'964, 42'098},
    {905'000, 930, 38'130, 43'291, 42'098},
    {955'000, 980, 40'180, 45'619, 42'098},
};

// Walks the table in order. For the first row, 8,907 must give grade 0, because previousGrade
// starts at 0.
TEST(StandardRemunerationGrade, EachGradeStartsAtItsBoundAndTheOneBelowEndsJustUnder)
{
    int previousGrade = 0;
    for (const GradeRow& row : kGrades) {
        SCOPED_TRACE("pay " + std::to_string(row.lowestPay));
        EXPECT_EQ(standardRemunerationGrade(row.lowestPay), row.grade);
        EXPECT_EQ(standardRemunerationGrade(row.lowestPay - 1), previousGrade);
        previousGrade = row.grade;
    }
}

// Pay under 8,908, including zero and negatives, has no grade (0). Grade 980 holds right up to the
// largest 32-bit pay.
TEST(StandardRemunerationGrade, NoGradeBelowTheFirstBandAndTheTopGradeHasNoLimit)
{
    EXPECT_EQ(standardRemunerationGrade(0), 0);
    EXPECT_EQ(standardRemunerationGrade(-50'000), 0);
    EXPECT_EQ(standardRemunerationGrade(8'907), 0);
    EXPECT_EQ(standardRemunerationGrade(2'147'483'647), 980);
}

// Grade 0, the answer for pay below the first band, charges neither health nor pension, even with
// care.
TEST(PremiumsOfGrade, HealthWithAndWithoutCareAndCappedPension)
{
    for (const GradeRow& row : kGrades) {
        SCOPED_TRACE("grade " + std::to_string(row.grade));
        EXPECT_EQ(healthPremiumOfGrade(row.grade, false), row.health);
        EXPECT_EQ(healthPremiumOfGrade(row.grade, true), row.healthWithCare);
        EXPECT_EQ(pensionPremiumOfGrade(row.grade), row.pension);
    }
    EXPECT_EQ(healthPremiumOfGrade(0, true), 0);
    EXPECT_EQ(pensionPremiumOfGrade(0), 0);
}

struct EmploymentCase {
    Yen pay;
    Yen base; // yen
    Yen premium;
};

// The rows fit bands that widen with the pay, each mapped to its middle. Bands are 4,000 wide up
// to 139,999, then 5,000 from 140,000 and 6,000 from 180,000 (180,000 to 185,999 gives 183,000),
// reaching 18,000 by 447,000. From 465,000 the base is the pay cut to the thousand. The premium is
// 7 per 1,000 of the base: 2,000 gives 14.
TEST(EmploymentInsurance, BaseAndPremiumByBand)
{
    const std::vector<EmploymentCase> cases = {
        // No pay, no base.
        {-1, 0, 0},
        {0, 0, 0},
        // Below 92,000 yen: the middle of the pay's 4,000-yen band.
        {1, 2'000, 14},
        {3'999, 2'000, 14},
        {87'999, 86'000, 602},
        {88'000, 90'000, 630},
        {91'999, 90'000, 630},
        {92'000, 94'000, 658},
        {139'999, 138'000, 966},
        // Band edges.
        {179'999, 177'500, 1'243},
        {180'000, 183'000, 1'281},
        {215'999, 213'000, 1'491},
        {229'999, 226'500, 1'586},
        {230'000, 234'000, 1'638},
        {300'000, 300'500, 2'104},
        {413'999, 406'500, 2'846},
        {414'000, 422'000, 2'954},
        {446'999, 438'500, 3'070},
        {447'000, 456'000, 3'192},
        {464'999, 456'000, 3'192},
        {465'000, 465'000, 3'255},
        {465'999, 465'000, 3'255},
        {1'000'000, 1'000'000, 7'000},
        {2'147'483'647, 2'147'483'000, 15'032'381},
    };
    // The premium is checked on the expected base, not the computed one, so a wrong base fails
    // only its own check.
    for (const EmploymentCase& c : cases) {
        SCOPED_TRACE("pay " + std::to_string(c.pay));
        EXPECT_EQ(employmentInsuranceBase(c.pay), c.base);
        EXPECT_EQ(employmentPremiumOfBase(c.base), c.premium);
    }
}

// Half-yen premiums: the 140,000-yen band rounds them all up, every other
// band to the even yen.
TEST(EmploymentInsurance, HalfYenPremiums)
{
    // Each base here ends in 500, so 7 per 1,000 leaves exactly half a yen. 142,500 gives 997.5,
    // raised to 998. 219,500 gives 1,536.5, taken to the even 1,536, and 226,500 gives 1,585.5,
    // taken to 1,586.
    const std::vector<EmploymentCase> cases = {
        {140'000, 142'500, 998},   {145'000, 147'500, 1'033}, {150'000, 152'500, 1'068},
        {155'000, 157'500, 1'103}, {160'000, 162'500, 1'138}, {165'000, 167'500, 1'173},
        {170'000, 172'500, 1'208}, {175'000, 177'500, 1'243}, {216'000, 219'500, 1'536},
        {223'000, 226'500, 1'586}, {246'000, 250'500, 1'754}, {255'000, 259'500, 1'816},
        {284'000, 289'500, 2'026}, {295'000, 300'500, 2'104}, {330'000, 336'500, 2'356},
        {343'000, 349'500, 2'446}, {384'000, 391'500, 2'740}, {399'000, 406'500, 2'846},
        {430'000, 438'500, 3'070},
    };
    for (const EmploymentCase& c : cases) {
        SCOPED_TRACE("pay " + std::to_string(c.pay));
        EXPECT_EQ(employmentInsuranceBase(c.pay), c.base);
        EXPECT_EQ(employmentPremiumOfBase(c.base), c.premium);
    }
}

struct PremiumsCase {
    std::string name;
    MonthlyPremiumInput input;
    int grade;
    Yen health;
    Yen pension;
    Yen employment;
    Yen total;
};

TEST(MonthlyPremiums, SwitchesAndTotals)
{
    // Each total is the sum of the charged premiums: 10,660 + 17,654 = 28,314. A switched-off
    // premium reports 0 while the grade is still found ("no health" keeps grade 300). At 8,907
    // there is no grade, yet the employment base is the middle of the 8,000 to 11,999 band,
    // 10,000, charged 70.
    const std::vector<PremiumsCase> cases = {
        {"250,000 without employment",
         {.grossPay = 250'000,
          .withNursingCare = false,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = false},
         260,
         10'660,
         17'654,
         0,
         28'314},
        {"300,000 with employment",
         {.grossPay = 300'000,
          .withNursingCare = false,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true},
         300,
         12'300,
         20'370,
         2'104,
         34'774},
        {"300,000 with care and employment",
         {.grossPay = 300'000,
          .withNursingCare = true,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true},
         300,
         13'965,
         20'370,
         2'104,
         36'439},
        {"400,000 with care and employment",
         {.grossPay = 400'000,
          .withNursingCare = true,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true},
         410,
         19'085,
         27'839,
         2'846,
         49'770},
        {"1,000,000 with care and employment",
         {.grossPay = 1'000'000,
          .withNursingCare = true,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true},
         980,
         45'619,
         42'098,
         7'000,
         94'717},
        {"no health",
         {.grossPay = 300'000,
          .withNursingCare = true,
          .chargeHealth = false,
          .chargePension = true,
          .chargeEmployment = true},
         300,
         0,
         20'370,
         2'104,
         22'474},
        {"no pension",
         {.grossPay = 300'000,
          .withNursingCare = false,
          .chargeHealth = true,
          .chargePension = false,
          .chargeEmployment = true},
         300,
         12'300,
         0,
         2'104,
         14'404},
        {"nothing charged",
         {.grossPay = 300'000,
          .withNursingCare = true,
          .chargeHealth = false,
          .chargePension = false,
          .chargeEmployment = false},
         300,
         0,
         0,
         0,
         0},
        {"no pay, everything charged",
         {.grossPay = 0,
          .withNursingCare = true,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true},
         0,
         0,
         0,
         0,
         0},
        {"negative pay",
         {.grossPay = -120'000,
          .withNursingCare = true,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true},
         0,
         0,
         0,
         0,
         0},
        {"small pay below the first grade still pays employment",
         {.grossPay = 8'907,
          .withNursingCare = false,
          .chargeHealth = true,
          .chargePension = true,
          .chargeEmployment = true},
         0,
         0,
         0,
         70,
         70},
    };
    for (const PremiumsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = computeMonthlyPremiums(c.input);
        // ASSERT ends the case at once on an empty result, since the lines below dereference it.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->grade, c.grade);
        EXPECT_EQ(result->healthPremium, c.health);
        EXPECT_EQ(result->pensionPremium, c.pension);
        EXPECT_EQ(result->employmentPremium, c.employment);
        EXPECT_EQ(result->socialInsurance, c.total);
    }
}

// Yen holds values beyond 32 bits, so one past either end of the 32-bit range can be passed in and
// must fail. The largest 32-bit pay still succeeds.
TEST(MonthlyPremiums, PayOutside32BitsIsAnError)
{
    EXPECT_FALSE(computeMonthlyPremiums({.grossPay = 2'147'483'648}).has_value());
    EXPECT_FALSE(computeMonthlyPremiums({.grossPay = -2'147'483'649}).has_value());
    EXPECT_TRUE(
        computeMonthlyPremiums({.grossPay = 2'147'483'647, .chargeEmployment = true}).has_value());
}

} // namespace
} // namespace payroll
