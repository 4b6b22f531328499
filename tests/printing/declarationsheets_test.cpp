// The dependants declaration and the insurance and spouse declaration over
// their paper forms: a full employee's every item inside the box of the
// form that its caption names, and the particular rules of each sheet.

#include "printing/forms.h"
#include "printing/formsheets.h"
#include "records/amounts.h"
#include "tests/printing/sheetboxes.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace testing_support;

namespace
{

using G = DependantsPrintValues;

// Fills every field that either sheet reads. The insurance text tables are flattened as c*count+p
// with p starting at 1, so index 0 stays unused. For example, the third life insurer 住友生命 lands at
// 0*3+3=3, and its relationship 夫 at 5*3+3=18.
EmployeePrint fullDeclarations()
{
    EmployeePrint d;
    d.company.companyName = "株式会社ラクモア商事　東京本社";
    d.company.taxPlace = "東京都港区芝公園四丁目2番8号";
    d.employee.name = "長谷川 五郎左衛門";
    d.employee.furigana = "ハセガワ ゴロウザエモン";
    d.employee.address1 = "東京都千代田区千代田1-1";
    d.employee.address2 = "千代田ハイツ1001号室";
    auto& g = d.dependants.grid;
    const char* spouse[] = {"長谷川 花子", "妻",   "S45.3.7", "老人",
                            "パート",      "同上", "",        "H18.4.1 結婚"};
    // The spouse fills grid row 1 through G::cell(1, c), and column 7 is always left empty for
    // that row.
    for (int c = 1; c <= 8; ++c)
        g[std::size_t(G::cell(1, c))] = c == 7 ? "" : spouse[c - 1];
    const char* rows[5][8] = {
        {"長谷川 一郎", "長男", "H2.4.1", "特定", "大学生", "京都府京都市左京区1-2", "380,000",
         "同居"},
        {"長谷川 次郎", "二男", "H8.10.20", "", "中学生", "同上", "", ""},
        {"長谷川 三子", "長女", "H12.1.5", "", "小学生", "同上", "", ""},
        {"長谷川 梅", "母", "T15.1.10", "老人", "無職", "同上", "400,000", "同居老親"},
        {"長谷川 竹蔵", "父", "T12.2.11", "老人", "無職", "大阪府大阪市北区梅田1-1", "",
         "H18.9.1 転入"},
    };
    // The five dependants take grid rows 2 to 6, so rows[r] goes to grid row r+2 and the spouse
    // keeps row 1.
    for (int r = 0; r < 5; ++r)
        for (int c = 1; c <= 8; ++c)
            g[std::size_t(G::cell(r + 2, c))] = rows[r][c - 1];

    d.spouseHousing.spouseFurigana = "ハセガワ ハナコ";
    d.spouseHousing.spouseName = "長谷川 花子";
    d.spouseHousing.spouseSpecialDeduction = 380000;
    auto& ins = d.insurance;
    const char* life[6][3] = {{"日本生命", "第一生命", "住友生命"},
                              {"終身保険", "定期保険", "医療保険"},
                              {"終身", "10年", "20年"},
                              {"山田 五郎", "山田 五郎", "山田 花子"},
                              {"山田 花子", "山田 一郎", "山田 五郎"},
                              {"妻", "長男", "夫"}};
    // Three life policies per column: life[c][p-1] goes to index c*3+p. For example, the term
    // "20年" of policy 3 is at 2*3+3=9.
    for (int c = 0; c < 6; ++c)
        for (int p = 1; p <= 3; ++p)
            ins.lifeTexts[std::size_t(c * 3 + p)] = life[c][p - 1];
    const char* pension[6][2] = {{"明治安田", "朝日生命"},   {"個人年金", "個人年金"},
                                 {"20年", "15年"},           {"山田 五郎", "山田 五郎"},
                                 {"山田 五郎", "山田 花子"}, {"本人", "妻"}};
    for (int c = 0; c < 6; ++c)
        for (int p = 1; p <= 2; ++p)
            ins.pensionTexts[std::size_t(c * 2 + p)] = pension[c][p - 1];
    // Index 0 is unused, 1 to 3 are the per-policy premiums, and index 4 is their sum,
    // 120000+86400+45000=251400. In the pension list, index 3 holds 96000+60000=156000 the same
    // way.
    ins.lifePremium = {0, 120000, 86400, 45000, 251400, 50000};
    ins.pensionPremium = {0, 96000, 60000, 156000, 50000};
    // This total is expected in the box 計(①＋②) on the insurance sheet.
    ins.lifeDeductionTotal = 100000;
    const char* nonLife[7][2] = {{"東京海上", "日本興亜"},
                                 {"火災保険", "傷害保険"},
                                 {"10年", "5年"},
                                 {"山田 五郎", "山田 五郎"},
                                 {"山田 五郎", "山田 一郎"},
                                 {"本人", "長男"},
                                 {"有", "無"}};
    for (int c = 0; c < 7; ++c)
        for (int p = 1; p <= 2; ++p)
            ins.nonLifeTexts[std::size_t(c * 2 + p)] = nonLife[c][p - 1];
    // Indices 1 and 2 are the two premiums, 3 and 4 the long and short term amounts (Ⓐ, Ⓑ), and 5
    // and 6 their deductions. The insurance test places them in exactly that order.
    ins.nonLifeAmounts = {0, 48000, 3600, 48000, 3600, 15000, 1800};
    ins.nonLifeDeductionTotal = 15000;
    ins.mutualAidPremium = 240000;
    ins.declaredSocialInsurance = 60000;
    ins.nationalPensionPremium = 177600; // never on the sheet
    // The insurance sheet prints this withheld amount as its first social insurance row and adds
    // the declared 60000 to it. The expected total is therefore 786,786.
    d.ledger.at(ledger::kGrandTotalRow, ledger::SocialInsuranceWithheld) = 726786;
    return d;
}

// Runs one drawing function through printSheet on a Recorded printer, requires the print to
// succeed, and returns the recorded lines. Both the box tests and the position tests read these
// lines.
std::vector<std::string> job(void (*sheet)(SheetWriter&, const EmployeePrint&),
                             const EmployeePrint& d)
{
    Recorded r;
    EXPECT_TRUE(printSheet(r.printer, "申告書", {"申告書"}, [&](SheetWriter& w) { sheet(w, d); }));
    return r.take();
}

using Expected = std::vector<std::pair<std::string, FormBox>>;

// Compares printed items with the expected list position by position, so the order in which a test
// builds its list must match the drawing order. The size check is an ASSERT so that the loop never
// indexes past either list.
void expectInsideBoxes(const std::vector<std::string>& lines, const Expected& expected)
{
    const auto printed = printedTexts(lines);
    ASSERT_EQ(printed.size(), expected.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const auto& [text, box] = expected[i];
        const PrintedText& p = printed[i];
        EXPECT_EQ(p.text, text) << "item " << i << " in " << box.caption;
        // The failure message gives the text, its origin, its ink extent and the box, so a
        // misplaced item can be located without opening the PDF.
        EXPECT_TRUE(inside(p.ink, box))
            << "\"" << p.text << "\" at (" << p.x << ", " << p.y << ") ink " << p.ink.left() << ".."
            << p.ink.right() << " x " << p.ink.top() << ".." << p.ink.bottom() << " is not inside "
            << box.caption << " " << box.left << ".." << box.right << " x " << box.top << ".."
            << box.bottom;
        // Beyond its own box, every item's ink must end by 283 on the right and by 200 at the
        // bottom, whichever box it was given.
        EXPECT_LE(p.ink.right(), 283.0) << p.text;
        EXPECT_LE(p.ink.bottom(), 200.0) << p.text;
    }
}

// Right end of a printed line, measured at size 11 in MS 明朝. Tests use it to check that amounts
// align on their right edge.
double endOf(const TextLine& t)
{
    return t.x + platform::textWidthMm("MS 明朝", 11, t.text);
}

class DeclarationSheets : public ::testing::Test
{
  protected:
    // The printing forms are registered before each test, so every sheet drawn below finds them.
    void SetUp() override { registerPrintingForms(); }
};

} // namespace

