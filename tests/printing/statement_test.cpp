/*
 * Tests the printing of the 給与所得の源泉徴収票 by running each sheet through printSheet with a recording
 * printer, then checking the recorded rules and texts. It covers the blank form, the complete
 * statement, the data-only print over a preprinted form and the batch sheet. fixtureEmployee
 * builds one employee whose values come back as expected strings, and the helpers filter the
 * recorded entries by kind or by text and compare places in millimetres. Every sheet holds four
 * copies, and their origins (0,0), (145,0), (0,103) and (145,103) offset the copy-relative places.
 * A shift or a sum that is out of range must abort the job and show exactly one warning, which is
 * seen through a TempDrive's host events.
 */
#include "printing/statement.h"
#include "tests/printing/recorded.h"
#include "tests/printing/sheetboxes.h"
#include "tests/support/tempdrive.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <gtest/gtest.h>

using namespace printing;
using testing_support::Recorded;
using testing_support::TextLine;
using testing_support::textsOf;

namespace
{

// The dependants part of the state as the print windows load it from a
// stored file.
void loadDependants(EmployeePrint& d, const yearend::DependantsRecord& stored)
{
    // dependantsPrintValues reads d.employee through ownConditionsOf, so callers set the employee
    // before loading the stored record.
    d.dependants = dependantsPrintValues(stored, ownConditionsOf(d.employee));
}

// Several values return verbatim in assertions: y[3] as "4,500,000", y[8] plus y[10] as "580,000",
// the spouse income as "450,000", birth year 45 as " 45 " and remarks line1 as printed.
EmployeePrint fixtureEmployee()
{
    EmployeePrint d;
    d.employee.name = "山田 太郎";
    d.employee.furigana = "ヤマダ タロウ";
    d.employee.address1 = "東京都千代田区千代田1-1";
    d.employee.address2 = "千代田ハイツ101";
    d.employee.position = "取締役";
    d.employee.birthEra = "昭和";
    d.employee.birthYear = 45;
    d.employee.birthMonth = 3;
    d.employee.birthDay = 7;
    d.employee.payKind[3] = "給与";
    d.employee.status[12] = "就　職";
    d.employee.status[15] = "4";
    d.employee.status[16] = "1";
    d.company.taxPlace = "東京都港区芝公園4-2-8";
    d.company.companyName = "株式会社ラクモア商事";
    d.company.phone = "03-1234-5678";
    auto& y = d.yearEnd.y;
    y[3] = 4500000;
    y[7] = 3060000;
    y[8] = 520000;
    y[10] = 60000;
    y[11] = 50000;
    y[12] = 3000;
    y[16] = 1500000;
    y[29] = 12000;
    y[30] = 65400;
    d.insurance.nationalPensionPremium = 180000;
    d.insurance.pensionPremium[3] = 120000;
    d.insurance.nonLifeAmounts[3] = 10000;
    // The stored record counts one specific, two elderly and one living-parents dependant; the
    // elderly box later shows their sum of 2 + 1 = 3.
    yearend::DependantsRecord stored;
    stored.grid[1] = "山田 花子";
    stored.spouseIncome = 450000;
    stored.dependantCounts[yearend::kRowSpecific] = 1;
    stored.dependantCounts[yearend::kRowElderly] = 2;
    stored.dependantCounts[yearend::kRowLivingParents] = 1;
    stored.categoryCounts[yearend::kHeadCountCategory] = 5;
    loadDependants(d, stored);
    // spouseFlag lives on EmployeePrint itself, not in the stored record, so it is set after
    // loading.
    d.spouseFlag = 1;
    d.remarks.line1 = "前職分を含む";
    return d;
}

// Measures at 1000 px without hinting and scales by points × 25.4 / 72 / 1000 to get millimetres.
// For example, an advance of 500 at 11 pt gives 500 × 11 × 25.4 / 72 / 1000 ≈ 1.94 mm.
double minchoWidth(const std::string& text, double points)
{
    QFont font(QStringLiteral("IPAMincho"));
    font.setPixelSize(1000);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text)) * points * 25.4 /
           72.0 / 1000.0;
}

// Each call builds its own Recorded, so runs share no output, and a false return from printSheet
// is recorded as a test failure.
std::vector<std::string> job(const std::function<void(SheetWriter&)>& sheet)
{
    Recorded r;
    EXPECT_TRUE(printSheet(r.printer, "源泉徴収票の印刷", {"源泉徴収票の印刷"}, sheet));
    return r.take();
}

// Keeps the entries that begin with "line " at position 0, in recorded order, so that two lists
// can be compared whole.
std::vector<std::string> linesOf(const std::vector<std::string>& recorded)
{
    std::vector<std::string> out;
    for (const auto& l : recorded)
        if (l.rfind("line ", 0) == 0)
            out.push_back(l);
    return out;
}

// Exact matches in recorded order; the place lists passed to expectAt follow that order.
std::vector<TextLine> withText(const std::vector<std::string>& recorded, const std::string& text)
{
    std::vector<TextLine> out;
    for (const auto& t : textsOf(recorded))
        if (t.text == text)
            out.push_back(t);
    return out;
}

