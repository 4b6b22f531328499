// Which pages a printer's printable area holds: a data text must lie
// wholly inside it, a form item may reach up to 1 mm beyond an edge.

#include "platform/formpictures.h"
#include "platform/printablearea.h"
#include "printing/forms.h"
#include "printing/pictures/formpictures.h"
#include "printing/sheetwriter.h"
#include "tests/support/tempdrive.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
using Item = PagePrinter::Item;

namespace
{

Item text(const std::string& s, float points, float x, float y, bool data, int stretch = 100)
{
    return {Item::Text, "MS 明朝", points, stretch, 1, x, y, 0, 0, s, data};
}

Item rule(float x1, float y1, float x2, float y2, int dots)
{
    return {Item::Line, "MS 明朝", 9, 100, dots, x1, y1, x2, y2, {}};
}

Item picture(const std::string& name, float x, float y, float width, float height)
{
    return {Item::Picture, "MS 明朝", 9, 100, 1, x, y, width, height, name};
}

void expectBox(const std::optional<InkBox>& ink, double left, double top, double right,
               double bottom, double tolerance = 1e-4)
{
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->left, left, tolerance);
    EXPECT_NEAR(ink->top, top, tolerance);
    EXPECT_NEAR(ink->right, right, tolerance);
    EXPECT_NEAR(ink->bottom, bottom, tolerance);
}

// The ink spans the dots that the drawing inked on `image`, `dots` to the
// millimetre, to a dot and a half (an edge's dot is inked however little
// of it the ink covers).
void expectInkedAsDrawn(const std::optional<InkBox>& ink, const QImage& image, double dots)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] < 255) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "nothing drawn";
    expectBox(ink, left / dots, top / dots, (right + 1) / dots, (bottom + 1) / dots, 1.5 / dots);
}

enum Edge { Left, Top, Right, Bottom };

// The item moved across the page so that its ink reaches `beyond` mm past
// one edge of the printable area (a negative distance stays inside).
Item reaching(Item item, Edge edge, double beyond, const PrintableMargins& m)
{
    const InkBox ink = *inkOf(item);
    const double width = 297 - m.left - m.right, height = 210 - m.top - m.bottom;
    const double dx = edge == Left    ? -beyond - ink.left
                      : edge == Right ? width + beyond - ink.right
                                      : 0;
    const double dy = edge == Top      ? -beyond - ink.top
                      : edge == Bottom ? height + beyond - ink.bottom
                                       : 0;
    item.x1 += float(dx), item.y1 += float(dy);
    if (item.kind == Item::Line)
        item.x2 += float(dx), item.y2 += float(dy);
    return item;
}

} // namespace

