// Every text of every sheet on paper, the form's own words and the data at
// their longest, each mark printed: its glyphs keep two printer dots of
// white from every rule of the form (kInkClearanceMm) and lie on no other
// text. A word in a form drawn by our code (the ledger and the two
// declarations) counts as a text of its sheet.
//
// RAKUMORE_PICTURE_DIR=folder also prints each sheet there as a PDF file.

#include "printing/forms.h"
#include "printing/formsheets.h"
#include "printing/statement.h"
#include "tests/printing/inkclearance.h"
#include "tests/printing/longestemployee.h"
#include "tests/printing/recorded.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace printing;
using namespace testing_support;

namespace
{

std::vector<std::string> job(const char* sheet, const std::function<void(SheetWriter&)>& draw)
{
    printPdfToLookAt<SheetWriter>(draw, sheet, printSheet);
    Recorded r;
    EXPECT_TRUE(printSheet(r.printer, sheet, {sheet}, draw)) << sheet;
    return r.take();
}

std::vector<TextInk> glyphsOf(const std::vector<std::string>& lines)
{
    std::vector<TextInk> out;
    for (const PrintedText& t : printedTexts(lines))
        for (TextInk& g : glyphInks(t))
            out.push_back(std::move(g));
    return out;
}

// At most this many failures are spelled out, the rest counted.
constexpr std::size_t kShown = 40;

void expectNone(const std::vector<std::string>& failures, const char* what)
{
    std::string shown;
    for (std::size_t i = 0; i < failures.size() && i < kShown; ++i)
        shown += "\n  " + failures[i];
    EXPECT_TRUE(failures.empty()) << failures.size() << " " << what << ":" << shown;
}

// A mark that is meant to lie on a word of the form: the 〇 that rings 有
// or 無 of the spouse's cell, the rule of ＝ that strikes out 超過額 or 不足額.
bool marksTheWord(const TextInk& mark, const TextInk& word)
{
    return (mark.word == "〇" && word.word == "有無  有無") ||
           (mark.word == "＝＝＝＝" && (word.word == "超過額" || word.word == "不足額"));
}

// Every two glyphs of different texts whose ink meets.
std::vector<std::string> overlaps(const std::vector<TextInk>& texts)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const TextInk& a = texts[i];
            const TextInk& b = texts[j];
            if (a.whole == b.whole || !a.box.intersects(b.box) || marksTheWord(a, b) ||
                marksTheWord(b, a) || !a.outline.intersects(b.outline))
                continue;
            out.push_back(a.text + " of " + a.whole + ", ink " + boxText(a.box) + ", over " +
                          b.text + " of " + b.whole + ", ink " + boxText(b.box));
        }
    return out;
}

// The one check of a sheet: its texts against its rules, and apart.
void expectInkInItsCells(const std::vector<TextInk>& texts, const std::vector<RuleInk>& rules)
{
    ASSERT_FALSE(texts.empty());
    ASSERT_FALSE(rules.empty());
    expectNone(inkTooNear(texts, rules), "glyphs come nearer a rule than two printer dots");
    expectNone(overlaps(texts), "glyphs lie on another text");
}

// The digits of a date: a "1" or a "3" keeps a rule at its left at a
// distance by its own bearing, where a "4" starts at its box's edge; a "2"
// ends at the right edge of its box.
struct Dates {
    const char* changeMonth;
    const char* changeDay;
    int birthYear, birthMonth, birthDay;
};

// The longest employee with every mark of the statement that can stand
// beside the others: every status, joined and left, the spouse's 老人.
EmployeePrint markedEmployee(const Dates& dates)
{
    EmployeePrint d = longestEmployee();
    for (int slot = 1; slot <= registry::kStatusSlots; ++slot)
        if (*registry::kStatusLiteral[slot])
            d.employee.status[std::size_t(slot)] = registry::kStatusLiteral[slot];
    d.employee.status[registry::kChangeMonthSlot] = dates.changeMonth;
    d.employee.status[registry::kChangeDaySlot] = dates.changeDay;
    d.employee.birthYear = dates.birthYear;
    d.employee.birthMonth = dates.birthMonth;
    d.employee.birthDay = dates.birthDay;
    yearend::DependantsRecord elderlySpouse = longestDeclaration();
    elderlySpouse.amounts[9] = 100000; // the spouse's 老人 〇
    d.dependants = dependantsPrintValues(elderlySpouse, ownConditionsOf(d.employee));
    return d;
}