struct Place {
    double x, y;
};
// The size is asserted first so that the index loop cannot run past found; places compare exactly,
// and "what #i" names the failing entry.
void expectAt(const std::vector<TextLine>& found, const std::vector<Place>& places,
              const char* what)
{
    ASSERT_EQ(found.size(), places.size()) << what;
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_DOUBLE_EQ(found[i].x, places[i].x) << what << " #" << i;
        EXPECT_DOUBLE_EQ(found[i].y, places[i].y) << what << " #" << i;
    }
}

// The complete sheet's options: the note with pension, no shift and year digits "18". Tests copy
// and change this rather than edit it.
const StatementOptions kComplete{StatementNote::WithPension, StatementShift{0, 0}, "18"};

} // namespace

TEST(BlankStatement, CarriesEveryFormTextAndRuleAndNothingElse)
{
    const auto blank = job([](SheetWriter& w) { drawBlankStatement(w, "18"); });
    const auto rules = linesOf(blank);
    // The last field of each rule is its width: 6 for heavy and 3 for thin. The 50 heavy and 282
    // thin rules make up all 332.
    EXPECT_EQ(rules.size(), 332u);
    EXPECT_EQ(std::count_if(rules.begin(), rules.end(),
                            [](const std::string& l) { return l.back() == '6'; }),
              50);
    EXPECT_EQ(std::count_if(rules.begin(), rules.end(),
                            [](const std::string& l) { return l.back() == '3'; }),
              282);
    // These 511 form texts are the count that later tests subtract to separate form text from
    // data.
    EXPECT_EQ(textsOf(blank).size(), 511u);
    EXPECT_TRUE(std::find(blank.begin(), blank.end(), "font MS 明朝 14") != blank.end());
    expectAt(withText(blank, "給与所得の源泉徴収票"), {{65, 102}, {212, 102}}, "titles");
    expectAt(withText(blank, "平成 18 年分"), {{38, 103}, {185, 103}}, "years");
    // Texts after the tenth stand 2 mm above their nominal places; the
    // header captions 1 mm below the heavy top of their boxes, 整理欄 inside
    // its row's two heavy rules.
    expectAt(withText(blank, "※種別"), {{30, 1}, {175, 1}}, "header");
    expectAt(withText(blank, "整　理　欄"), {{13, 197.4}, {158, 197.4}}, "整理欄");
    expectAt(withText(blank, "源 泉 徴 収 税 額"), {{118, 21}, {263, 21}, {118, 124}, {263, 124}},
             "copy label");
    // The year digits stand once in each of the four copies, 145 apart in x and 103 apart in y.
    expectAt(withText(blank, "18"), {{96, 75}, {241, 75}, {96, 178}, {241, 178}}, "year digits");
    // The recipient copy's frame.
    for (const char* frame :
         {"line 153.00 108.00 286.00 108.00 6", "line 153.00 108.00 153.00 197.00 6",
          "line 286.00 108.00 286.00 197.00 6", "line 153.00 197.00 286.00 197.00 6"})
        EXPECT_TRUE(std::find(rules.begin(), rules.end(), frame) != rules.end()) << frame;
    // The sheet's extreme rules.
    EXPECT_TRUE(std::find(rules.begin(), rules.end(), "line 37.00 200.00 248.00 200.00 6") ==
                rules.end());
    // The bottom heavy rule runs from 153 to 248, and no rule at y 200 starts at 37.
    EXPECT_TRUE(std::find(rules.begin(), rules.end(), "line 153.00 200.00 248.00 200.00 6") !=
                rules.end());
    EXPECT_TRUE(std::find(rules.begin(), rules.end(), "line 174.00 0.00 286.00 0.00 6") !=
                rules.end());

    // Another year only changes the digits; an empty box prints nothing there.
    const auto empty = job([](SheetWriter& w) { drawBlankStatement(w, ""); });
    // An empty year drops exactly the four "18" texts (511 − 4 = 507) and leaves every rule
    // unchanged.
    EXPECT_EQ(textsOf(empty).size(), 507u);
    EXPECT_EQ(linesOf(empty), rules);
}