TEST_F(DeclarationSheets, EveryItemOfTheDependantsDeclarationLiesInsideItsBox)
{
    const EmployeePrint d = fullDeclarations();
    const auto lines = job(drawDependantsDeclaration, d);
    printPdfToLookAt<SheetWriter>([&](SheetWriter& w) { drawDependantsDeclaration(w, d); },
                                  "扶養控除等申告書", printSheet);
    // Asserting at least two lines keeps lines[1], the template picture, in range.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "picture DependantsDeclarationTemplate 0.00 0.00 296.00 209.00");

    Expected e;
    // The year prints as three separate items, 平, 成 and 18, and all three must fall inside this
    // one blank before 年分.
    const FormBox year{"年分の前の空欄", 80, 7, 98, 11};
    e.emplace_back("平", year);
    e.emplace_back("成", year);
    e.emplace_back("18", year);
    e.emplace_back(d.company.companyName,
                   FormBox{"給与の支払者の名称(氏名)", 75.2, 25.9, 160.4, 38.0});
    e.emplace_back(d.company.taxPlace,
                   FormBox{"給与の支払者の所在地(住所)", 75.2, 38.0, 160.4, 48.8});
    e.emplace_back(d.employee.name, FormBox{"あなたの氏名", 182.8, 25.9, 225.7, 38.0});
    const FormBox address{"あなたの住所又は居所", 217, 38.0, 273.5, 48.8};
    e.emplace_back(d.employee.address1, address);
    e.emplace_back(d.employee.address2, address);
    e.emplace_back(d.employee.furigana, FormBox{"(フリガナ)", 182.8, 25.9, 225.7, 31.2});
    const double cols[] = {52.2, 83.1, 97.1, 119.0, 138.5, 152.9, 169.9, 225.2, 246.1, 280.5};
    const char* heads[] = {"氏名",         "あなたとの続柄", "生年月日",
                           "老人",         "特定扶養親族",   "職業",
                           "住所又は居所", "所得の見積額",   "異動月日及び事由"};
    const double rows[] = {65.6, 74.6, 81.5, 88.5, 95.4, 102.4, 109.3};
    // Grid cells are expected row by row after the header items. Empty cells print nothing and are
    // skipped. In the spouse row, the relationship and the mark hold text but are skipped because
    // the sheet leaves them out.
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 8; ++column) {
            const std::string& s = d.dependants.grid[std::size_t(G::cell(row, column))];
            if (s.empty() || (row == 1 && (column == 2 || column == 4)))
                continue;
            // Column 4 holds two columns of the form: 老人 and 特定.
            const int formColumn = column <= 3                  ? column - 1
                                   : column == 4 && s == "老人" ? 3
                                                                : column;
            // Row r spans rows[r-1] to rows[r], so row 2 runs from 74.6 to 81.5. Column 3 (birth
            // date) maps to form column 2, 97.1 to 119.0. Column 4 holding 特定 maps to form column
            // 4, 138.5 to 152.9, while 老人 maps to form column 3, 119.0 to 138.5.
            e.emplace_back(s, FormBox{heads[formColumn], cols[formColumn], rows[row - 1],
                                      cols[formColumn + 1], rows[row]});
        }
    expectInsideBoxes(lines, e);
}

