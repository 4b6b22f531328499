// The ledger sheet over its paper form: what it prints where, and a full
// employee's every item inside the box of the form that its caption names.

#include "printing/forms.h"
#include "printing/formsheets.h"
#include "records/amounts.h"
#include "tests/printing/sheetboxes.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace testing_support;

namespace
{

// A full year of a long-named employee: every month and bonus paid, the
// year-end adjustment done, every note filled.
EmployeePrint fullLedgerEmployee()
{
    EmployeePrint d;
    d.employee.name = "長谷川 五郎左衛門";
    d.employee.furigana = "ハセガワ ゴロウザエモン";
    d.employee.address1 = "東京都千代田区千代田一丁目1番1号";
    d.employee.address2 = "千代田ハイツ1001号室";
    d.employee.birthEra = "昭和";
    d.employee.birthYear = 45;
    d.employee.birthMonth = 12;
    d.employee.birthDay = 31;
    auto& l = d.ledger;
    for (int m = 1; m <= 12; ++m) {
        // Gross pay rises by 1,000 a month, from 300,000 in January to 311,000 in December. Across
        // the twelve months that adds up to 3,600,000 + 66,000 = 3,666,000, the value row 13 holds
        // below.
        l.at(m, ledger::GrossPay) = 300000 + (m - 1) * 1000;
        l.at(m, ledger::SocialInsuranceWithheld) = 43000 + m * 10;
        l.at(m, ledger::PayAfterSocialInsurance) = 257000 + (m - 1) * 990;
        l.at(m, ledger::DependantCount) = 2;
        l.at(m, ledger::WithholdingTax) = 6000 + m * 10;
        d.payDays[std::size_t(m - 1)] = "25";
    }
    // Row 13 carries the months' totals. Gross pay is 3,666,000; social insurance is 12×43,000 +
    // 10×78 = 516,780; and tax is 12×6,000 + 10×78 = 72,780.
    l.at(13, ledger::GrossPay) = 3666000;
    l.at(13, ledger::SocialInsuranceWithheld) = 516780;
    l.at(13, ledger::PayAfterSocialInsurance) = 3149220;
    l.at(13, ledger::WithholdingTax) = 72780;
    // Bonuses 1 to 3 pay 550,000, 450,000 and 350,000 gross, which sum to row 17's 1,350,000.
    // Their taxes of 23,001, 23,002 and 23,003 sum to 69,006.
    for (int b = 1; b <= 3; ++b) {
        const int r = ledger::bonusRow(b);
        l.at(r, ledger::GrossPay) = 650000 - b * 100000;
        l.at(r, ledger::SocialInsuranceWithheld) = 70000 + b;
        l.at(r, ledger::PayAfterSocialInsurance) = 580000 - b * 100000;
        l.at(r, ledger::DependantCount) = 2;
        l.at(r, ledger::WithholdingTax) = 23000 + b;
        // Bonus pay days follow the twelve month days as month/day pairs at indexes 12 to 17.
        // Bonus 1 is paid on 6/10, bonus 2 on 12/10 and bonus 3 on 3/10.
        d.payDays[std::size_t(10 + 2 * b)] = b == 3 ? "3" : std::to_string(6 * b);
        d.payDays[std::size_t(11 + 2 * b)] = "10";
    }
    l.at(17, ledger::GrossPay) = 1350000;
    l.at(17, ledger::SocialInsuranceWithheld) = 210006;
    l.at(17, ledger::PayAfterSocialInsurance) = 1139994;
    l.at(17, ledger::WithholdingTax) = 69006;
    auto& y = d.yearEnd.y;
    // Each pair is a year-end slot and its yen. Slot 3 is slots 1 and 2 added (5,016,000), and
    // slot 6 is 72,780 + 69,006 = 141,786. Slot 24 is -111,786, which is 30,000 less 141,786.
    const std::pair<int, std::int32_t> results[] = {
        {1, 3666000},  {2, 1350000},  {3, 5016000}, {5, 69006},  {6, 141786}, {7, 3452800},
        {8, 726786},   {9, 98765},    {10, 45600},  {11, 50000}, {12, 15000}, {13, 380000},
        {14, 1140000}, {16, 2456151}, {17, 996000}, {21, 49800}, {22, 12300}, {23, 37500},
        {24, -111786}, {29, 7500},    {30, 30000}};
    for (auto [slot, value] : results)
        y[std::size_t(slot)] = value;
    d.dependants.spouseIncome = 350000;
    d.insurance.pensionPremium[3] = 120000;
    d.insurance.nonLifeAmounts[3] = 48000;
    d.insurance.mutualAidPremium = 45600;
    return d;
}

// The print job is recorded under the sheet name 源泉徴収簿, and its recorded lines are returned. A
// refused print fails the test through `EXPECT_TRUE` but still returns whatever was recorded.
std::vector<std::string> ledgerJob(const EmployeePrint& d)
{
    Recorded r;
    EXPECT_TRUE(printSheet(r.printer, "源泉徴収簿", {"源泉徴収簿"},
                           [&](SheetWriter& w) { drawLedgerSheet(w, d); }));
    return r.take();
}

class LedgerSheet : public ::testing::Test
{
  protected:
    // The forms are registered before every test of this fixture, ahead of any `printSheet` call.
    void SetUp() override { registerPrintingForms(); }
};

// The items of the full employee, in the order the sheet prints them, each
// with the box of the form it belongs in.
std::vector<std::pair<std::string, FormBox>> expectedLedgerItems(const EmployeePrint& d)
{
    // Items are appended in the sheet's print order, because the test pairs them index by index
    // with the printed texts.
    std::vector<std::pair<std::string, FormBox>> items;
    const auto add = [&](const std::string& text, FormBox box) { items.emplace_back(text, box); };
    // The era characters and the year 18 each go in this one box, whatever year the employee data
    // carries.
    const FormBox yearField{"年分の上の空欄", 23, 28, 30, 43};
    add("平", yearField);
    add("成", yearField);
    add("18", yearField);
    const FormBox address{"住所", 107.8, 9.7, 191.3, 20.6};
    add(d.employee.address1, address);
    add(d.employee.address2, address);
    const FormBox name{"氏名", 197.5, 9.7, 246.4, 20.6};
    add(d.employee.name, name);
    add(d.employee.furigana, {"(フリガナ)", 197.5, 9.7, 246.4, 13.0});
    add(d.employee.birthEra, {"明・大・昭・平", 216.9, 17.0, 224.0, 20.6});
    // Birth year, month and day are expected with a space on each side of the number.
    add(" 45 ", {"年", 224.0, 17.0, 229.0, 20.6});
    add(" 12 ", {"月", 230.8, 17.0, 236.0, 20.6});
    add(" 31 ", {"日", 237.8, 17.0, 242.2, 20.6});

    // Month m spans 10 mm starting at 22.5 + 10m. January therefore runs from 32.5 to 42.5 and
    // December from 142.5 to 152.5.
    const auto monthRow = [](int m) { return std::pair(22.5 + 10 * m, 32.5 + 10 * m); };
    for (int m = 1; m <= 12; ++m) {
        const auto [top, bottom] = monthRow(m);
        add(numberText(m), {"支給月日 月", 41.7, top, 47.0, bottom});
        add(d.payDays[std::size_t(m - 1)], {"支給月日 日", 47.0, top, 53.0, bottom});
    }
    // Four bounds give three bonus rows, and bonus b lies between `bonusRows[b]` and `bonusRows[b
    // + 1]`.
    const double bonusRows[] = {160.6, 166.8, 172.8, 178.9};
    for (int b = 0; b < 3; ++b) {
        add(d.payDays[std::size_t(12 + 2 * b)],
            {"賞与 支給月日 月", 41.7, bonusRows[b], 47.0, bonusRows[b + 1]});
        add(d.payDays[std::size_t(13 + 2 * b)],
            {"賞与 支給月日 日", 47.0, bonusRows[b], 53.0, bonusRows[b + 1]});
    }
    // An amount whose formatted text is empty adds no item. Rows 13 and 17 have no dependant count
    // set, so the item count follows which cells are filled.
    const auto rowItems = [&](int r, double top, double bottom) {
        const auto amount = [&](int column, const char* caption, double left, double right) {
            const std::string s = records::formatAmount(d.ledger.at(r, column));
            if (!s.empty())
                add(s, {caption, left, top, right, bottom});
        };
        amount(ledger::GrossPay, "総支給金額", 53.0, 74.3);
        amount(ledger::SocialInsuranceWithheld, "社会保険料等の控除額", 74.3, 90.3);
        amount(ledger::PayAfterSocialInsurance, "社会保険料等控除後の給与等の金額", 90.3, 111.2);
        amount(ledger::DependantCount, "扶養親族等の数", 111.7, 119.8);
        // Withholding tax is expected twice on each row, once under 算出税額 and once under 差引徴収税額.
        amount(ledger::WithholdingTax, "算出税額", 119.8, 136.4);
        amount(ledger::WithholdingTax, "差引徴収税額", 149.5, 166.7);
    };
    for (int m = 1; m <= 12; ++m)
        rowItems(m, monthRow(m).first, monthRow(m).second);
    rowItems(13, 153.1, 160.1);
    for (int b = 0; b < 3; ++b)
        rowItems(ledger::bonusRow(b + 1), bonusRows[b], bonusRows[b + 1]);
    rowItems(17, 190.8, 198.0);

    const auto& y = d.yearEnd.y;
    // The `tax` flag selects the right column, 246.8 to 281.9. Without it the amount goes in the
    // left column, 211.1 to 246.8.
    const auto amountBox = [&](std::int64_t yen, const char* caption, double top, double bottom,
                               bool tax) {
        add(records::formatAmount(yen),
            {caption, tax ? 246.8 : 211.1, top, tax ? 281.9 : 246.8, bottom});
    };
    amountBox(y[1], "①", 69.9, 74.8, false);
    amountBox(y[2], "④", 74.8, 79.6, false);
    amountBox(y[3], "⑦", 79.6, 84.5, false);
    amountBox(y[7], "⑨", 84.5, 89.4, false);
    amountBox(y[8], "⑩", 89.4, 94.3, false);
    amountBox(y[9], "⑪", 94.3, 99.2, false);
    amountBox(y[10], "⑫", 99.2, 104.1, false);
    amountBox(y[11], "⑬", 104.1, 109.0, false);
    amountBox(y[12], "⑭", 109.0, 113.9, false);
    amountBox(y[13], "⑮", 113.9, 118.8, false);
    amountBox(y[14], "⑯", 118.8, 123.7, false);
    amountBox(y[16], "⑰", 123.7, 130.8, false);
    amountBox(y[17], "⑱", 130.8, 137.7, false);
    // ③ takes the months' tax total from ledger row 13 rather than from a year-end slot.
    amountBox(d.ledger.at(13, ledger::WithholdingTax), "③", 69.9, 74.8, true);
    amountBox(y[5], "⑥", 74.8, 79.6, true);
    amountBox(y[6], "⑧", 79.6, 84.5, true);
    amountBox(y[21], "⑲", 130.8, 137.7, true);
    amountBox(y[22], "⑳", 137.7, 142.7, true);
    amountBox(y[23], "㉑", 142.7, 147.6, true);
    amountBox(y[29], "㉒", 147.6, 152.5, true);
    amountBox(y[30], "㉓", 152.5, 158.9, true);
    // The difference is negated, so slot 24's -111,786 is expected as 111,786. Because it is
    // negative, the strike-out lands in the 不足額 box.
    amountBox(-y[24], "㉔", 158.9, 163.8, true);
    add("＝＝＝＝", {"不足額", 215.5, 158.9, 235.0, 163.8});
    const auto note = [&](std::int64_t yen, const char* caption, double top, double bottom) {
        add(records::formatAmount(yen), {caption, 246.8, top, 281.9, bottom});
    };
    note(d.dependants.spouseIncome, "配偶者の合計所得金額", 84.5, 93.4);
    note(d.insurance.pensionPremiumTotal(), "個人年金保険料支払額", 93.4, 100.6);
    note(d.insurance.longTermNonLifePremium(), "長期損害保険料支払額", 100.6, 110.6);
    note(d.insurance.mutualAidPremium, "⑩のうち小規模企業共済等掛金の金額", 110.6, 120.4);
    return items;
}

} // namespace