TEST(CompleteStatement, DrawsTheDataOfEveryCopyInItsBoxes)
{
    const auto sheet = job([](SheetWriter& w) { drawStatement(w, fixtureEmployee(), kComplete); });
    // Data adds no rules: the count is the same 332 as on the blank form.
    EXPECT_EQ(linesOf(sheet).size(), 332u);

    const auto paid = withText(sheet, "4,500,000");
    ASSERT_EQ(paid.size(), 4u);
    // Amounts are right-aligned: the left x plus the measured 11 pt width must end within 0.01 mm
    // of the box's right end, 54 in the left copies and 199 in the right.
    const double ends[] = {54, 199, 54, 199};
    const double tops[] = {27, 27, 130, 130};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(paid[i].x + minchoWidth("4,500,000", 11), ends[i], 0.01);
        EXPECT_DOUBLE_EQ(paid[i].y, tops[i]);
    }
    // The complete note prints both amounts, y[29] and the national pension premium, each followed
    // by 円.
    expectAt(withText(sheet, "年調定率控除額  12,000円   国民年金等の額  180,000円"),
             {{17, 49}, {162, 49}, {17, 152}, {162, 152}}, "note");
    // The lower copies place the telephone 10 mm further right (98 against 108) than the plain
    // copy offsets would give.
    expectAt(withText(sheet, "(Tel) 03-1234-5678"), {{98, 88}, {243, 88}, {108, 191}, {253, 191}},
             "telephone");
    // The spouse's total income as the dependants window stored it.
    const auto spouseIncome = withText(sheet, "450,000");
    ASSERT_EQ(spouseIncome.size(), 4u);
    // Only the first copy is checked: right-aligned at 9 pt to x 135.
    EXPECT_NEAR(spouseIncome[0].x + minchoWidth("450,000", 9), 135, 0.01);
    EXPECT_DOUBLE_EQ(spouseIncome[0].y, 50);
    // Social insurance: the sum below, the mutual aid part above.
    EXPECT_EQ(withText(sheet, "580,000").size(), 4u);
    expectAt(withText(sheet, "内"), {{85, 41}, {230, 41}, {85, 144}, {230, 144}}, "内");
    expectAt(withText(sheet, "給    与"), {{11, 27}, {156, 27}, {11, 130}, {156, 130}}, "pay kind");
    expectAt(withText(sheet, "取締役"), {{88, 16}, {233, 16}, {88, 119}, {233, 119}}, "title");
    // The elderly dependants are two counts added; the spouse mark on 有.
    EXPECT_EQ(withText(sheet, "3").size(), 4u);
    expectAt(withText(sheet, " 45 "), {{126, 75}, {271, 75}, {126, 178}, {271, 178}}, "birth year");
    // The remarks arrive in this recorded order, and their y differs by a millimetre among copies.
    expectAt(withText(sheet, "前職分を含む"), {{10, 162}, {10, 58}, {157, 59}, {157, 162}},
             "remark");
    // 〇: spouse present, joined, 昭和 in every copy.
    const auto marks = withText(sheet, "〇");
    // Three marks per copy across four copies gives 12; only the first copy's three x places are
    // checked.
    ASSERT_EQ(marks.size(), 12u);
    EXPECT_DOUBLE_EQ(marks[0].x, 9);
    EXPECT_DOUBLE_EQ(marks[1].x, 86);
    EXPECT_DOUBLE_EQ(marks[2].x, 119);
}

TEST(CompleteStatement, AShiftMovesTheDataAndRemarksButNoFormTextOrRule)
{
    const EmployeePrint d = fixtureEmployee();
    const auto still = job([&](SheetWriter& w) { drawStatement(w, d, kComplete); });
    StatementOptions shifted = kComplete;
    shifted.shift = StatementShift{3, -2};
    const auto moved = job([&](SheetWriter& w) { drawStatement(w, d, shifted); });
    // A shift never touches rules: both runs record identical rule lists.
    EXPECT_EQ(linesOf(moved), linesOf(still));
    const auto a = textsOf(still);
    const auto b = textsOf(moved);
    ASSERT_EQ(a.size(), b.size());
    // Recorded texts fall into three runs: the 4 notes, then the data, then the 511 form texts at
    // the end. Only the middle run moves.
    const std::size_t formTexts = 511, notes = 4;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].text, b[i].text);
        // For N texts, the data indices run from 4 to N − 512, and these are expected to move by
        // (3, −2).
        const bool data = i >= notes && i < a.size() - formTexts;
        // Two printed decimals of a fractional x may round apart by 0.01.
        EXPECT_NEAR(b[i].x - a[i].x, data ? 3 : 0, 0.011) << a[i].text;
        EXPECT_NEAR(b[i].y - a[i].y, data ? -2 : 0, 1e-9) << a[i].text;
    }
}

TEST(CompleteStatement, AShiftBeyondTheSheetsRangeDiscardsTheJobWithAWarning)
{
    testing_support::TempDrive drive;
    Recorded r;
    StatementOptions o = kComplete;
    // An x of 32767 lies far outside the sheet. The notes are already recorded when drawing fails,
    // so printSheet returns false and the recording ends with "job abort".
    o.shift = StatementShift{32767, 0};
    EXPECT_FALSE(printSheet(r.printer, "源泉徴収票の印刷", {"源泉徴収票の印刷"},
                            [&](SheetWriter& w) { drawStatement(w, fixtureEmployee(), o); }));
    const auto lines = r.take();
    EXPECT_EQ(textsOf(lines).size(), 4u); // the notes came first
    EXPECT_EQ(lines.back(), "job abort");
    // The warning appears as one message box event on the TempDrive host, answered OK.
    EXPECT_EQ(drive.host().takeEvents(),
              std::vector<std::string>{
                  "box title=源泉徴収票の印刷 text=印刷できませんでした。\\n"
                  "印刷位置が範囲を超えました。 buttons=OK icon=exclamation reply=OK"});
}

