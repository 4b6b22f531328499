/*
 * Tests the printers' platform layer: text widths against Qt's layout of IPA Mincho, the lines a
 * recording printer writes for its jobs, the PDF printer's files, and opening the default printer.
 * A recorder's job begins at its first drawing and ends on endDocument or abortDocument; only what
 * is drawn produces lines. A PdfPrinter writes one file per ended job into its folder, numbered by
 * a sequence that continues from the files already there, and throws PrintError when it cannot
 * write. TempDrive supplies the host whose printers, message boxes and recorded prints the tests
 * set and take.
 */
#include "platform/formpictures.h"
#include "platform/printers.h"
#include "tests/printing/recorded.h"
#include "tests/support/tempdrive.h"
#include "tests/support/unwritable.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

using namespace platform;
using testing_support::Recorded;

namespace
{
// Read in binary, so the PDF's bytes, UTF-16 title included, reach the searches unchanged.
std::string slurp(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The number of non-overlapping matches, as the distance from the first regex iterator to the end
// iterator.
int count(const std::string& hay, const std::regex& re)
{
    return static_cast<int>(
        std::distance(std::sregex_iterator(hay.begin(), hay.end(), re), std::sregex_iterator()));
}
} // namespace

// The widths come from IPA Mincho itself: Qt's own layout of the installed
// font agrees with them.
TEST(PrinterMetrics, MeasureWithIpaMincho)
{
    QFont font(QStringLiteral("IPAMincho"));
    // At 1000 pixels to the em an advance reads directly in thousandths of an em.
    font.setPixelSize(1000);
    // Without hinting the advances are not rounded to whole pixels, so they match the printers'
    // own widths.
    font.setHintingPreference(QFont::PreferNoHinting);
    QFontMetricsF metrics(font);
    // Fails if Qt has substituted another font, which would make the comparison meaningless.
    ASSERT_TRUE(QFontInfo(font).family().contains(QStringLiteral("IPA")));
    for (const char* text : {"1,234,567", "-1,234", "給与所得の源泉徴収票", " 1 "}) {
        for (double pt : {6.0, 9.0, 14.0}) {
            // Thousandths of an em, times the size in points, times 25.4 / 72 mm per point. For
            // example, "0" is 500 at 72 pt: 0.5 × 72 × 25.4 / 72 = 12.7 mm.
            const double expected =
                metrics.horizontalAdvance(QString::fromUtf8(text)) * pt * 25.4 / 72.0 / 1000.0;
            EXPECT_NEAR(textWidthMm("MS 明朝", pt, text), expected, 0.01) << text << " " << pt;
        }
    }
    // Digits of the fixed-pitch Mincho are half an em.
    EXPECT_NEAR(textWidthMm("MS 明朝", 72, "0"), 12.7, 0.01);
}

TEST(PrintRecorder, JobsBeginAtTheirFirstDrawingAndEndOrAbort)
{
    Recorded r;
    Printer& p = r.printer;
    p.setFontName("MS 明朝");
    p.setFontSize(7);
    (void)p.textWidth("12"); // measuring draws nothing
    p.endDocument();         // nor does ending a job that never began
    EXPECT_TRUE(r.lines.empty());
    // The font line is recorded here, at the first text, not when setFontSize was called.
    p.printText(17, 49, "年調定率");
    p.printText(17.5f, 50, "x");
    p.setFontSize(14);
    p.printText(65, 102, "給与所得の源泉徴収票");
    // An empty text records no line.
    p.printText(0, 0, "");
    p.setLineWidth(6);
    p.line(153, 108, 286, 108);
    p.endDocument();
    p.setLineWidth(3);
    // Recorded as 0.00 at two decimals. This second job draws no text, so it has no font line.
    p.line(0, -0.001f, 1, 2);
    p.abortDocument();
    EXPECT_EQ(r.take(),
              (std::vector<std::string>{"job begin", "font MS 明朝 7", "text 17.00 49.00 年調定率",
                                        "text 17.50 50.00 x", "font MS 明朝 14",
                                        "text 65.00 102.00 給与所得の源泉徴収票",
                                        "line 153.00 108.00 286.00 108.00 6", "job end",
                                        "job begin", "line 0.00 0.00 1.00 2.00 3", "job abort"}));
}

TEST(PrintRecorder, PicturesAreRecordedByNameAndAnUnknownNameFails)
{
    // Registered at 296 × 209 but placed at 291 × 208. The recorder writes only the name and the
    // placed rectangle.
    registerFormPicture("test-form", 296, 209,
                        [](QPainter& painter) { painter.drawRect(QRectF(10, 10, 276, 189)); });
    Recorded r;
    r.printer.picture("test-form", 0, 0, 291, 208);
    // The unknown name throws and adds no line to the record.
    EXPECT_THROW(r.printer.picture("no-such-form", 0, 0, 1, 1), PrintError);
    EXPECT_EQ(r.take(),
              (std::vector<std::string>{"job begin", "picture test-form 0.00 0.00 291.00 208.00"}));
}

TEST(PdfPrinter, EachJobIsOneLandscapeA4FileWithIpaMinchoEmbedded)
{
    testing_support::TempDrive drive;
    registerFormPicture("test-form", 100, 50, [](QPainter& painter) {
        painter.drawLine(QPointF(0, 0), QPointF(100, 50));
    });
    PdfPrinter pdf(pdfFolder());
    pdf.setFontName("MS 明朝");
    pdf.setFontSize(14);
    pdf.printText(65, 102, "給与所得の源泉徴収票 1,234,567");
    pdf.setLineWidth(6);
    pdf.line(153, 108, 286, 108);
    pdf.picture("test-form", 0, 0, 296, 209);
    pdf.endDocument();
    const auto first = drive.root() / "年末調整印刷" / "20070115-100000-1.pdf";
    ASSERT_EQ(pdf.writtenFiles(), std::vector<std::filesystem::path>{first});
    const std::string bytes = slurp(first);
    ASSERT_EQ(bytes.rfind("%PDF", 0), 0u);
    // One page, one embedded TrueType font program, and the font's name present in the file.
    EXPECT_EQ(count(bytes, std::regex("/Type\\s*/Page\\b")), 1);
    EXPECT_EQ(count(bytes, std::regex("/FontFile2")), 1);
    EXPECT_NE(bytes.find("IPAMincho"), std::string::npos);
    // A4 landscape: 842 × 595 points.
    std::smatch box;
    ASSERT_TRUE(
        std::regex_search(bytes, box, std::regex("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")));
    // 297 × 210 mm at 72 / 25.4 points per mm.
    EXPECT_NEAR(std::stod(box[1]), 841.9, 0.5);
    EXPECT_NEAR(std::stod(box[2]), 595.3, 0.5);

    // An aborted job leaves no file; the next job gets a name of its own.
    pdf.printText(0, 0, "捨てる");
    pdf.abortDocument();
    pdf.printText(0, 0, "次");
    pdf.endDocument();
    // The aborted job used no number, so the next job gets 2 and the folder holds only two files.
    EXPECT_EQ(pdf.writtenFiles().back().filename(), "20070115-100000-2.pdf");
    int files = 0;
    for ([[maybe_unused]] auto& e :
         std::filesystem::directory_iterator(drive.root() / "年末調整印刷"))
        ++files;
    EXPECT_EQ(files, 2);
    // A new printer does not replace the files an earlier one wrote.
    PdfPrinter again(pdfFolder());
    again.printText(0, 0, "三");
    again.endDocument();
    // A new printer continues the sequence from the files already in the folder.
    EXPECT_EQ(again.writtenFiles().back().filename(), "20070115-100000-3.pdf");
}

TEST(PdfPrinter, AFolderItMayNotWriteInOrNotEnterIsToldInWordsAndGetsNoFile)
{
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        fs::perms mode;
    } cases[] = {
        {"a folder it may not write in", fs::perms::owner_read | fs::perms::owner_exec},
        {"a folder it may list but not enter", fs::perms::owner_read},
    };
    for (const auto& c : cases) {
        testing_support::TempDrive drive;
        const fs::path folder = pdfFolder();
        fs::create_directory(folder);
        fs::permissions(folder, c.mode);
        std::string failure;
        {
            testing_support::ModesBind bind;
            ASSERT_TRUE(bind.bound()) << c.what;
            PdfPrinter pdf(folder);
            pdf.printText(10, 10, "欄");
            try {
                pdf.endDocument();
            } catch (const PrintError& e) {
                failure = e.what();
            }
        }
        // Full permissions are restored so that is_empty can look inside and the temporary drive
        // can be removed.
        fs::permissions(folder, fs::perms::owner_all);
        // The message quotes the full path of the file that would have been written.
        EXPECT_EQ(failure, "「" + (folder / "20070115-100000-1.pdf").string() +
                               "」に書けません。書き込みできません。アクセスが拒否されました。")
            << c.what;
        EXPECT_TRUE(fs::is_empty(folder)) << c.what;
    }
}