TEST_F(LedgerSheet, EveryItemOfAFullYearLiesInsideItsBox)
{
    const EmployeePrint d = fullLedgerEmployee();
    const auto job = ledgerJob(d);
    printPdfToLookAt<SheetWriter>([&](SheetWriter& w) { drawLedgerSheet(w, d); }, "源泉徴収簿",
                                  printSheet);
    ASSERT_FALSE(job.empty());
    // Index 1 of the job must draw the paper form's picture at the origin, covering 296 × 209.
    EXPECT_EQ(job[1], "picture LedgerTemplate 0.00 0.00 296.00 209.00");
    const auto printed = printedTexts(job);
    const auto expected = expectedLedgerItems(d);
    // Equal sizes are asserted first, so a missing or extra item stops the test here rather than
    // shifting every later pair.
    ASSERT_EQ(printed.size(), expected.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const auto& [text, box] = expected[i];
        const PrintedText& p = printed[i];
        EXPECT_EQ(p.text, text) << "item " << i << " in " << box.caption;
        EXPECT_TRUE(inside(p.ink, box))
            << "\"" << p.text << "\" at (" << p.x << ", " << p.y << ") ink " << p.ink.left() << ".."
            << p.ink.right() << " x " << p.ink.top() << ".." << p.ink.bottom() << " is not inside "
            << box.caption << " " << box.left << ".." << box.right << " x " << box.top << ".."
            << box.bottom;
        // Besides its own box, each ink must end by x 283 and y 200.
        EXPECT_LE(p.ink.right(), 283.0) << p.text;
        EXPECT_LE(p.ink.bottom(), 200.0) << p.text;
    }
}