TEST_F(DeclarationSheets, DependantsHeaderGridAndMarksStandWhereTheFormHasThem)
{
    EmployeePrint d = fullDeclarations();
    // Even with yearCode set to H13, the year position is still expected to show 18.
    d.yearCode = "H13";
    const auto texts = textsOf(job(drawDependantsDeclaration, d));
    // Collects every position where the exact text prints. An empty result means it never prints,
    // and two results mean it prints twice.
    const auto at = [&](const std::string& s) {
        std::vector<std::pair<double, double>> out;
        for (const TextLine& t : texts)
            if (t.text == s)
                out.emplace_back(t.x, t.y);
        return out;
    };
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(at("平"), (P{{80, 7}}));
    EXPECT_EQ(at("18"), (P{{90, 7}}));
    EXPECT_EQ(at(d.company.companyName), (P{{79, 31}}));
    EXPECT_EQ(at(d.company.taxPlace), (P{{79, 43}}));
    EXPECT_EQ(at(d.employee.furigana), (P{{189, 28}}));
    // The spouse's name starts the grid; neither its relationship nor its
    // mark prints, though both hold text.
    EXPECT_EQ(at(d.employee.name), (P{{189, 32}}));
    EXPECT_EQ(at("長谷川 花子"), (P{{56, 68}}));
    EXPECT_EQ(at("妻"), P{});
    // 老人 inside the elderly column, 特定 in the specific dependants column.
    EXPECT_EQ(at("老人"), (P{{125, 98}, {125, 104}}));
    EXPECT_EQ(at("特定"), (P{{140, 77}}));
    EXPECT_EQ(at("H18.9.1 転入"), (P{{247, 104}}));
}