TEST(PdfPrinter, FilesAndDocumentsAreTitledByTheSheetAndTheEmployee)
{
    testing_support::TempDrive drive;
    // Each print action opens a printer of its own; the sequence of the
    // second still follows the first's file, whatever their titles.
    for (const char* title : {"源泉徴収票 12-1", "源泉徴収票フォーム"}) {
        PdfPrinter pdf(pdfFolder());
        pdf.setJobTitle(title);
        pdf.printText(10, 10, "欄");
        pdf.endDocument();
    }
    const auto folder = drive.root() / "年末調整印刷";
    EXPECT_TRUE(std::filesystem::exists(folder / "20070115-100000-1 源泉徴収票 12-1.pdf"));
    const auto second = folder / "20070115-100000-2 源泉徴収票フォーム.pdf";
    ASSERT_TRUE(std::filesystem::exists(second));
    // The document's title in the PDF's information: UTF-16, big-endian.
    std::string title = "/Title (\xFE\xFF";
    for (char16_t c : u"源泉徴収票フォーム")
        if (c)
            title += {char(c >> 8), char(c & 0xFF)};
    EXPECT_NE(slurp(second).find(title), std::string::npos);
}

TEST(DefaultPrinter, NoPrinterIsAnErrorMessageAndNoJob)
{
    testing_support::TempDrive drive;
    drive.host().setPrinters({});
    // With no printer, the result is a null printer and one critical message box, and nothing is
    // printed.
    EXPECT_EQ(openDefaultPrinter("源泉徴収票の印刷"), nullptr);
    EXPECT_EQ(drive.host().takeEvents(),
              std::vector<std::string>{"box title=源泉徴収票の印刷 text=プリンタがありません。"
                                       "「プリンタ変更」でプリンタを選んでください。 "
                                       "buttons=OK icon=critical reply=OK"});
    EXPECT_TRUE(drive.host().takePrints().empty());
}

TEST(DefaultPrinter, ScriptedRunsRecordEveryJobAndWritePdfWhenChosen)
{
    testing_support::TempDrive drive;
    drive.host().setPrinters({"Office", "PDF"});
    // Opened under the host's starting default, the job is both recorded and written as PDF.
    auto printer = openDefaultPrinter("t");
    ASSERT_NE(printer, nullptr);
    printer->printText(1, 2, "a");
    printer->endDocument();
    EXPECT_EQ(drive.host().takePrints(), (std::vector<std::string>{"job begin", "font MS 明朝 9",
                                                                   "text 1.00 2.00 a", "job end"}));
    EXPECT_TRUE(std::filesystem::exists(drive.root() / "年末調整印刷" / "20070115-100000-1.pdf"));

    ASSERT_TRUE(drive.host().setDefaultPrinter("Office").made);
    printer = openDefaultPrinter("t");
    printer->printText(1, 2, "b");
    printer->endDocument();
    // After the switch to Office the job is still recorded in four lines (begin, font, text, end),
    // but no second file is written.
    EXPECT_EQ(drive.host().takePrints().size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(drive.root() / "年末調整印刷" / "20070115-100000-2.pdf"));
}