TEST(PrintableArea, InkOfTextsRulesAndPictures)
{
    // A text's ink is where the printers' drawing of it puts ink: each text
    // laid on a page of 40 dots a millimetre, its inked dots span its ink to
    // a dot. Glyphs reach below the baseline, a narrowed text is squeezed
    // from its start, blanks carry none.
    constexpr double kDots = 40;
    struct TextCase {
        const char* text;
        float points;
        int stretch;
    };
    for (const TextCase& c : {TextCase{"長谷川部左衛門", 11, 100}, TextCase{" 1,234,567", 9, 100},
                              TextCase{"-12,345 ", 8, 62}, TextCase{"（摘要）ｇｙ", 14, 50}}) {
        SCOPED_TRACE(c.text);
        const Item item = text(c.text, c.points, 10, 10, true, c.stretch);
        QImage image(int(80 * kDots), int(30 * kDots), QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter p(&image);
        paintPage(p, kDots * 25.4, {item});
        p.end();
        expectInkedAsDrawn(inkOf(item), image, kDots);
    }
    EXPECT_FALSE(inkOf(text("　 ", 9, 40, 60, true)));

    // A rule of 6 dots is 0.508 mm wide and its square caps reach half that
    // past its ends.
    expectBox(inkOf(rule(10, 20, 50, 20, 6)), 9.746, 19.746, 50.254, 20.254);
    expectBox(inkOf(rule(30, 80, 30, 5, 3)), 29.873, 4.873, 30.127, 80.127);

    // A picture's ink is what its painter draws, scaled into the rectangle
    // it is painted into, not the rectangle: here a frame 1 mm wide.
    registerFormPicture("area-test-form", 100, 50, [](QPainter& p) {
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawRect(QRectF(10, 5, 80, 40));
    });
    expectBox(inkOf(picture("area-test-form", -19, -9, 200, 100)), 0, 0, 162, 82);
    // A picture registered anew under the same name is measured anew.
    registerFormPicture("area-test-form", 100, 50,
                        [](QPainter& p) { p.fillRect(QRectF(20, 10, 10, 5), Qt::gray); });
    expectBox(inkOf(picture("area-test-form", 0, 0, 100, 50)), 20, 10, 30, 15);
    registerFormPicture("area-test-form", 100, 50, [](QPainter&) {});
    EXPECT_FALSE(inkOf(picture("area-test-form", 0, 0, 100, 50)));
    EXPECT_THROW(inkOf(picture("no-such-form", 0, 0, 1, 1)), PrintError);
}

TEST(PrintableArea, FormPicturesInkWhereTheyDraw)
{
    // Each form drawn at 20 dots a millimetre: its inked dots span the ink
    // the measure finds, to a dot.
    printing::registerPrintingForms();
    constexpr double kDots = 20;
    struct Form {
        const char* name;
        void (*paint)(QPainter&);
        double width, height;
    };
    for (const Form& f :
         {Form{"LedgerTemplate", printing::paintLedgerForm, 296, 209},
          Form{"DependantsDeclarationTemplate", printing::paintDependantsForm, 296, 209},
          Form{"InsuranceDeclarationTemplate", printing::paintInsuranceForm, 291, 208}}) {
        SCOPED_TRACE(f.name);
        QImage image(int(f.width * kDots), int(f.height * kDots), QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter p(&image);
        p.scale(kDots, kDots);
        p.setPen(QPen(Qt::black, 0.1));
        f.paint(p);
        p.end();
        // Placed as the sheets place it, on its own size.
        expectInkedAsDrawn(inkOf(picture(f.name, 0, 0, float(f.width), float(f.height))), image,
                           kDots);
    }
}

TEST(PrintableArea, DataTextsPrintWholeAndFormItemsMayLoseAMillimetre)
{
    // Margins unlike on every side, so that an edge taken for another shows.
    const PrintableMargins margins{3, 4, 12.45, 6};
    struct Case {
        const char* what;
        Item item;
        double beyond; // mm past the edge; negative: inside
        bool fits;
    };
    const Case cases[] = {
        {"data text inside", text("長谷川", 11, 100, 100, true), -0.01, true},
        {"data text just outside", text("長谷川", 11, 100, 100, true), 0.1, false},
        {"narrowed data text just outside", text("12,345,678", 9, 100, 100, true, 60), 0.1, false},
        {"form text a hair outside", text("年　　月　　日", 6, 100, 100, false), 0.9, true},
        {"form text outside", text("年　　月　　日", 6, 100, 100, false), 1.1, false},
        {"heavy rule a hair outside", rule(100, 100, 150, 100, 6), 0.9, true},
        {"heavy rule outside", rule(100, 100, 150, 100, 6), 1.1, false},
        {"thin upright rule outside", rule(100, 80, 100, 120, 3), 1.1, false},
    };
    for (const Case& c : cases) {
        for (Edge edge : {Left, Top, Right, Bottom}) {
            SCOPED_TRACE(std::string(c.what) + ", edge " + std::to_string(edge));
            const std::vector<Item> page{text("欄", 9, 50, 50, true),
                                         reaching(c.item, edge, c.beyond, margins),
                                         rule(20, 20, 40, 20, 6)};
            const auto failure = printableAreaFailure(page, margins, "事務所のプリンタ");
            EXPECT_EQ(!failure, c.fits);
            if (failure) {
                EXPECT_STREQ(failure->what(),
                             "用紙がプリンタ「事務所のプリンタ」の印刷できる範囲に収まりません。");
            }
        }
    }
    // A picture as large as the paper loses what it draws, not its
    // rectangle: here a frame 1 mm in from the rectangle's edges (its line
    // 0.1 mm wide), on printers whose right and bottom margins take 1.9 or
    // 2.1 mm of the sheet.
    registerFormPicture("area-test-frame", 297, 210,
                        [](QPainter& p) { p.drawRect(QRectF(1, 1, 295, 208)); });
    for (double margin : {1.9, 2.1}) {
        const std::vector<Item> page{picture("area-test-frame", 0, 0, 297, 210)};
        EXPECT_EQ(!printableAreaFailure(page, {0, 0, margin, margin}, "P"), margin < 2) << margin;
    }
}

TEST(PdfPrinter, APageOffThePaperIsRefusedAndNoFileWritten)
{
    testing_support::TempDrive drive;
    PdfPrinter pdf(pdfFolder());
    const printing::Cell cell{-400, 400, "氏名"};
    EXPECT_FALSE(
        printing::printSheet(pdf, "源泉徴収票の印刷", {"源泉徴収票", 12, 1},
                             [&](printing::SheetWriter& w) { w.text(295, 100, "長谷川", cell); }));
    EXPECT_EQ(drive.host().takeEvents(),
              std::vector<std::string>{"box title=源泉徴収票の印刷 text=印刷できませんでした。\\n"
                                       "用紙がプリンタ「PDF」の印刷できる範囲に収まりません。 "
                                       "buttons=OK icon=exclamation reply=OK"});
    EXPECT_FALSE(std::filesystem::exists(pdfFolder()));
    // A rule of the form on the paper's very edge loses half its width and
    // prints.
    EXPECT_TRUE(printing::printSheet(pdf, "源泉徴収票の印刷", {"源泉徴収票", 12, 1},
                                     [](printing::SheetWriter& w) {
                                         w.setLineWidth(6);
                                         w.rule(200, 210, 290, 210);
                                     }));
    EXPECT_TRUE(std::filesystem::exists(pdfFolder() / "20070115-100000-1 源泉徴収票 12-1.pdf"));
}