namespace
{
// The right end of a text is its start x plus its width in MS 明朝 at the given point size. The
// tests use this to check right-aligned amounts against a column edge.
double endOf(const TextLine& t, double points)
{
    return t.x + platform::textWidthMm("MS 明朝", points, t.text);
}
// Texts are selected by exact equality of y, so only texts printed on that very line are returned.
std::vector<TextLine> textsAt(const std::vector<std::string>& job, double y)
{
    std::vector<TextLine> out;
    for (const TextLine& t : textsOf(job))
        if (t.y == y)
            out.push_back(t);
    return out;
}
} // namespace

TEST_F(LedgerSheet, YearPayAndYearEndColumnsStandWhereTheFormHasThem)
{
    EmployeePrint d = fullLedgerEmployee();
    // 平成18 is still expected below, even though the year code here is H14.
    d.yearCode = "H14"; // the forms are those of 平成18 whatever year is chosen
    const auto job = ledgerJob(d);
    const auto texts = textsOf(job);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "平");
    // The year characters stack at x 24, 5 mm apart: 平 at y 29, 成 at 34 and 18 at 39.
    EXPECT_EQ(std::pair(texts[0].x, texts[0].y), std::pair(24.0, 29.0));
    EXPECT_EQ(std::pair(texts[1].x, texts[1].y), std::pair(24.0, 34.0));
    EXPECT_EQ(texts[2].text, "18");
    EXPECT_EQ(std::pair(texts[2].x, texts[2].y), std::pair(24.0, 39.0));

    // January: the pay ends at 71, the tax twice, at 133 and 163.
    const auto january = textsAt(job, 33);
    // Index 2 is the gross pay, while indexes 6 and 7 are the same tax in its two columns.
    ASSERT_EQ(january.size(), 8u); // number, pay day and six amounts
    EXPECT_EQ(january[2].text, "300,000");
    EXPECT_NEAR(endOf(january[2], 11), 71.0, 0.01);
    EXPECT_EQ(january[6].text, "6,010");
    EXPECT_NEAR(endOf(january[6], 11), 133.0, 0.01);
    EXPECT_EQ(january[7].text, "6,010");
    EXPECT_NEAR(endOf(january[7], 11), 163.0, 0.01);

    // ① at edge 241, ③ (the months' tax total) at edge 276 on the same line.
    for (const auto& [y, text, edge] :
         {std::tuple(70.0, "3,666,000", 241.0), std::tuple(70.0, "72,780", 276.0),
          std::tuple(154.0, "30,000", 276.0), std::tuple(159.0, "111,786", 276.0)}) {
        std::vector<TextLine> found;
        for (const TextLine& t : textsAt(job, y))
            if (t.text == text)
                found.push_back(t);
        // Exactly one text with that value must stand on the line, so a duplicate or a missing
        // amount fails here.
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_NEAR(endOf(found[0], 11), edge, 0.01) << text;
    }
}