TEST(CompleteStatement, AnEmptyEmployeePrintsOnlyTheFixedParts)
{
    const auto sheet = job([](SheetWriter& w) { drawStatement(w, EmployeePrint{}, kComplete); });
    const auto texts = textsOf(sheet);
    // Per copy: "(Tel) ", "内", the no-spouse mark and three birth-date zeros.
    ASSERT_EQ(texts.size(), 4u + 4 * 6 + 511);
    // Empty amounts leave only the blanks between each caption and 円.
    EXPECT_EQ(texts[0].text, "年調定率控除額  円   国民年金等の額  円");
    const std::vector<std::string> copy = {"(Tel) ", "内", "〇", " 0 ", " 0 ", " 0 "};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(texts[4 + i].text, copy[i]);
    // texts[6] is the first copy's no-spouse mark, which stands at 11,44, where the fixture's
    // spouse mark stands at 9,44.
    EXPECT_DOUBLE_EQ(texts[6].x, 11);
    EXPECT_DOUBLE_EQ(texts[6].y, 44);
}

TEST(CompleteStatement, NamesSharingALineOfRemarksStandAFullWidthBlankApart)
{
    testing_support::TempDrive drive;
    // The names' places in 摘要, copy-relative; the box ends at its rule.
    const Place places[] = {{20, 52}, {35, 52}, {50, 52}, {65, 52}, {20, 55}, {35, 55}};
    // The right end of the 摘要 box, copy-relative, bounds the last name on each line.
    constexpr double kRemarksRule = 82;
    constexpr double kGap = 3.2; // a full-width blank at 9 pt
    const Place origins[] = {{0, 0}, {145, 0}, {0, 103}, {145, 103}};
    // The names grow longer case by case: one fits as is, one is narrowed, one is set smaller and
    // one is cut, which is the only case with cut set.
    struct Case {
        const char* what;
        std::string name;
        bool cut;
    } cases[] = {
        {"fits", "山本花", false},
        {"narrowed", "山本　花子", false},
        {"smaller", "長谷川部左衛門太郎", false},
        {"cut", "長谷川部左衛門太郎兵衛之助五郎丸八幡", true},
    };
    for (const Case& c : cases) {
        EmployeePrint d = fixtureEmployee();
        using G = DependantsPrintValues;
        // Every row's name cell gets the same name, so each copy prints six names: four on the
        // line at y 52 and two on the line at y 55.
        for (int row = 1; row <= 6; ++row)
            d.dependants.grid[std::size_t(G::cell(row, G::Name))] = c.name;
        const auto printed = testing_support::printedTexts(
            job([&](SheetWriter& w) { drawStatement(w, d, kComplete); }));
        int names = 0;
        for (const Place& o : origins) {
            for (const Place& p : places) {
                // Where the next name on the line begins, else the rule.
                double bound = o.x + kRemarksRule;
                for (const Place& q : places)
                    if (q.y == p.y && q.x > p.x)
                        bound = std::min(bound, o.x + q.x - kGap);
                for (const auto& t : printed) {
                    // A smaller name keeps its baseline, so stands a little lower.
                    if (t.x != o.x + p.x || std::abs(t.y - (o.y + p.y)) > 1.5 ||
                        c.name.rfind(t.text, 0) != 0)
                        continue;
                    ++names;
                    EXPECT_LE(t.ink.right(), bound) << c.what << " at " << t.x << ", " << t.y;
                    // A name cut to fit runs on up to its bound: the last on
                    // a line up to the rule, not a blank before it.
                    if (c.cut) {
                        EXPECT_GT(t.ink.right(), bound - 1.5)
                            << c.what << " at " << t.x << ", " << t.y;
                    }
                }
            }
        }
        // Four copies × six places gives 24 names per case.
        EXPECT_EQ(names, 24) << c.what;
    }
}

TEST(CompleteStatement, TextConditionsCompareExactly)
{
    EmployeePrint d;
    d.employee.position = "役職なし";
    // The full-width blank separates the stored word, so this ordinary blank must not trigger the
    // mark.
    d.employee.status[12] = "就 職"; // an ordinary blank is not the stored word
    d.employee.status[13] = "退　職";
    d.employee.payKind[1] = "役員報酬";
    const auto texts = textsOf(job([&](SheetWriter& w) { drawStatement(w, d, kComplete); }));
    auto has = [&](const std::string& s, double x, double y) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const TextLine& t) { return t.text == s && t.x == x && t.y == y; });
    };
    // The pay kind text prints as stored, at 11,27.
    EXPECT_TRUE(has("役員報酬", 11, 27));
    EXPECT_FALSE(has("役職なし", 87, 16));
    EXPECT_FALSE(has("〇", 86, 75));
    EXPECT_TRUE(has("〇", 91, 75));
}

