// Every sheet with an employee whose texts are as long as the windows take
// them and whose amounts have eight digits: each data text stays on blank
// paper of its form (no rule, no caption, no other text under its ink) and
// on the part of the page that a printer with 5 mm margins prints, which
// takes every sheet.

#include "platform/printablearea.h"
#include "platform/printers.h"
#include "printing/forms.h"
#include "printing/formsheets.h"
#include "printing/statement.h"
#include "records/amounts.h"
#include "tests/printing/longestemployee.h"
#include "tests/printing/recorded.h"
#include "tests/printing/sheetboxes.h"
#include "tests/support/tempdrive.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace printing;
using namespace testing_support;

namespace
{

struct Job {
    std::vector<std::string> lines;
    std::vector<std::string> events;
};

Job print(const char* sheet, const std::function<void(SheetWriter&)>& draw)
{
    printPdfToLookAt<SheetWriter>(draw, sheet, printSheet);
    TempDrive drive;
    Recorded r;
    EXPECT_TRUE(printSheet(r.printer, sheet, {sheet}, draw)) << sheet;
    return {r.take(), drive.host().takeEvents()};
}

bool isMark(const std::string& t)
{
    return t == "〇" || t == "＝＝＝＝" || t == "内";
}

// The texts of `job` that `form` does not print: its data.
std::vector<PrintedText> dataTexts(const std::vector<std::string>& job,
                                   const std::vector<std::string>& form)
{
    std::map<std::string, int> formTexts;
    for (const PrintedText& t : printedTexts(form))
        ++formTexts[t.text + "@" + std::to_string(t.x) + "," + std::to_string(t.y)];
    std::vector<PrintedText> out;
    for (const PrintedText& t : printedTexts(job)) {
        auto it = formTexts.find(t.text + "@" + std::to_string(t.x) + "," + std::to_string(t.y));
        if (it != formTexts.end() && it->second > 0)
            --it->second;
        else if (!isMark(t.text))
            out.push_back(t);
    }
    return out;
}

std::string where(const PrintedText& t)
{
    return "\"" + t.text + "\" at " + std::to_string(t.x) + ", " + std::to_string(t.y) + " (" +
           std::to_string(t.points) + " pt, " + std::to_string(t.stretch) + " %) ink " +
           std::to_string(t.ink.left()) + ".." + std::to_string(t.ink.right()) + " x " +
           std::to_string(t.ink.top()) + ".." + std::to_string(t.ink.bottom());
}

// Two inks that share more than a hair.
bool overlap(const QRectF& a, const QRectF& b)
{
    const QRectF i = a.intersected(b);
    return i.width() > 0.05 && i.height() > 0.05;
}

void expectOnPrintablePaper(const std::vector<PrintedText>& data)
{
    for (const PrintedText& t : data) {
        EXPECT_GE(t.ink.left(), 0) << where(t);
        EXPECT_GE(t.ink.top(), 0) << where(t);
        // A4 landscape less a printer's margins of 5 mm on every side.
        EXPECT_LE(t.ink.right(), 287) << where(t);
        EXPECT_LE(t.ink.bottom(), 200) << where(t);
    }
}

void expectApart(const std::vector<PrintedText>& data, const std::vector<PrintedText>& others)
{
    for (std::size_t i = 0; i < data.size(); ++i) {
        for (std::size_t j = i + 1; j < data.size(); ++j)
            EXPECT_FALSE(overlap(data[i].ink, data[j].ink))
                << where(data[i]) << " over " << where(data[j]);
        for (const PrintedText& o : others)
            EXPECT_FALSE(overlap(data[i].ink, o.ink))
                << where(data[i]) << " over the form's " << where(o);
    }
}

// The statement's ruled lines as the rectangles their width covers.
std::vector<QRectF> ruleAreas(const std::vector<std::string>& lines)
{
    std::vector<QRectF> out;
    for (const RuleLine& r : rulesOf(lines)) {
        const double half = r.dots * platform::kMillimetresPerDot / 2;
        out.push_back(QRectF(QPointF(r.x1 - half, r.y1 - half), QPointF(r.x2 + half, r.y2 + half)));
    }
    return out;
}

void expectOffTheRules(const std::vector<PrintedText>& data, const std::vector<QRectF>& rules)
{
    // Less than a hundredth of a millimetre is less than any printer's dot.
    const auto crosses = [](const QRectF& ink, const QRectF& rule) {
        const QRectF i = ink.intersected(rule);
        return i.width() > 0.01 && i.height() > 0.01;
    };
    for (const PrintedText& t : data)
        for (const QRectF& r : rules)
            EXPECT_FALSE(crosses(t.ink, r)) << where(t) << " crosses the rule " << r.left() << ","
                                            << r.top() << " " << r.right() << "," << r.bottom();
}

// The paper form drawn at 10 dots per mm; each data text's ink must lie on
// white paper (a shaded caption cell is light grey, a rule or a caption dark).
constexpr double kDotsPerMm = 10;

QImage formImage(const char* picture, double width, double height)
{
    QImage image(int(297 * kDotsPerMm), int(210 * kDotsPerMm), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::PagePrinter::Item item{platform::PagePrinter::Item::Picture,
                                     "",
                                     0,
                                     100,
                                     1,
                                     0,
                                     0,
                                     float(width),
                                     float(height),
                                     picture};
    platform::paintPage(painter, kDotsPerMm * 25.4, {item});
    painter.end();
    return image;
}

void expectOnBlankPaper(const std::vector<PrintedText>& data, const QImage& form)
{
    for (const PrintedText& t : data) {
        const QRectF ink = t.ink.adjusted(0.02, 0.02, -0.02, -0.02);
        int dark = 0;
        for (int y = int(ink.top() * kDotsPerMm); y <= int(ink.bottom() * kDotsPerMm); ++y)
            for (int x = int(ink.left() * kDotsPerMm); x <= int(ink.right() * kDotsPerMm); ++x)
                if (form.valid(x, y) && qGray(form.pixel(x, y)) < 160)
                    ++dark;
        EXPECT_EQ(dark, 0) << where(t) << " lies over the form's lines or captions";
    }
}

int countOf(const std::vector<PrintedText>& texts, const std::string& s)
{
    return int(std::count_if(texts.begin(), texts.end(),
                             [&](const PrintedText& t) { return t.text == s; }));
}

// A printer with margins, named as a queue is, that lays out each job and
// refuses what its printable area cannot hold, as the system printers do.
class PrinterWithMargins : public platform::PagePrinter
{
  public:
    PrinterWithMargins(std::string name, platform::PrintableMargins margins)
        : name_(std::move(name)), margins_(margins)
    {
    }
    // The page of the last job delivered.
    std::vector<Item> page;

  protected:
    void deliver(const std::vector<Item>& items) override
    {
        if (auto misfit = platform::printableAreaFailure(items, margins_, name_))
            throw *misfit;
        page = items;
    }

  private:
    std::string name_;
    platform::PrintableMargins margins_;
};

struct Sheet {
    const char* name;
    std::function<void(SheetWriter&)> draw;
};

class LongTexts : public ::testing::Test
{
  protected:
    void SetUp() override { registerPrintingForms(); }
    const EmployeePrint d = longestEmployee();
    // Every sheet the print window prints.
    std::vector<Sheet> sheets() const
    {
        return {
            {kStatementSheet,
             [&](SheetWriter& w) {
                 drawStatement(w, d, {StatementNote::WithPension, StatementShift{}, "18"});
             }},
            {kStatementDataSheet,
             [&](SheetWriter& w) { drawStatementData(w, d, StatementShift{}); }},
            {kBlankStatementSheet, [](SheetWriter& w) { drawBlankStatement(w, "18"); }},
            {kLedgerSheet.name, [&](SheetWriter& w) { drawLedgerSheet(w, d); }},
            {kDependantsSheet.name, [&](SheetWriter& w) { drawDependantsDeclaration(w, d); }},
            {kInsuranceSheet.name, [&](SheetWriter& w) { drawInsuranceDeclaration(w, d); }},
        };
    }
};

} // namespace

TEST_F(LongTexts, TheStatementKeepsEveryTextInItsBox)
{
    const Job blank =
        print(kBlankStatementSheet, [](SheetWriter& w) { drawBlankStatement(w, "18"); });
    const auto form = printedTexts(blank.lines);
    const auto rules = ruleAreas(blank.lines);
    struct Case {
        const char* sheet;
        std::function<void(SheetWriter&)> draw;
    };
    const Case cases[] = {
        {kStatementSheet,
         [&](SheetWriter& w) {
             drawStatement(w, d, {StatementNote::WithPension, StatementShift{}, "18"});
         }},
        {"全員の印刷の源泉徴収票",
         [&](SheetWriter& w) {
             drawStatement(w, d, {StatementNote::FixedRateOnly, std::nullopt, "18"});
         }},
        // The data alone lands on paper that carries the same form.
        {kStatementDataSheet, [&](SheetWriter& w) { drawStatementData(w, d, StatementShift{}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        const Job job = print(c.sheet, c.draw);
        const auto data = dataTexts(job.lines, blank.lines);
        expectOnPrintablePaper(data);
        expectApart(data, form);
        expectOffTheRules(data, rules);
        // The year's pay, eight digits, prints whole in every copy.
        EXPECT_EQ(countOf(data, records::formatAmount(d.yearEnd.y[3])), 4);
        // Only the dependants' names, four to a line of 摘要, are too long
        // for any print.
        ASSERT_EQ(job.events.size(), 1u);
        EXPECT_NE(job.events[0].find("扶養親族1の氏名"), std::string::npos) << job.events[0];
        EXPECT_EQ(job.events[0].find("住所"), std::string::npos) << job.events[0];
    }
}

TEST_F(LongTexts, TheSheetsOverPaperFormsKeepEveryTextInItsBox)
{
    struct Case {
        FormSheet sheet;
        const char* picture;
        double width, height;
        std::vector<std::string> cut; // items too long for any print
    };
    const Case cases[] = {
        {kLedgerSheet, "LedgerTemplate", 296, 209, {}},
        {kDependantsSheet, "DependantsDeclarationTemplate", 296, 209, {}},
        {kInsuranceSheet, "InsuranceDeclarationTemplate", 291, 208, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet.name);
        const Job job = print(c.sheet.name, [&](SheetWriter& w) { c.sheet.draw(w, d); });
        const auto data = dataTexts(job.lines, {});
        expectOnPrintablePaper(data);
        expectApart(data, {});
        expectOnBlankPaper(data, formImage(c.picture, c.width, c.height));
        // Nothing cut: every amount, the year's eight-digit pay among them,
        // prints whole.
        EXPECT_EQ(job.events, std::vector<std::string>{}) << c.sheet.name;
    }
}

TEST_F(LongTexts, TheShiftMovesEachTextWithItsBox)
{
    // The operator's shift moves the data onto paper whose boxes stand
    // elsewhere: each text is fitted to its box moved alike, so it prints
    // exactly as unshifted, only moved.
    const auto shifted = [&](int right, int down) {
        return printedTexts(print(kStatementDataSheet, [&](SheetWriter& w) {
                                drawStatementData(w, d, StatementShift{right, down});
                            }).lines);
    };
    const auto still = shifted(0, 0);
    const auto moved = shifted(3, -2);
    ASSERT_EQ(moved.size(), still.size());
    std::size_t notes = 0;
    for (std::size_t i = 0; i < still.size(); ++i) {
        EXPECT_EQ(moved[i].text, still[i].text);
        EXPECT_EQ(moved[i].points, still[i].points) << where(still[i]);
        EXPECT_EQ(moved[i].stretch, still[i].stretch) << where(still[i]);
        // The notes of 摘要 never take the shift.
        const bool note = moved[i].x == still[i].x && moved[i].y == still[i].y;
        notes += note;
        if (!note) {
            EXPECT_NEAR(moved[i].x - still[i].x, 3, 0.006) << where(still[i]);
            EXPECT_NEAR(moved[i].y - still[i].y, -2, 0.006) << where(still[i]);
        }
    }
    EXPECT_EQ(notes, 4u);
}

TEST_F(LongTexts, EverySheetFitsAPrinterWithMarginsOfFiveMillimetres)
{
    // What such a printer cuts off, by edge: the most any item loses and how
    // many lose anything. Only the statement's form reaches past, by less
    // than half a millimetre: the top rules of the upper copies' header
    // boxes and the bottom rules of the lower copies' 整理欄 row by half
    // their width.
    struct Cut {
        double mm = 0;
        int items = 0;
    };
    struct Case {
        const char* sheet;
        Cut left, top, right, bottom;
    };
    const Cut none;
    const Cut statementTop{0.254, 10}, statementBottom{0.254, 10};
    const Case cases[] = {
        {kStatementSheet, none, statementTop, none, statementBottom},
        {kStatementDataSheet, none, none, none, none},
        {kBlankStatementSheet, none, statementTop, none, statementBottom},
        {kLedgerSheet.name, none, none, none, none},
        {kDependantsSheet.name, none, none, none, none},
        {kInsuranceSheet.name, none, none, none, none},
    };
    const auto all = sheets();
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Case& c = cases[i];
        ASSERT_STREQ(all[i].name, c.sheet);
        SCOPED_TRACE(c.sheet);
        TempDrive drive;
        PrinterWithMargins printer("事務所", {5, 5, 5, 5});
        ASSERT_TRUE(printSheet(printer, c.sheet, {c.sheet}, all[i].draw));
        Cut cut[4];
        for (const auto& item : printer.page) {
            const auto ink = platform::inkOf(item);
            ASSERT_TRUE(ink || item.kind == platform::PagePrinter::Item::Text);
            if (!ink)
                continue;
            const double beyond[4] = {-ink->left, -ink->top, ink->right - 287, ink->bottom - 200};
            for (int edge = 0; edge < 4; ++edge) {
                if (beyond[edge] > 0) {
                    EXPECT_FALSE(item.data) << item.text;
                    cut[edge].mm = std::max(cut[edge].mm, beyond[edge]);
                    ++cut[edge].items;
                }
            }
        }
        const Cut* expected[4] = {&c.left, &c.top, &c.right, &c.bottom};
        for (int edge = 0; edge < 4; ++edge) {
            EXPECT_NEAR(cut[edge].mm, expected[edge]->mm, 0.001) << "edge " << edge;
            EXPECT_EQ(cut[edge].items, expected[edge]->items) << "edge " << edge;
        }
    }
}

TEST_F(LongTexts, APrinterWhoseMarginsCutTheDataIsNotSentTheSheet)
{
    // A printer that keeps 12.45 mm white on the right, and only there: the
    // statement reaches x 286, the forms' drawing no further than x 283.
    // Then a printer without margins, as the PDF printer, and the
    // operator's shift of the data.
    struct Case {
        const char* sheet;
        std::function<void(SheetWriter&)> draw;
        platform::PrintableMargins margins;
        bool sent;
    };
    const platform::PrintableMargins inkjet{0, 0, 12.45, 0};
    std::vector<Case> cases;
    for (const Sheet& s : sheets()) {
        const bool statement = std::string(s.name).rfind(kStatementSheet, 0) == 0;
        cases.push_back({s.name, s.draw, inkjet, !statement});
    }
    const auto shifted = [&](int right, int down) {
        return [=, this](SheetWriter& w) { drawStatementData(w, d, StatementShift{right, down}); };
    };
    cases.push_back({"右へ", shifted(3, -2), {}, true});
    cases.push_back({"右へ", shifted(12, 0), {}, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        TempDrive drive;
        PrinterWithMargins printer("事務所", c.margins);
        EXPECT_EQ(printSheet(printer, "源泉徴収票の印刷", {c.sheet}, c.draw), c.sent);
        const auto events = drive.host().takeEvents();
        const std::string refused = "box title=源泉徴収票の印刷 text=印刷できませんでした。\\n"
                                    "用紙がプリンタ「事務所」の印刷できる範囲に収まりません。 "
                                    "buttons=OK icon=exclamation reply=OK";
        EXPECT_EQ(std::count(events.begin(), events.end(), refused), c.sent ? 0 : 1);
    }
}

TEST_F(LongTexts, EveryMarkIsDataThatAPrinterMustPrintWhole)
{
    // Every 〇, the struck-out word and the mutual aid's 内 reach the printer
    // as data, on every sheet that prints them.
    EmployeePrint marked = d;
    for (int slot : {1, 8, 9, 10, 11, 13, 17, 18})
        marked.employee.status[std::size_t(slot)] = registry::kStatusLiteral[slot];
    yearend::DependantsRecord elderlySpouse = longestDeclaration();
    elderlySpouse.amounts[9] = 100000; // the spouse's 老人 〇
    // His registered 特別障害者, which the declaration counts: its 〇 prints.
    elderlySpouse.amounts[3] = 400000;
    marked.dependants = dependantsPrintValues(elderlySpouse, ownConditionsOf(marked.employee));
    struct Case {
        Sheet sheet;
        int marks;
    };
    // Per copy: 有, 老人, seven of the status row, 就職, 退職, the era, 内.
    const int perStatement = 4 * 13;
    const Case cases[] = {
        {{kStatementSheet,
          [&](SheetWriter& w) {
              drawStatement(w, marked, {StatementNote::WithPension, StatementShift{}, "18"});
          }},
         perStatement},
        {{kStatementDataSheet,
          [&](SheetWriter& w) { drawStatementData(w, marked, StatementShift{}); }},
         perStatement},
        // The refund strikes out 不足額.
        {{kLedgerSheet.name, [&](SheetWriter& w) { drawLedgerSheet(w, marked); }}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet.name);
        TempDrive drive;
        PrinterWithMargins printer("事務所", {});
        ASSERT_TRUE(printSheet(printer, c.sheet.name, {c.sheet.name}, c.sheet.draw));
        int marks = 0;
        for (const auto& item : printer.page) {
            if (item.kind == platform::PagePrinter::Item::Text && isMark(item.text)) {
                ++marks;
                EXPECT_TRUE(item.data) << item.text << " at " << item.x1 << ", " << item.y1;
            }
        }
        EXPECT_EQ(marks, c.marks);
    }

    // The operator's shift to the left puts the spouse's 〇 (x 9) nearer the
    // edge than any other data: 9 mm keeps it on the paper; 10 mm takes a
    // part of it, less than a millimetre, beyond, and the sheet is refused,
    // not sent without it.
    for (int left : {9, 10}) {
        SCOPED_TRACE(left);
        TempDrive drive;
        PrinterWithMargins inkjet("事務所", {0, 0, 12.45, 0});
        EXPECT_EQ(printSheet(inkjet, kStatementDataSheet, {kStatementDataSheet},
                             [&](SheetWriter& w) {
                                 drawStatementData(w, d, StatementShift{-left, 0});
                             }),
                  left == 9);
    }
}