TEST_F(LedgerSheet, TheWordOfTheDifferenceThatDoesNotApplyIsStruckOut)
{
    struct Case {
        std::int32_t difference;
        const char* printed; // in ㉔, at edge 276
        std::vector<double> strikes;
    };
    // A positive difference strikes 超過額 at x 186, a negative one strikes 不足額 at x 216, and zero
    // strikes both and prints no amount.
    const Case cases[] = {
        {4500, "4,500", {186}},   // a shortfall: 超過額 struck
        {-4500, "4,500", {216}},  // a refund: 不足額 struck
        {0, nullptr, {186, 216}}, // nothing to settle: both
    };
    for (const Case& c : cases) {
        EmployeePrint d;
        // Only slot 24 is set, so the ㉔ line carries nothing but the difference and the strikes.
        d.yearEnd.y[24] = c.difference;
        const auto job = ledgerJob(d);
        std::vector<double> strikes;
        for (const TextLine& t : textsAt(job, 159))
            if (t.text == "＝＝＝＝")
                strikes.push_back(t.x);
        EXPECT_EQ(strikes, c.strikes) << c.difference;
        std::vector<TextLine> difference;
        for (const TextLine& t : textsAt(job, 159))
            if (t.text != "＝＝＝＝")
                difference.push_back(t);
        ASSERT_EQ(difference.size(), c.printed ? 1u : 0u) << c.difference;
        if (c.printed) {
            EXPECT_NEAR(endOf(difference[0], 11), 276.0, 0.01);
        }
    }
}