// The longest employee whose texts of the insurance policies each start
// with 東, whose stroke reaches the left edge of its box, and whose
// dependants' amounts start with a 4, which does too.
EmployeePrint leftEdgeEmployee()
{
    EmployeePrint d = longestEmployee();
    const auto startWithEast = [](std::string& text) {
        if (text.size() >= 3)
            text = "東" + text.substr(3);
    };
    for (std::string& t : d.insurance.lifeTexts)
        startWithEast(t);
    for (std::string& t : d.insurance.pensionTexts)
        startWithEast(t);
    for (std::string& t : d.insurance.nonLifeTexts)
        startWithEast(t);
    yearend::DependantsRecord declaration = longestDeclaration();
    using G = DependantsPrintValues;
    for (int r = 2; r <= G::kGridRows; ++r)
        declaration.grid[std::size_t(G::cell(r, G::AnnualIncome))] = "44,444,444";
    declaration.spouseIncome = 44444444;
    d.dependants = dependantsPrintValues(declaration, ownConditionsOf(d.employee));
    return d;
}

} // namespace

class Ink : public ::testing::Test
{
  protected:
    void SetUp() override { registerPrintingForms(); }
};

TEST_F(Ink, TheMeasureTellsATouchFromAGap)
{
    // Rules set by the ink of "日" as the printers draw it: through the
    // glyph, at one dot and at three from its right edge; and rules that end
    // above it, whose square caps reach half their width further.
    PrintedText t{"日", 8, 10, 10, 100, {}};
    const std::vector<TextInk> glyph = glyphInks(t);
    ASSERT_EQ(glyph.size(), 1u);
    const QRectF ink = glyph[0].box;
    const double half = 3 * platform::kMillimetresPerDot / 2, dot = platform::kMillimetresPerDot;
    const auto rule = [](double x1, double y1, double x2, double y2) {
        return recordedRules(
            {"line " + mmText(x1) + " " + mmText(y1) + " " + mmText(x2) + " " + mmText(y2) + " 3"});
    };
    const auto standing = [&](double x) { return rule(x, 5, x, 20); };
    const auto endingAt = [&](double y) { return rule(ink.center().x(), 0, ink.center().x(), y); };
    EXPECT_EQ(inkTooNear(glyph, standing(ink.center().x())).size(), 1u);
    EXPECT_EQ(inkTooNear(glyph, standing(ink.right() + half + dot)).size(), 1u);
    EXPECT_TRUE(inkTooNear(glyph, standing(ink.right() + half + 3 * dot)).empty());
    EXPECT_EQ(inkTooNear(glyph, endingAt(ink.top() - half)).size(), 1u);
    EXPECT_TRUE(inkTooNear(glyph, endingAt(ink.top() - half - 3 * dot)).empty());
}