TEST(CompleteStatement, SumsBeyondTheirRangeFailTheJob)
{
    // The social insurance beyond 32 bits; the elderly (老人扶養 and 同居老親等)
    // and the specially disabled (特別障害者 and 同居特別障害者) beyond 16 bits.
    struct Case {
        const char* what;
        std::int32_t socialInsurance;
        std::array<std::int32_t, 7> typed;
        bool prints;
    } cases[] = {
        {"social insurance", INT32_MAX, {}, false},
        {"老人 at the limit", 0, {0, 0, 0, 0, 32000, 0, 767}, true},
        {"老人 beyond", 0, {0, 0, 0, 0, 32000, 0, 768}, false},
        {"特別 at the limit", 0, {0, 0, 32000, 767}, true},
        {"特別 beyond", 0, {0, 0, 32000, 768}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDrive drive;
        EmployeePrint d;
        d.yearEnd.y[8] = c.socialInsurance;
        // y[10] is 1 in every case, but only the first case pushes the sum past its range.
        d.yearEnd.y[10] = 1;
        yearend::DependantsRecord stored;
        stored.dependantCounts = c.typed;
        loadDependants(d, stored);
        Recorded r;
        EXPECT_EQ(printSheet(r.printer, "源泉徴収票の印刷", {"源泉徴収票の印刷"},
                             [&](SheetWriter& w) { drawStatement(w, d, kComplete); }),
                  c.prints);
        EXPECT_EQ(r.take().back(), c.prints ? "job end" : "job abort");
        // A failed job raises one warning, and a printed job raises none.
        EXPECT_EQ(drive.host().takeEvents().size(), c.prints ? 0u : 1u);
    }
}

TEST(DataOnlyStatement, PrintsTheDataAloneWithItsOwnPlaces)
{
    const EmployeePrint d = fixtureEmployee();
    const auto complete = job([&](SheetWriter& w) { drawStatement(w, d, kComplete); });
    const auto dataOnly = job([&](SheetWriter& w) { drawStatementData(w, d, {0, 0}); });
    // The data-only print draws no rules at all.
    EXPECT_TRUE(linesOf(dataOnly).empty());
    const auto texts = textsOf(dataOnly);
    // It prints every text of the complete sheet except the 511 form texts.
    EXPECT_EQ(texts.size(), textsOf(complete).size() - 511);
    // The short note carries only the fixed-rate amount and starts at x 23 instead of 17.
    expectAt(withText(dataOnly, "年調定率控除額  12,000  円"),
             {{23, 49}, {170, 49}, {23, 152}, {170, 152}}, "short note");
    // No year digits are printed, since they belong to the form.
    EXPECT_TRUE(withText(dataOnly, "18").empty());
    // The data-only birth date stands 1 mm left of the complete sheet's places (125 against 126).
    expectAt(withText(dataOnly, " 45 "), {{125, 75}, {270, 75}, {125, 178}, {270, 178}},
             "birth year");
    expectAt(withText(dataOnly, " 3 "), {{131, 75}, {276, 75}, {131, 178}, {276, 178}},
             "birth month");
    expectAt(withText(dataOnly, " 7 "), {{136, 75}, {281, 75}, {136, 178}, {281, 178}},
             "birth day");

    EmployeePrint single = d;
    single.spouseFlag = 0;
    const auto none = job([&](SheetWriter& w) { drawStatementData(w, single, {0, 0}); });
    auto spouseMarks = withText(none, "〇");
    // Keeps only the marks on the spouse row, y 44 in the upper copies and y 147 in the lower
    // ones.
    spouseMarks.erase(std::remove_if(spouseMarks.begin(), spouseMarks.end(),
                                     [](const TextLine& t) { return t.y != 44 && t.y != 147; }),
                      spouseMarks.end());
    expectAt(spouseMarks, {{10, 44}, {155, 44}, {11, 147}, {156, 147}}, "no spouse");

    const auto moved = job([&](SheetWriter& w) { drawStatementData(w, d, {3, -2}); });
    // The note ignores the shift {3, −2}: it stays where it was unshifted.
    expectAt(withText(moved, "年調定率控除額  12,000  円"),
             {{23, 49}, {170, 49}, {23, 152}, {170, 152}}, "short note unshifted");
    // The remarks do move: 10→13 in x and 162→160 in y, and likewise for every copy.
    expectAt(withText(moved, "前職分を含む"), {{13, 160}, {13, 56}, {160, 57}, {160, 160}},
             "remarks");
}

TEST(Statement, TheSameSheetTwiceAndAfterAnyOtherPrint)
{
    const EmployeePrint d = fixtureEmployee();
    auto complete = [&](SheetWriter& w) { drawStatement(w, d, kComplete); };
    Recorded r;
    ASSERT_TRUE(printSheet(r.printer, "a", {"a"}, complete));
    const auto first = r.take();
    // A different sheet with shift {9, 9} printed between the two runs of the complete sheet.
    ASSERT_TRUE(printSheet(r.printer, "b", {"b"}, [&](SheetWriter& w) {
        drawStatementData(w, d, {9, 9});
    }));
    r.take();
    ASSERT_TRUE(printSheet(r.printer, "a", {"a"}, complete));
    // The same sheet prints identically after another print, so nothing from the earlier run
    // carries over.
    EXPECT_EQ(r.take(), first);
    // The batch's sheet: the short note, nothing shifted, its own year digits.
    const auto batch = job([&](SheetWriter& w) {
        // The batch options: the fixed-rate-only note, no shift and year digits "13".
        drawStatement(w, d, {StatementNote::FixedRateOnly, std::nullopt, "13"});
    });
    expectAt(withText(batch, "年調定率控除額  12,000  円"),
             {{23, 49}, {170, 49}, {23, 152}, {170, 152}}, "batch note");
    EXPECT_EQ(withText(batch, "13").size(), 4u);
    // The batch sheet prints as many texts as the complete one.
    EXPECT_EQ(textsOf(batch).size(), textsOf(first).size());
}

TEST(Statement, ASpouseWhoseConditionIsAnAmountIsCountedAndTheElderlyOneMarked)
{
    // The fixture's spouse (有) with one of her amounts; the rows count no
    // one, the typed counts hold one 同居特別障害者 and one 老人扶養.
    struct Case {
        const char* what;
        // Pairs of stored.amounts index and value; the cases use 6 to 9, plus 12 in the last case.
        std::vector<std::pair<int, std::int32_t>> amounts;  // 6 to 9
        std::vector<std::pair<const char*, double>> counts; // text and copy-relative x at y 43
        bool elderlyMark;
    } cases[] = {
        {"障害者", {{6, 270000}}, {{"1", 81}, {"1", 71}, {"2", 55}}, false},
        {"特別障害者", {{7, 400000}}, {{"2", 71}, {"2", 55}}, false},
        {"同居特別障害者", {{8, 750000}}, {{"2", 71}, {"2", 55}}, false},
        {"老人", {{9, 100000}}, {{"1", 71}, {"2", 55}}, true},
        // Of an age class and disabled at once: both.
        {"老人 and 障害者", {{6, 270000}, {9, 100000}}, {{"1", 81}, {"1", 71}, {"2", 55}}, true},
        {"老人 and 同居特別障害者", {{8, 750000}, {9, 100000}}, {{"2", 71}, {"2", 55}}, true},
        // Held by the 同居特別障害者 row alone, as an earlier build stored her
        // 〇: the row's share beyond its typed one is hers.
        {"同居特別障害者 by the row", {{12, 1500000}}, {{"2", 71}, {"2", 55}}, false},
    };
    const Place origins[] = {{0, 0}, {145, 0}, {0, 103}, {145, 103}};
    for (const Case& c : cases) {
        EmployeePrint d = fixtureEmployee();
        yearend::DependantsRecord stored;
        stored.grid[1] = "山田 花子";
        // The same category and typed counts for every case; only the amounts differ.
        stored.categoryCounts = {0, 0, 0, 0, 1, 0, 1, 3, 0};
        stored.dependantCounts = {0, 0, 0, 1, 1, 1, 1};
        for (auto [index, value] : c.amounts)
            stored.amounts[std::size_t(index)] = value;
        loadDependants(d, stored);
        // Each case is checked on all three sheets that print the data.
        const std::pair<const char*, std::function<void(SheetWriter&)>> sheets[] = {
            {"complete", [&](SheetWriter& w) { drawStatement(w, d, kComplete); }},
            {"data only",
             [&](SheetWriter& w) {
                 drawStatementData(w, d, {0, 0});
             }},
            {"batch",
             [&](SheetWriter& w) {
                 drawStatement(w, d, {StatementNote::FixedRateOnly, std::nullopt, "18"});
             }},
        };
        for (const auto& [sheet, draw] : sheets) {
            SCOPED_TRACE(std::string(c.what) + ", " + sheet);
            const auto texts = textsOf(job(draw));
            auto printedAt = [&](const std::string& s, double x, double y) {
                return std::count_if(texts.begin(), texts.end(), [&](const TextLine& t) {
                    return t.text == s && t.x == x && t.y == y;
                });
            };
            for (const Place& o : origins) {
                for (const auto& [text, x] : c.counts)
                    EXPECT_EQ(printedAt(text, o.x + x, o.y + 43), 1) << text << " at " << x;
                // Only a 障害者 spouse fills 障害者の数 その他.
                if (c.amounts.front().first != 6) {
                    EXPECT_EQ(printedAt("1", o.x + 81, o.y + 43), 0);
                }
                // The spouse mark at 9,44 prints in every case, and the elderly mark at 21,44
                // prints only where elderlyMark is set.
                EXPECT_EQ(printedAt("〇", o.x + 9, o.y + 44), 1);
                EXPECT_EQ(printedAt("〇", o.x + 21, o.y + 44), c.elderlyMark ? 1 : 0);
            }
        }
    }

    // The 老人 〇 lies in its sub-column, clear of the rules around it (x 21
    // and 25, y 40 and 48, 3 dots wide) and of the caption "老人" above.
    const QRectF ink = testing_support::inkOf("〇", 9, 21, 44);
    // Half of a 3-dot thin rule, converted to millimetres.
    const double half = 3 * platform::kMillimetresPerDot / 2;
    EXPECT_GT(ink.left(), 21 + half);
    EXPECT_LT(ink.right(), 25 - half);
    EXPECT_GT(ink.top(), 40 + half);
    EXPECT_LT(ink.bottom(), 48 - half);
}

namespace
{

// The sheets that print the statement's data: the print window's complete
// and data-only prints and the batch's complete sheet.
std::vector<std::pair<const char*, std::function<void(SheetWriter&)>>>
dataSheets(const EmployeePrint& d)
{
    // The lambdas capture d by reference, so d must outlive the returned functions. Every caller
    // keeps d in scope across its loop.
    return {
        {"complete", [&d](SheetWriter& w) { drawStatement(w, d, kComplete); }},
        {"data only",
         [&d](SheetWriter& w) {
             drawStatementData(w, d, {0, 0});
         }},
        {"batch",
         [&d](SheetWriter& w) {
             drawStatement(w, d, {StatementNote::FixedRateOnly, std::nullopt, "18"});
         }},
    };
}

const Place kOrigins[] = {{0, 0}, {145, 0}, {0, 103}, {145, 103}};

// A box of a copy between its rules (copy-relative), less half a thin
// rule's width on every side: ink there touches no rule.
testing_support::FormBox clearOfRules(const char* caption, double left, double top, double right,
                                      double bottom, const Place& origin)
{
    // Shrinks the box by half a thin rule's width on each side. Ink inside the result therefore
    // clears the rules, whose centres lie on the box edges.
    const double half = 3 * platform::kMillimetresPerDot / 2;
    return {caption, origin.x + left + half, origin.y + top + half, origin.x + right - half,
            origin.y + bottom - half};
}

std::string inkText(const testing_support::PrintedText& t)
{
    // A diagnostic string of the text, its place and its ink extent, shown with failed assertions.
    return "\"" + t.text + "\" at " + std::to_string(t.x) + ", " + std::to_string(t.y) + ", ink " +
           std::to_string(t.ink.left()) + ".." + std::to_string(t.ink.right()) + " x " +
           std::to_string(t.ink.top()) + ".." + std::to_string(t.ink.bottom());
}

} // namespace

TEST(Statement, EachDependantCountStandsInItsOwnBoxOnEverySheet)
{
    // 扶養親族の数 特定, 老人, その他 and 障害者の数 特別, 他 (x 37-47, 47-61,
    // 61-70, 70-80, 80-84 between y 40 and 48), for a disabled child alone,
    // beside a plain sibling, and for the employee's own 〇 with two
    // children; the typed counts and the head count as the dependants window
    // stores them, the 合計 rows holding the employee's mark.
    struct Box {
        const char* caption;
        double left, right, x;
    };
    // Each box lists its rule-to-rule x range and the exact x where its count is expected.
    const Box boxes[] = {{"特定", 37, 47, 42},
                         {"老人", 47, 61, 55},
                         {"その他", 61, 70, 63},
                         {"特別", 70, 80, 71},
                         {"他", 80, 84, 81}};
    struct Family {
        const char* what;
        std::array<std::int32_t, 7> typed;
        std::int32_t headCount, employeeMark;
        // Each entry is the text expected per box in boxes order; an empty string means the box
        // must stay empty.
        std::array<const char*, 5> shown; // by box; "" prints nothing
    } families[] = {
        {"a disabled child", {0, 1}, 1, 0, {"", "", "1", "", "1"}},
        {"a disabled child and a plain sibling", {0, 1}, 2, 0, {"", "", "2", "", "1"}},
        {"the employee's own 〇 with two children", {}, 2, 1, {"", "", "2", "", ""}},
        {"every box", {0, 12, 3, 4, 5, 6, 7}, 99, 0, {"6", "12", "81", "7", "12"}},
    };
    for (const Family& f : families) {
        EmployeePrint d;
        yearend::DependantsRecord stored;
        stored.dependantCounts = f.typed;
        // The category count adds the employee's own mark to the typed count; for the third family
        // this is 0 + 1 = 1.
        stored.categoryCounts[1] = f.typed[1] + f.employeeMark;
        // The first amount is 270,000 per counted person, so it always agrees with the count.
        stored.amounts[yearend::kRowAmountFirst] = stored.categoryCounts[1] * 270000;
        stored.categoryCounts[yearend::kHeadCountCategory] = f.headCount;
        loadDependants(d, stored);
        for (const auto& [sheet, draw] : dataSheets(d)) {
            SCOPED_TRACE(std::string(f.what) + ", " + sheet);
            const auto printed = testing_support::printedTexts(job(draw));
            for (const Place& o : kOrigins) {
                for (std::size_t b = 0; b < std::size(boxes); ++b) {
                    const Box& box = boxes[b];
                    std::vector<testing_support::PrintedText> inBox;
                    for (const auto& t : printed)
                        if (t.y == o.y + 43 && t.x >= o.x + box.left && t.x < o.x + box.right)
                            inBox.push_back(t);
                    if (std::string(f.shown[b]).empty()) {
                        EXPECT_TRUE(inBox.empty()) << box.caption;
                        continue;
                    }
                    ASSERT_EQ(inBox.size(), 1u) << box.caption;
                    EXPECT_EQ(inBox[0].text, f.shown[b]) << box.caption;
                    EXPECT_EQ(inBox[0].x, o.x + box.x) << box.caption;
                    // Counts must print at stretch 100, never narrowed.
                    EXPECT_EQ(inBox[0].stretch, 100) << box.caption;
                    EXPECT_TRUE(testing_support::inside(
                        inBox[0].ink, clearOfRules(box.caption, box.left, 40, box.right, 48, o)))
                        << box.caption << ": " << inkText(inBox[0]);
                }
            }
        }
    }
}

TEST(Statement, EachBirthEraMarkStandsInItsOwnColumnOnEverySheet)
{
    // 明 110-114, 大 114-118, 昭 118-122, 平 122-126, the marks' row y 74-78.
    struct Era {
        const char* era;
        double left, right;
    } eras[] = {{"明治", 110, 114}, {"大正", 114, 118}, {"昭和", 118, 122}, {"平成", 122, 126}};
    for (const Era& e : eras) {
        EmployeePrint d;
        d.employee.birthEra = e.era;
        for (const auto& [sheet, draw] : dataSheets(d)) {
            SCOPED_TRACE(std::string(e.era) + ", " + sheet);
            const auto printed = testing_support::printedTexts(job(draw));
            for (const Place& o : kOrigins) {
                std::vector<testing_support::PrintedText> marks;
                for (const auto& t : printed)
                    if (t.text == "〇" && t.y == o.y + 75 && t.x >= o.x + 110 && t.x < o.x + 126)
                        marks.push_back(t);
                ASSERT_EQ(marks.size(), 1u);
                EXPECT_TRUE(testing_support::inside(
                    marks[0].ink, clearOfRules(e.era, e.left, 74, e.right, 78, o)))
                    << inkText(marks[0]);
            }
        }
    }
}

// ---- the era words of the birth date

TEST(Statement, EachBirthEraWordStandsInItsOwnColumnOnEveryCopy)
{
    // The captions over the era marks, between the rules at y 70 and 74:
    // 明 110-114, 大 114-118, 昭 118-122, 平 122-126; and the date words over
    // the day a job began or ended and over the birth date.
    struct Era {
        const char* word;
        double left, right;
    } eras[] = {{"明", 110, 114}, {"大", 114, 118}, {"昭", 118, 122}, {"平", 122, 126},
                {"年", 95, 100},  {"月", 100, 105}, {"日", 105, 110}, {"年", 126, 131},
                {"月", 131, 136}, {"日", 136, 141}};
    const EmployeePrint d = fixtureEmployee();
    const std::pair<const char*, std::function<void(SheetWriter&)>> sheets[] = {
        {"complete", [&d](SheetWriter& w) { drawStatement(w, d, kComplete); }},
        {"batch",
         [&d](SheetWriter& w) {
             drawStatement(w, d, {StatementNote::FixedRateOnly, std::nullopt, "18"});
         }},
        {"form only", [](SheetWriter& w) { drawBlankStatement(w, "18"); }},
    };
    // Hands the complete sheet and printSheet to printPdfToLookAt; nothing here asserts on it.
    testing_support::printPdfToLookAt<SheetWriter>(sheets[0].second, "源泉徴収票", printSheet);
    // The caption band is y 69–74, x 100–130; it is used only by the data-only check at the end.
    auto inCaptionRow = [](const testing_support::PrintedText& t, const Place& o) {
        return t.y >= o.y + 69 && t.y < o.y + 74 && t.x >= o.x + 100 && t.x < o.x + 130;
    };
    for (const auto& [sheet, draw] : sheets) {
        SCOPED_TRACE(sheet);
        const auto printed = testing_support::printedTexts(job(draw));
        for (const Place& o : kOrigins) {
            for (const Era& e : eras) {
                std::vector<testing_support::PrintedText> words;
                // Up to 2 mm left of its column, so that a word that
                // overhangs its right rule is still found and fails.
                for (const auto& t : printed)
                    if (t.text == e.word && t.y >= o.y + 69 && t.y < o.y + 74 &&
                        t.x >= o.x + e.left - 2 && t.x < o.x + e.right)
                        words.push_back(t);
                // Exactly one matching word per column and copy, including words that start up to
                // 2 mm left of their column.
                ASSERT_EQ(words.size(), 1u) << e.word << " of the copy at " << o.x << ", " << o.y;
                EXPECT_TRUE(testing_support::inside(
                    words[0].ink, clearOfRules(e.word, e.left, 70, e.right, 74, o)))
                    << inkText(words[0]);
            }
        }
    }
    // The data alone prints over a printed form: none of its captions.
    const auto dataOnly = testing_support::printedTexts(job([&d](SheetWriter& w) {
        drawStatementData(w, d, {0, 0});
    }));
    // On the data-only print, nothing but a 〇 may stand in the caption band of any copy.
    for (const Place& o : kOrigins)
        for (const auto& t : dataOnly)
            EXPECT_FALSE(inCaptionRow(t, o) && t.text != "〇") << inkText(t);
}
