/*
 * Builds two inline test inputs in which every text is as long as its field allows and every
 * amount has eight digits. `longestDeclaration` fills a dependants record. `longestEmployee` fills
 * an employee print: its identity, company, ledger, pay days, year-end slots, insurance texts and
 * remarks. It then turns the declaration into `dependants` through `dependantsPrintValues`, using
 * the conditions read from the employee it has just filled. The declaration therefore depends on
 * the employee fields being set before that call.
 */
#pragma once
// An employee whose every text is as long as the windows take it and whose
// amounts have eight digits: what each sheet must still keep in its boxes.

#include "printing/employeeprint.h"
#include "yearend/rules/dependantsfile.h"

namespace testing_support
{

// A dependants declaration of texts at their longest, two digits in every
// count of the statement: 特定 12, 老人 24, その他 62, 特別 24, 他 12.
inline yearend::DependantsRecord longestDeclaration()
{
    using G = printing::DependantsPrintValues;
    // Every grid cell is filled row by row, and column c takes `row[c - 1]`, so each row repeats
    // the same eight texts. Row 1's `AnnualIncome` cell is the one left empty.
    yearend::DependantsRecord stored;
    const char* row[8] = {"長谷川部左衛門太郎兵衛之助五郎丸八幡",
                          "長男の妻",
                          "昭和47年12月25日",
                          "特定",
                          "会社員兼大学院生",
                          "北海道札幌市中央区北一条西二十丁目三番地",
                          "12,345,678",
                          "平成18年12月31日転入により異動"};
    for (int r = 1; r <= G::kGridRows; ++r)
        for (int c = 1; c <= G::kGridColumns; ++c)
            stored.grid[std::size_t(G::cell(r, c))] =
                r == 1 && c == G::AnnualIncome ? "" : row[c - 1];
    // Row 6's mark is overwritten after the loop, so it reads 老人 while every other row keeps 特定.
    stored.grid[std::size_t(G::cell(6, G::Mark))] = "老人";
    stored.spouseIncome = 12345678;
    // The count loops start at index 1 and leave index 0 as it was.
    for (std::size_t i = 1; i < stored.categoryCounts.size(); ++i)
        stored.categoryCounts[i] = 12;
    for (std::size_t r = 1; r < stored.dependantCounts.size(); ++r)
        stored.dependantCounts[r] = 12;
    // This runs after the loop, so the head-count category ends at 99 rather than the 12 the loop
    // gave it.
    stored.categoryCounts[yearend::kHeadCountCategory] = 99;
    return stored;
}

// Realistic texts at their longest: names of 20 characters, addresses of
// the employee window's 15, the company's of 30, full dates, long remarks.
inline printing::EmployeePrint longestEmployee()
{
    printing::EmployeePrint d;
    d.companyCode = 999;
    d.employeeNumber = 99;
    auto& e = d.employee;
    e.name = "長谷川部左衛門太郎兵衛之助五郎丸八幡";
    e.furigana = "ハセガワベサエモンタロウベエノスケゴロウ";
    e.address1 = "北海道札幌市中央区北一条西二十丁";
    e.address2 = "目札幌中央ハイツ一〇〇一号室";
    e.position = "代表取締役";
    e.birthEra = "昭和";
    e.birthYear = 63;
    e.birthMonth = 12;
    e.birthDay = 31;
    e.payKind[4] = "専従者給与";
    e.status[12] = "就　職";
    e.status[15] = "12";
    e.status[16] = "31";
    d.company.companyName = "株式会社ラクモア商事東日本支店営業本部第一";
    d.company.taxPlace = "北海道札幌市中央区北一条西二十丁目三番地四号ラクモアビル";
    d.company.phone = "011-123-4567";

    // All 18 ledger rows, the total and bonus rows among them, carry the same eight-digit values.
    // Only their width matters here, not whether they add up.
    for (int r = 1; r <= 18; ++r) {
        d.ledger.at(r, ledger::GrossPay) = 98765432;
        d.ledger.at(r, ledger::SocialInsuranceWithheld) = 12345678;
        d.ledger.at(r, ledger::PayAfterSocialInsurance) = 86419754;
        d.ledger.at(r, ledger::WithholdingTax) = 23456789;
        d.ledger.at(r, ledger::DependantCount) = 12;
    }
    // Month pay days carry the 日 suffix, and bonus pairs carry 月 then 日. This makes each pay-day
    // text longer than a bare number.
    for (int m = 0; m < 12; ++m)
        d.payDays[std::size_t(m)] = "31日";
    for (int b = 0; b < 3; ++b) {
        d.payDays[std::size_t(12 + 2 * b)] = "12月";
        d.payDays[std::size_t(13 + 2 * b)] = "31日";
    }
    // Every year-end slot from 1 on starts at 87,654,321. The two lines after it then override
    // slot 24 with a negative difference and slot 3 with the year's pay, so their order after this
    // loop matters.
    for (std::size_t i = 1; i < d.yearEnd.y.size(); ++i)
        d.yearEnd.y[i] = 87654321;
    d.yearEnd.y[24] = -12345678;
    d.yearEnd.y[3] = 98765432; // the year's pay

    auto& ins = d.insurance;
    const char* policy[6] = {
        "第一フロンティア生命保険株式会社", "無配当終身医療保険特約付", "平成38年まで",
        "長谷川部左衛門太郎兵衛",           "長谷川部左衛門花子",       "長男の妻"};
    // Policy column c fills `lifeTexts` at c*3+1 to c*3+3 (column 0 takes 1 to 3, column 5 takes
    // 16 to 18). It fills `pensionTexts` at c*2+1 and c*2+2, which gives indexes 1 to 12.
    for (int c = 0; c < 6; ++c) {
        for (int p = 1; p <= 3; ++p)
            ins.lifeTexts[std::size_t(c * 3 + p)] = policy[c];
        for (int p = 1; p <= 2; ++p)
            ins.pensionTexts[std::size_t(c * 2 + p)] = policy[c];
    }
    const char* nonLife[7] = {"東京海上日動火災保険株式会社",
                              "長期総合火災保険地震特約付",
                              "平成28年まで",
                              "長谷川部左衛門太郎兵衛",
                              "長谷川部左衛門花子",
                              "長男の妻",
                              "有"};
    // The seven non-life columns fill `nonLifeTexts` at c*2+1 and c*2+2, which gives indexes 1 to
    // 14.
    for (int c = 0; c < 7; ++c)
        for (int p = 1; p <= 2; ++p)
            ins.nonLifeTexts[std::size_t(c * 2 + p)] = nonLife[c];
    // Element 0 of each premium array is 0, and the amounts start at index 1.
    ins.lifePremium = {0, 12345678, 23456789, 34567890, 70370357, 50000};
    ins.pensionPremium = {0, 12345678, 23456789, 35802467, 50000};
    ins.lifeDeductionTotal = 87654321;
    ins.nonLifeAmounts = {0, 12345678, 23456789, 34567890, 45678901, 56789012, 67890123};
    ins.nonLifeDeductionTotal = 78901234;
    ins.mutualAidPremium = 89012345;
    ins.declaredSocialInsurance = 12345678;
    ins.nationalPensionPremium = 23456789;

    // This must follow the employee fields above, because `ownConditionsOf` reads `d.employee`.
    d.dependants = printing::dependantsPrintValues(longestDeclaration(),
                                                   printing::ownConditionsOf(d.employee));
    d.spouseFlag = 1;
    d.remarks.line1 = "前職分を含む。前職：株式会社ラクモア商事東日本支店営業本部";
    d.remarks.line2 = "平成18年12月31日退職、退職金支払済、住宅借入金等特別控除あり";

    d.spouseHousing.spouseFurigana = "ハセガワベサエモンタロウベエノスケハナコ";
    d.spouseHousing.spouseName = "長谷川部左衛門太郎兵衛之助花子";
    d.spouseHousing.spouseSpecialDeduction = 380000;
    return d;
}

} // namespace testing_support