// The note captioned 配偶者の合計所得金額 carries the spouse's income of the
// dependants declaration, not the spouse special deduction.
TEST_F(LedgerSheet, SpouseIncomeNoteShowsTheDeclaredIncomeOnly)
{
    for (const auto& [income, printed] :
         {std::pair(350000, "350,000"), std::pair(0, ""), std::pair(-20000, "")}) {
        EmployeePrint d;
        d.dependants.spouseIncome = income;
        d.spouseHousing.spouseSpecialDeduction = 380000;
        d.spouseHousing.spouseIncome = 420000;
        const auto note = textsAt(ledgerJob(d), 89);
        // `*printed` is the first character of the expected text, so an empty expectation means no
        // note at all.
        ASSERT_EQ(note.size(), *printed ? 1u : 0u) << income;
        if (*printed) {
            EXPECT_EQ(note[0].text, printed);
            // This note ends at 275, 1 mm short of the 276 edge the ㉔ amounts use.
            EXPECT_NEAR(endOf(note[0], 11), 275.0, 0.01);
        }
    }
}

// With nothing filled in, the printed texts are 平, 成 and 18; three " 0 " for the unset birth date;
// the month numbers; the two stored pay days; and two strikes for a zero difference.
TEST_F(LedgerSheet, AnEmptyYearPrintsTheFormMonthNumbersAndStoredPayDaysOnly)
{
    EmployeePrint d;
    // Index 2 is March's day, so 25 follows the month number 3. Index 12 is the first bonus month,
    // so 7 follows all twelve months.
    d.payDays[2] = "25";
    d.payDays[12] = "7";
    const auto texts = textsOf(ledgerJob(d));
    std::vector<std::string> got;
    for (const TextLine& t : texts)
        got.push_back(t.text);
    std::vector<std::string> want{"平", "成", "18", " 0 ", " 0 ", " 0 "};
    for (int m = 1; m <= 12; ++m) {
        want.push_back(numberText(m));
        if (m == 3)
            want.push_back("25");
    }
    want.push_back("7");
    want.push_back("＝＝＝＝");
    want.push_back("＝＝＝＝");
    EXPECT_EQ(got, want);
    // Months 10 to 12 stand 1 mm further left than 1 to 9.
    EXPECT_EQ(texts[6].x, 42.0);
    EXPECT_EQ(texts[16].x, 41.0);
}