TEST_F(Ink, TheMeasuredInkIsWhatThePrintersDraw)
{
    // A text narrowed and one not, and a thin rule, drawn as every printer
    // draws a page, at 2400 dpi: where the dots are inked is where the
    // measure puts the ink, to within a dot and the edge's shading.
    constexpr double kDpi = 2400, kDotsPerMm = kDpi / 25.4;
    const std::vector<std::string> lines = {"font MS 明朝 8", "text 2.00 2.00 (役職名)",
                                            "stretch 90", "text 2.00 6.00 支 　払",
                                            "line 2.00 11.00 20.00 11.00 3"};
    std::vector<QRectF> measured;
    for (const PrintedText& t : printedTexts(lines)) {
        QRectF ink;
        for (const TextInk& g : glyphInks(t))
            ink = ink.united(g.box);
        measured.push_back(ink);
    }
    measured.push_back(recordedRules(lines)[0].box);
    const auto item = [](platform::PagePrinter::Item::Kind kind, const std::string& text, float y,
                         int stretch) {
        return platform::PagePrinter::Item{kind, "MS 明朝", 8, stretch, 3, 2, y, 20, y, text};
    };
    const std::vector<platform::PagePrinter::Item> items = {
        item(platform::PagePrinter::Item::Text, "(役職名)", 2, 100),
        item(platform::PagePrinter::Item::Text, "支 　払", 6, 90),
        item(platform::PagePrinter::Item::Line, "", 11, 100)};
    ASSERT_EQ(measured.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        QImage image(int(24 * kDotsPerMm), int(14 * kDotsPerMm), QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::paintPage(painter, kDpi, {items[i]});
        painter.end();
        QRect inked;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    inked = inked.united(QRect(x, y, 1, 1));
        ASSERT_FALSE(inked.isEmpty()) << i;
        const QRectF drawn(inked.left() / kDotsPerMm, inked.top() / kDotsPerMm,
                           inked.width() / kDotsPerMm, inked.height() / kDotsPerMm);
        const double dot = 1.5 / kDotsPerMm;
        EXPECT_NEAR(drawn.left(), measured[i].left(), dot) << i;
        EXPECT_NEAR(drawn.right(), measured[i].right(), dot) << i;
        EXPECT_NEAR(drawn.top(), measured[i].top(), dot) << i;
        EXPECT_NEAR(drawn.bottom(), measured[i].bottom(), dot) << i;
    }
}

TEST_F(Ink, EveryTextOfTheStatementStaysInItsCell)
{
    // Each era in turn (one 〇 each), the spouse's cell marked both ways;
    // the data alone lands on the same form printed before.
    const std::vector<std::string> blank =
        job(kBlankStatementSheet, [](SheetWriter& w) { drawBlankStatement(w, "18"); });
    const std::vector<RuleInk> rules = recordedRules(blank);
    const std::vector<TextInk> form = glyphsOf(blank);
    {
        SCOPED_TRACE(kBlankStatementSheet);
        expectInkInItsCells(form, rules);
    }
    const char* eras[] = {"明治", "大正", "昭和", "平成"};
    const Dates dates[] = {{"12", "31", 63, 12, 31},
                           {"4", "4", 4, 4, 4},
                           {"4", "24", 44, 4, 12},
                           {"11", "14", 47, 11, 24}};
    for (int i = 0; i < 4; ++i) {
        EmployeePrint d = markedEmployee(dates[i]);
        d.employee.birthEra = eras[i];
        d.spouseFlag = i % 2;
        SCOPED_TRACE(std::string(eras[i]) + (d.spouseFlag ? ", a spouse" : ", no spouse") +
                     ", changed " + dates[i].changeMonth + "/" + dates[i].changeDay + ", born " +
                     std::to_string(dates[i].birthYear) + "." +
                     std::to_string(dates[i].birthMonth) + "." + std::to_string(dates[i].birthDay));
        {
            SCOPED_TRACE(kStatementSheet);
            expectInkInItsCells(
                glyphsOf(job(
                    kStatementSheet,
                    [&](SheetWriter& w) {
                        drawStatement(w, d, {StatementNote::WithPension, StatementShift{}, "18"});
                    })),
                rules);
        }
        {
            SCOPED_TRACE("全員の印刷");
            expectInkInItsCells(
                glyphsOf(
                    job(kStatementSheet,
                        [&](SheetWriter& w) {
                            drawStatement(w, d, {StatementNote::FixedRateOnly, std::nullopt, "18"});
                        })),
                rules);
        }
        {
            SCOPED_TRACE(kStatementDataSheet);
            std::vector<TextInk> onForm = glyphsOf(job(kStatementDataSheet, [&](SheetWriter& w) {
                drawStatementData(w, d, {0, 0});
            }));
            onForm.insert(onForm.end(), form.begin(), form.end());
            expectInkInItsCells(onForm, rules);
        }
    }
}

TEST_F(Ink, EveryTextOfASheetOverAPaperFormStaysInItsCell)
{
    // The paper form's own words are texts of the sheet; a ledger with
    // nothing left to settle strikes out both words of ㉔.
    EmployeePrint settled = longestEmployee();
    settled.yearEnd.y[24] = 0;
    const EmployeePrint d = longestEmployee();
    const EmployeePrint leftEdge = leftEdgeEmployee();
    struct Case {
        FormSheet sheet;
        const EmployeePrint& employee;
    };
    const Case cases[] = {
        {kLedgerSheet, d},     {kLedgerSheet, settled},
        {kDependantsSheet, d}, {kDependantsSheet, leftEdge},
        {kInsuranceSheet, d},  {kInsuranceSheet, leftEdge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet.name);
        const std::vector<std::string> lines =
            job(c.sheet.name, [&](SheetWriter& w) { c.sheet.draw(w, c.employee); });
        const FormInk paper = recordedFormInk(lines);
        std::vector<TextInk> texts = glyphsOf(lines);
        texts.insert(texts.end(), paper.captions.begin(), paper.captions.end());
        expectInkInItsCells(texts, paper.rules);
    }
}