// Expected items follow the sheet's drawing order: header, spouse, life, pension, non-life, then
// social insurance and mutual aid.
TEST_F(DeclarationSheets, EveryItemOfTheInsuranceDeclarationLiesInsideItsBox)
{
    const EmployeePrint d = fullDeclarations();
    const auto lines = job(drawInsuranceDeclaration, d);
    printPdfToLookAt<SheetWriter>([&](SheetWriter& w) { drawInsuranceDeclaration(w, d); },
                                  "保険控除 兼 配偶者特別控除申告書", printSheet);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "picture InsuranceDeclarationTemplate 0.00 0.00 291.00 208.00");

    Expected e;
    // Empty texts are not added, matching a sheet that prints nothing for them.
    const auto add = [&](const std::string& s, FormBox b) {
        if (!s.empty())
            e.emplace_back(s, b);
    };
    const FormBox year{"年分の前の空欄", 45, 8, 61.5, 12.5};
    add("平", year);
    add("成", year);
    add("18", year);
    add(d.company.companyName, {"給与の支払者の名称(氏名)", 68.4, 14.7, 142.6, 25.3});
    add(d.company.taxPlace, {"給与の支払者の所在地(住所)", 68.4, 25.3, 142.6, 35.6});
    const FormBox name{"あなたの氏名", 167.3, 14.7, 242.0, 25.3};
    const FormBox address{"あなたの住所又は居所", 167.3, 25.3, 242.0, 35.6};
    add(d.employee.name, name);
    add(d.employee.address1, address);
    add(d.employee.address2, address);
    add(d.employee.furigana, name);
    const FormBox spouse{"配偶者の氏名", 220.6, 59.2, 275.2, 70.1};
    add(d.spouseHousing.spouseFurigana, spouse);
    add(d.spouseHousing.spouseName, spouse);
    // The spouse deduction of 380000 prints as the two digits 3 and 8, each padded with a space
    // and each in its own digit box.
    add(" 3 ", {"配偶者特別控除額 十万の位", 251.7, 100.0, 255.7, 106.6});
    add(" 8 ", {"配偶者特別控除額 万の位", 255.9, 100.0, 259.9, 106.6});

    const auto& ins = d.insurance;
    const double lifeCols[] = {34.4, 59.1, 80.9, 90.0, 111.6, 133.4, 142.1};
    const char* lifeHeads[] = {"保険会社等の名称",     "保険等の種類",     "保険期間",
                               "保険等の契約者の氏名", "保険金等の受取人", "あなたとの続柄"};
    const double lifeRows[] = {59.3, 64.8, 70.3, 75.7};
    for (int c = 0; c < 6; ++c)
        for (int p = 1; p <= 3; ++p)
            add(ins.lifeTexts[std::size_t(c * 3 + p)],
                {lifeHeads[c], lifeCols[c], lifeRows[p - 1], lifeCols[c + 1], lifeRows[p]});
    // Amounts are expected in the text that records::formatAmount makes of the yen value.
    const auto amount = [&](std::int64_t yen, FormBox b) { add(records::formatAmount(yen), b); };
    for (int p = 1; p <= 3; ++p)
        amount(ins.lifePremium[std::size_t(p)],
               {"保険料", 142.1, lifeRows[p - 1], 169.4, lifeRows[p]});
    // The total box reaches 169.9, slightly wider than the per-policy premium boxes, which end at
    // 169.4.
    amount(ins.lifePremium[4], {"生命保険料の合計", 142.1, 75.7, 169.9, 81.2});
    const double pensionRows[] = {81.2, 86.7, 92.2};
    for (int c = 0; c < 6; ++c)
        for (int p = 1; p <= 2; ++p)
            add(ins.pensionTexts[std::size_t(c * 2 + p)],
                {lifeHeads[c], lifeCols[c], pensionRows[p - 1], lifeCols[c + 1], pensionRows[p]});
    amount(ins.pensionPremium[1], {"保険料", 142.1, 81.2, 169.4, 86.7});
    amount(ins.pensionPremium[2], {"保険料", 142.1, 86.7, 169.4, 92.2});
    amount(ins.pensionPremium[3], {"個人年金保険料の合計", 142.1, 92.2, 169.9, 97.7});
    // The combined life deduction spans the whole height from 97.7 to 117.0, beside both premium
    // blocks.
    amount(ins.lifeDeductionTotal, {"計(①＋②)", 157.0, 97.7, 183.0, 117.0});

    const double nonLifeCols[] = {28.3, 50.0, 71.8, 80.7, 102.5, 124.5, 133.3};
    const char* nonLifeHeads[] = {"保険会社等の名称",     "保険等の種類(目的)", "保険期間",
                                  "保険等の契約者の氏名", "居住者等の氏名",     "あなたとの続柄"};
    const double nonLifeRows[] = {131.6, 137.3, 142.8};
    for (int c = 0; c < 6; ++c)
        for (int p = 1; p <= 2; ++p)
            add(ins.nonLifeTexts[std::size_t(c * 2 + p)],
                {nonLifeHeads[c], nonLifeCols[c], nonLifeRows[p - 1], nonLifeCols[c + 1],
                 nonLifeRows[p]});
    amount(ins.nonLifeAmounts[1], {"保険料", 142.1, 131.6, 169.6, 137.3});
    amount(ins.nonLifeAmounts[2], {"保険料", 142.1, 137.3, 169.6, 142.8});
    amount(ins.nonLifeAmounts[3], {"長期損害保険料 Ⓐ", 96.8, 142.8, 121.2, 148.4});
    amount(ins.nonLifeAmounts[4], {"短期損害保険料 Ⓑ", 157.9, 142.8, 183.5, 148.4});
    amount(ins.nonLifeAmounts[5], {"Ⓐの控除額", 71.8, 148.4, 92.2, 163.7});
    amount(ins.nonLifeAmounts[6], {"Ⓑの控除額", 124.6, 148.4, 144.9, 163.7});
    amount(ins.nonLifeDeductionTotal, {"損害保険料の控除額の合計", 151.8, 148.4, 183.0, 163.7});

    // The first social insurance row pairs the caption 社会保険料 with the ledger's withheld total. The
    // second pairs 国民健康保険 with the declared amount. Their sum, 726786+60000, fills the total box,
    // and the national pension premium is never part of it.
    add("社会保険料", {"社会保険料控除 1行目", 28.3, 178.5, 119.0, 183.5});
    amount(726786, {"保険料の金額 1行目", 96.3, 178.5, 119.0, 183.5});
    add("国民健康保険", {"社会保険料控除 2行目", 28.3, 183.5, 119.0, 188.5});
    amount(ins.declaredSocialInsurance, {"保険料の金額 2行目", 96.3, 183.5, 119.0, 188.5});
    amount(726786 + 60000, {"社会保険料 合計(控除額)", 96.3, 193.5, 119.0, 198.7});
    amount(ins.mutualAidPremium, {"小規模企業共済等掛金 合計(控除額)", 164.2, 193.5, 183.5, 198.7});
    expectInsideBoxes(lines, e);
}

// The deduction is shown as whole ten-thousands in two padded digits. For example, 125000 gives
// 12, so " 1 " and " 2 ", with the 5000 dropped. 30000 gives a leading zero, and 0 still prints "
// 0 " twice, always at y 102 and x 252 and 256.
TEST_F(DeclarationSheets, SpouseDeductionPrintsAsTwoDigitsOfTenThousands)
{
    const std::tuple<std::int32_t, const char*, const char*> cases[] = {
        {380000, " 3 ", " 8 "}, {30000, " 0 ", " 3 "}, {0, " 0 ", " 0 "}, {125000, " 1 ", " 2 "}};
    for (const auto& [yen, first, second] : cases) {
        EmployeePrint d;
        d.spouseHousing.spouseSpecialDeduction = yen;
        std::vector<std::pair<double, std::string>> digits;
        for (const TextLine& t : textsOf(job(drawInsuranceDeclaration, d)))
            if (t.y == 102)
                digits.emplace_back(t.x, t.text);
        EXPECT_EQ(digits,
                  (std::vector<std::pair<double, std::string>>{{252, first}, {256, second}}))
            << yen;
    }
}

// For each case, lines at y 178 or below are split into captions, which start at x 29, and
// amounts. Every amount must end at 113, so amounts are right-aligned. A zero declared amount
// drops the second amount row, and two zeros drop every amount, but both captions still print.
TEST_F(DeclarationSheets, SocialInsuranceRowsAndTheirSum)
{
    struct Case {
        std::int32_t withheld, declared;
        std::vector<std::pair<double, std::string>> amounts; // top and text, all ending at 113
    };
    const Case cases[] = {
        {450000, 60000, {{179, "450,000"}, {184, "60,000"}, {194, "510,000"}}},
        {450000, 0, {{179, "450,000"}, {194, "450,000"}}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        EmployeePrint d;
        d.ledger.at(ledger::kGrandTotalRow, ledger::SocialInsuranceWithheld) = c.withheld;
        d.insurance.declaredSocialInsurance = c.declared;
        std::vector<std::pair<double, std::string>> amounts;
        std::vector<std::string> captions;
        for (const TextLine& t : textsOf(job(drawInsuranceDeclaration, d))) {
            if (t.y < 178)
                continue;
            if (t.x == 29) {
                captions.push_back(t.text);
            } else {
                amounts.emplace_back(t.y, t.text);
                EXPECT_NEAR(endOf(t), 113.0, 0.01) << t.text;
            }
        }
        EXPECT_EQ(captions, (std::vector<std::string>{"社会保険料", "国民健康保険"}));
        EXPECT_EQ(amounts, c.amounts) << c.withheld << " + " << c.declared;
    }

    // A sum beyond what an amount can hold fails the print, with a warning.
    TempDrive drive;
    EmployeePrint d;
    d.ledger.at(ledger::kGrandTotalRow, ledger::SocialInsuranceWithheld) = INT32_MAX;
    d.insurance.declaredSocialInsurance = 1;
    Recorded r;
    EXPECT_FALSE(printSheet(r.printer, "保険控除 兼 配偶者特別控除申告書",
                            {"保険控除 兼 配偶者特別控除申告書"},
                            [&](SheetWriter& w) { drawInsuranceDeclaration(w, d); }));
    EXPECT_EQ(r.lines.back(), "job abort");
    ASSERT_EQ(drive.host().events().size(), 1u);
    EXPECT_NE(drive.host().events()[0].find("社会保険料の合計"), std::string::npos);
}

TEST_F(DeclarationSheets, NonLifeRelationshipStandsInItsColumnAndMaturityNeverPrints)
{
    // 有 and 無 fill the seventh non-life column, which must never print. The national pension
    // premium 177,600 must not appear in any line either.
    const auto texts = textsOf(job(drawInsuranceDeclaration, fullDeclarations()));
    for (const TextLine& t : texts) {
        EXPECT_NE(t.text, "有");
        EXPECT_NE(t.text, "無");
        EXPECT_EQ(t.text.find("177,600"), std::string::npos);
        // At y 133 the first non-life policy's 本人 must start at 125 and end by 133.3, the right
        // edge of the relationship column. The pension rows' 本人 sits at another y and is not
        // checked here.
        if (t.text == "本人" && t.y == 133) {
            EXPECT_EQ(t.x, 125);
            EXPECT_LE(endOf(t), 133.3);
        }
    }
}
