/*
 * Tests the sheet writer, printSheet and fitText against a recording printer. Each case drives a
 * SheetWriter or printSheet over a Recorded, then compares the raw recorded lines or the texts
 * parsed from them, and reads any message boxes from the temporary drive's host. Positions are
 * checked against the copy origin and offsets, the signed 16-bit range and right-aligned edges.
 * Cut texts are checked for the warning that names each cut cell once. Widths are checked with
 * measures the writer does not use: minchoWidth for Qt's own layout, and twoMillimetresEach as a
 * fake measure whose arithmetic can be traced by hand.
 */
#include "platform/formpictures.h"
#include "printing/sheetwriter.h"
#include "records/amounts.h"
#include "tests/printing/recorded.h"
#include "tests/printing/sheetboxes.h"
#include "tests/support/tempdrive.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace printing;
using testing_support::Recorded;
using testing_support::textsOf;

namespace
{
// The width of a text in IPA Mincho as Qt lays the font out, independent of
// the printers' own measure.
double minchoWidth(const std::string& text, double points)
{
    // A pixel size of 1000 without hinting makes the advance come out in thousandths of an em.
    // Multiplying by points * 25.4 / 72 / 1000 turns it into millimetres; a full-em advance at 9
    // pt gives 9 * 25.4 / 72 = 3.175 mm.
    QFont font(QStringLiteral("IPAMincho"));
    font.setPixelSize(1000);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text)) * points * 25.4 /
           72.0 / 1000.0;
}
} // namespace

TEST(SheetWriter, RightAlignedAmountsEndExactlyAtTheirEdge)
{
    struct Case {
        const char* what;
        std::int64_t yen;
        bool fixedEdge; // a sheet over a form picture
        int originX, offsetX, offsetY;
        int edge, y;
        const char* text;
        double end, top;
    };
    // The expected end is the edge plus the copy origin and X offset, and the top is y plus the Y
    // offset: 54 + 145 + 3 = 202 and 27 - 2 = 25. On a fixed edge the X offset is ignored (the
    // edge stays 120) while the Y offset still applies (30 + 4 = 34).
    const Case cases[] = {
        {"seven digits", 1234567, false, 0, 0, 0, 54, 27, "1,234,567", 54, 27},
        {"negative four digits", -1234, false, 0, 0, 0, 54, 27, "-1,234", 54, 27},
        {"statement edge moves with copy and offset", 98765432, false, 145, 3, -2, 54, 27,
         "98,765,432", 202, 25},
        {"template edge stays at offset -7", 1234567, true, 0, -7, 4, 120, 30, "1,234,567", 120,
         34},
        {"template negative", -5000, true, 0, -7, 0, 60, 10, "-5,000", 60, 10},
    };
    for (const Case& c : cases) {
        Recorded r;
        SheetWriter w(r.printer);
        r.printer.setFontName(kSheetTypeface);
        w.setFontSize(9);
        w.setCopyOrigin(c.originX, 0);
        w.setOffsets(c.offsetX, c.offsetY);
        if (c.fixedEdge)
            w.amountRightFixedEdge(c.edge, c.y, c.yen);
        else
            w.amountRight(c.edge, c.y, c.yen);
        auto texts = textsOf(r.lines);
        ASSERT_EQ(texts.size(), 1u) << c.what;
        EXPECT_EQ(texts[0].text, c.text) << c.what;
        // The recorded start plus an independently measured width must land on the edge within
        // 0.01 mm, the precision of the recorder's two decimals.
        EXPECT_NEAR(texts[0].x + minchoWidth(c.text, 9), c.end, 0.01) << c.what;
        EXPECT_DOUBLE_EQ(texts[0].y, c.top) << c.what;
    }
}

TEST(SheetWriter, NumbersAmountsAndTextsAsTheyPrint)
{
    // A number is printed with a trailing blank and a leading blank; a minus sign takes the place
    // of the leading blank.
    EXPECT_EQ(numberText(1), " 1 ");
    EXPECT_EQ(numberText(12), " 12 ");
    EXPECT_EQ(numberText(-3), "-3 ");
    EXPECT_EQ(numberText(0), " 0 ");

    Recorded r;
    SheetWriter w(r.printer);
    w.setOffsets(2, 1);
    w.number(10, 20, 1);
    w.amount(30, 40, 1500);
    w.text(50, 60, "昭和");
    // Nothing at all for a zero amount or an empty text, right-aligned or not.
    w.amount(1, 1, 0);
    w.amountRight(1, 1, 0);
    w.amountRightFixedEdge(1, 1, 0);
    w.text(1, 1, "");
    auto texts = textsOf(r.lines);
    // Exactly three texts prove that the zero amounts and the empty text recorded nothing. Offsets
    // (2, 1) move the number from (10, 20) to (12, 21).
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, " 1 ");
    EXPECT_EQ(texts[0].x, 12);
    EXPECT_EQ(texts[0].y, 21);
    EXPECT_EQ(texts[1].text, "1,500");
    EXPECT_EQ(texts[2].text, "昭和");
}

TEST(SheetWriter, RulesTakeTheCopyOriginAndPicturesNeitherOriginNorOffset)
{
    Recorded r;
    SheetWriter w(r.printer);
    w.setCopyOrigin(145, 103);
    w.setOffsets(-7, 5);
    w.setLineWidth(3);
    w.rule(10, 20, 30, 20);
    platform::registerFormPicture("sheet-test", 296, 209, [](QPainter&) {});
    w.picture("sheet-test", 0, 0, 296, 209);
    // A rule takes only the copy origin, 10 + 145 = 155 and 20 + 103 = 123, and ignores the
    // offsets (-7, 5); its width comes last. A picture keeps its own coordinates. It is registered
    // first so its name is known.
    EXPECT_EQ(r.take(), (std::vector<std::string>{"job begin", "line 155.00 123.00 175.00 123.00 3",
                                                  "picture sheet-test 0.00 0.00 296.00 209.00"}));
}

TEST(SheetWriter, PositionsOutsideSixteenBitsFail)
{
    Recorded r;
    SheetWriter w(r.printer);
    // An offset of 32767 plus x 0 is the top of the signed 16-bit range; x 1 gives 32768 and
    // throws. Likewise -32768 plus y -1 throws, and an offset of 40000 is refused at once.
    w.setOffsets(32767, 0);
    EXPECT_NO_THROW(w.text(0, 0, "a"));
    EXPECT_THROW(w.text(1, 0, "a"), platform::PrintError);
    w.setOffsets(0, -32768);
    EXPECT_THROW(w.amountRight(0, -1, 5), platform::PrintError);
    EXPECT_THROW(w.setOffsetX(40000), platform::PrintError);
}

namespace
{
// A sheet that moves its offsets half-way and leaves them moved.
void shiftingSheet(SheetWriter& w)
{
    w.setFontSize(7);
    w.text(17, 49, "年調定率控除額");
    // The offsets are left moved when the sheet returns, so a later printSheet must reset them
    // itself.
    w.setOffsets(3, -2);
    w.amountRight(54, 27, 4500000);
    w.number(5, 60, 1);
}
} // namespace

TEST(PrintSheet, EveryActionStartsFromZeroOffsetsAndGivesTheSameJob)
{
    testing_support::TempDrive drive;
    Recorded r;
    // Printing the same sheet again, even after a sheet that moved both offsets and the origin,
    // must record the same lines. The empty event list shows that no message box was raised.
    ASSERT_TRUE(printSheet(r.printer, "源泉徴収票の印刷", {"源泉徴収票の印刷"}, shiftingSheet));
    const auto first = r.take();
    EXPECT_EQ(first.front(), "job begin");
    EXPECT_EQ(first.back(), "job end");
    ASSERT_TRUE(printSheet(r.printer, "源泉徴収票の印刷", {"源泉徴収票の印刷"}, shiftingSheet));
    EXPECT_EQ(r.take(), first);
    ASSERT_TRUE(printSheet(r.printer, "x", {"x"}, [](SheetWriter& w) {
        w.setOffsets(-7, 9);
        w.setCopyOrigin(145, 103);
        w.text(1, 1, "x");
    }));
    r.take();
    ASSERT_TRUE(printSheet(r.printer, "源泉徴収票の印刷", {"源泉徴収票の印刷"}, shiftingSheet));
    EXPECT_EQ(r.take(), first);
    EXPECT_TRUE(drive.host().takeEvents().empty());
}

TEST(PrintSheet, AFailureHalfWayDiscardsTheJobAndWarns)
{
    testing_support::TempDrive drive;
    Recorded r;
    EXPECT_FALSE(printSheet(r.printer, "データのみ印刷", {"データのみ印刷"}, [](SheetWriter& w) {
        w.text(17, 49, "前半");
        // 17 + 32767 leaves the 16-bit range, so the second text throws. The first text stays
        // recorded, and the job ends in an abort rather than "job end".
        w.setOffsets(32767, 0);
        w.text(17, 49, "後半");
    }));
    EXPECT_EQ(r.take(), (std::vector<std::string>{"job begin", "font MS 明朝 9",
                                                  "text 17.00 49.00 前半", "job abort"}));
    EXPECT_EQ(drive.host().takeEvents(),
              std::vector<std::string>{"box title=データのみ印刷 text=印刷できませんでした。\\n"
                                       "印刷位置が範囲を超えました。 buttons=OK "
                                       "icon=exclamation reply=OK"});
    // A full job right after the failure shows that the abort left no state behind.
    ASSERT_TRUE(printSheet(r.printer, "源泉徴収票の印刷", {"源泉徴収票の印刷"}, shiftingSheet));
    const auto next = r.take();
    EXPECT_EQ(textsOf(next).size(), 3u);
    EXPECT_EQ(next.front(), "job begin");
    EXPECT_EQ(next.back(), "job end");
}

TEST(PrintSheet, AFailureOfAnotherKindIsDescribedInWords)
{
    testing_support::TempDrive drive;
    Recorded r;
    EXPECT_FALSE(printSheet(r.printer, "データのみ印刷", {"データのみ印刷"}, [](SheetWriter& w) {
        w.text(17, 49, "前半");
        // Any exception from the sheet, not only PrintError, aborts the job; an out-of-memory
        // error becomes its own sentence in the box.
        throw std::bad_alloc();
    }));
    EXPECT_EQ(r.take().back(), "job abort");
    EXPECT_EQ(
        drive.host().takeEvents(),
        std::vector<std::string>{"box title=データのみ印刷 text=印刷できませんでした。\\n"
                                 "メモリが足りません。 buttons=OK icon=exclamation reply=OK"});
}

namespace
{
// A text whose every character reaches 2 mm at 10 pt, in proportion.
double twoMillimetresEach(const std::string& t)
{
    std::size_t characters = 0;
    for (unsigned char c : t)
        characters += (c & 0xC0) != 0x80;
    return 2.0 * double(characters);
}
} // namespace

TEST(FitText, NarrowsThenShrinksThenCuts)
{
    struct Case {
        const char* what;
        const char* text;
        double room;
        const char* printed;
        float points;
        int stretch;
        bool cut;
    };
    // Tracing the cases with 2 mm per character: 3 characters fit 6 mm as given. In 5 mm the
    // stretch is 5/6, which comes out as 83. Four characters need 8 mm, so 4 mm takes 50 %. Five
    // characters at 50 % need 5 mm, so the points drop to 4 / 5 * 10 = 8. Ten characters at 6 pt
    // and 50 % reach exactly 6 mm; an eleventh is cut.
    const Case cases[] = {
        {"fits: as given", "あいう", 6.0, "あいう", 10, 100, false},
        {"narrowed just enough", "あいう", 5.0, "あいう", 10, 83, false},
        {"narrowed to the half at most", "あいうえ", 4.0, "あいうえ", 10, 50, false},
        {"then smaller, in tenths of a point", "あいうえお", 4.0, "あいうえお", 8, 50, false},
        {"to 6 pt at least", "あいうえおかきくけこ", 6.0, "あいうえおかきくけこ", 6, 50, false},
        {"cut at a character beyond", "あいうえおかきくけこさ", 6.0, "あいうえおかきくけこ", 6, 50,
         true},
        {"no room: nothing printed", "あ", 0.0, "", 6, 50, true},
    };
    for (const Case& c : cases) {
        const FittedText f = fitText(c.text, 10, c.room, twoMillimetresEach);
        EXPECT_EQ(f.text, c.printed) << c.what;
        EXPECT_FLOAT_EQ(f.points, c.points) << c.what;
        EXPECT_EQ(f.stretch, c.stretch) << c.what;
        EXPECT_EQ(f.cut, c.cut) << c.what;
        // Whatever was chosen, the fake width scaled by the chosen points and stretch must stay
        // within the room.
        EXPECT_LE(twoMillimetresEach(f.text) * f.points / 10 * f.stretch / 100, c.room + 1e-9)
            << c.what;
    }
}

namespace
{
// How far a text's ink reaches from its start in the sheets' typeface, as
// the writer measures a left-aligned text.
double minchoReach(const std::string& t, float points)
{
    // The right edge of the ink is taken, not the advance, so trailing blanks add nothing.
    return platform::textInkMm(kSheetTypeface, points, t).right;
}

// The ends of the prefixes of t cut at a character.
std::vector<std::size_t> characterEnds(const std::string& t)
{
    std::vector<std::size_t> ends;
    // An end falls where the next byte is not a continuation byte, or at the string's end. For
    // "aあ" the ends are 1 and 4.
    for (std::size_t i = 1; i <= t.size(); ++i)
        if (i == t.size() || (static_cast<unsigned char>(t[i]) & 0xC0) != 0x80)
            ends.push_back(i);
    return ends;
}
} // namespace

TEST(FitText, ACutTextIsTheLongestPrefixThatFitsAsTheSheetsFontMeasuresIt)
{
    // Characters of unlike widths and blanks without ink, so that where the
    // cut falls depends on each one; every prefix is tried against the cut.
    // The long texts are cut after prefixes of growing length were tried.
    std::string longMix, longBlanks;
    for (int i = 0; i < 40; ++i)
        longMix += "長i W株ｱ１";
    for (int i = 0; i < 30; ++i)
        longBlanks += "i     W 　";
    struct Case {
        std::string text;
        double widestRoom;
    };
    const Case cases[] = {
        {"長谷川部左衛門太郎兵衛之助", 40},
        {"iiWWii  WWiiWW", 40},
        {"東京都 千代田区 1-1 ビル 10F", 40},
        {"株式会社ABC商事　  ", 40},
        {"ｱｲｳｴｵ漢字mixed全角１２３", 40},
        {longMix, 300},
        {longBlanks, 300},
    };
    int cuts = 0;
    for (const float points : {11.0f, 5.0f})
        for (const Case& c : cases) {
            const auto extent = [&](const std::string& t) { return minchoReach(t, points); };
            // The text is never grown to the smallest size: at 5 pt the cut happens at 5 pt.
            const float pt = std::min(points, kSmallestPoints);
            std::vector<std::pair<std::size_t, double>> prefixes; // end, reach at 6 pt, 50 %
            for (std::size_t end : characterEnds(c.text))
                prefixes.emplace_back(end, extent(c.text.substr(0, end)) * pt / points * 0.5);
            // The rooms start below zero and rise in 97 steps, so the cut falls at many different
            // characters.
            for (double room = -1; room < c.widestRoom; room += c.widestRoom / 97) {
                const FittedText f = fitText(c.text, points, room, extent);
                const std::string what = c.text + " in " + std::to_string(room) + " mm";
                if (!f.cut) {
                    EXPECT_EQ(f.text, c.text) << what;
                    EXPECT_LE(extent(c.text) * f.points / points * f.stretch / 100, room) << what;
                    continue;
                }
                ++cuts;
                // A cut is allowed only when the whole text overflows even at the narrowest
                // setting.
                EXPECT_GT(prefixes.back().second, room) << what << ": cut, though it fits";
                ASSERT_EQ(c.text.compare(0, f.text.size(), f.text), 0) << what;
                EXPECT_TRUE(f.text.empty() ||
                            std::any_of(prefixes.begin(), prefixes.end(),
                                        [&](const auto& p) { return p.first == f.text.size(); }))
                    << what << ": cut inside a character";
                // The cut is the longest whole-character prefix that fits. Its own reach is within
                // the room, and every longer prefix overflows.
                for (const auto& [end, reach] : prefixes) {
                    if (end == f.text.size()) {
                        EXPECT_LE(reach, room) << what;
                    } else if (end > f.text.size()) {
                        EXPECT_GT(reach, room) << what << ": the prefix of " << end
                                               << " bytes fits too, beyond the cut";
                    }
                }
                EXPECT_EQ(f.points, pt) << what;
                EXPECT_EQ(f.stretch, kNarrowestStretch) << what;
            }
        }
    // Checking the cut count guards against rooms that happen never to force a cut.
    EXPECT_GT(cuts, 500);
}

TEST(FitText, ATextOfAnyLengthIsFittedWithAFewMeasuresOfShortPrefixes)
{
    struct Case {
        const char* what;
        std::string text;
        double room;
        std::size_t printedCharacters;
        bool cut;
    };
    std::string kanji;
    for (int i = 0; i < 10000; ++i)
        kanji += "長";
    // At 10 pt each character reaches 2 mm, at 6 pt and half width 0.6 mm.
    const Case cases[] = {
        {"10,000 characters of an insurer's name", kanji, 48.0, 80, true},
        {"a 64 MB line of a record file", std::string(64u << 20, 'A'), 60.0, 100, true},
        {"a million characters in no room", std::string(1000000, 'A'), 0.0, 0, true},
        {"a name that fits as given", "長谷川", 6.0, 3, false},
        {"a text that fits at 6 pt and half width", std::string(300, 'A'), 180.0, 300, false},
    };
    for (const Case& c : cases) {
        int measures = 0;
        std::size_t longest = 0;
        const FittedText f = fitText(c.text, 10, c.room, [&](const std::string& t) {
            ++measures;
            longest = std::max(longest, t.size());
            return twoMillimetresEach(t);
        });
        EXPECT_EQ(f.cut, c.cut) << c.what;
        EXPECT_EQ(twoMillimetresEach(f.text), 2.0 * double(c.printedCharacters)) << c.what;
        EXPECT_EQ(c.text.compare(0, f.text.size(), f.text), 0) << c.what;
        // Dropping a character at a time took as many measures as were
        // dropped, each of the whole rest.
        EXPECT_LE(measures, 24) << c.what;
        // No measured string may be much longer than what was printed, apart from a fixed
        // allowance of 512 bytes. A 64 MB line is therefore never measured whole.
        EXPECT_LE(longest, std::max<std::size_t>(2 * f.text.size() + 3, 512)) << c.what;
    }
}

TEST(SheetWriter, TextsKeepInsideTheirCells)
{
    struct Case {
        const char* what;
        bool rightAligned;
        std::string text;
        double left, right;
    };
    const Case cases[] = {
        {"a short text", false, "山田", 100, 120},
        {"a long name", false, "長谷川部左衛門太郎兵衛之助", 100, 141},
        {"a name for 6 pt", false, std::string(60, 'W'), 100, 141},
        {"an amount", true, "12345678", 53, 71},
        {"an eight-digit amount in a narrow box", true, "98765432", 60, 71},
    };
    for (const Case& c : cases) {
        Recorded r;
        SheetWriter w(r.printer);
        r.printer.setFontName(kSheetTypeface);
        w.setFontSize(11);
        // The cell's left and right edges are in sheet millimetres, and its caption names the item
        // in the cut warning.
        const Cell cell{c.left, c.right, "欄"};
        if (c.rightAligned)
            w.amountRightFixedEdge(int(c.right) - 2, 20, std::stoll(c.text), cell);
        else
            w.text(int(c.left) + 1, 20, c.text, cell);
        // A second text follows so the test can check that the shrunk size and stretch do not
        // carry over to it.
        w.text(10, 30, "後");
        const auto printed = testing_support::printedTexts(r.lines);
        ASSERT_EQ(printed.size(), 2u) << c.what;
        const auto& p = printed[0];
        EXPECT_EQ(p.text, c.rightAligned ? records::formatAmount(std::stoll(c.text)) : c.text)
            << c.what;
        // The ink must keep the cell's clearance on both sides, give or take the recorder's
        // rounding.
        EXPECT_GE(p.ink.left(), c.left + kCellClearance - 0.01) << c.what;
        EXPECT_LE(p.ink.right(), c.right - kCellClearance + 0.01) << c.what;
        // The baseline stays where the sheet's own size puts it.
        EXPECT_NEAR(p.y + platform::textAscentMm(kSheetTypeface, p.points),
                    20 + platform::textAscentMm(kSheetTypeface, 11), 0.01)
            << c.what;
        // A right-aligned amount still ends at its edge once its width is scaled by the chosen
        // stretch.
        if (c.rightAligned)
            EXPECT_NEAR(p.x + minchoWidth(p.text, p.points) * p.stretch / 100, c.right - 2, 0.01)
                << c.what;
        else
            EXPECT_EQ(p.x, c.left + 1) << c.what;
        // The next text prints at the sheet's own size and full width.
        EXPECT_EQ(printed[1].points, 11) << c.what;
        EXPECT_EQ(printed[1].stretch, 100) << c.what;
    }
}

TEST(SheetWriter, ATextThatFitsPrintsExactlyAsWithoutItsCell)
{
    Recorded a, b;
    for (Recorded* r : {&a, &b}) {
        SheetWriter w(r->printer);
        r->printer.setFontName(kSheetTypeface);
        w.setFontSize(11);
        w.setCopyOrigin(145, 103);
        w.setOffsets(3, -2);
        if (r == &a) {
            w.text(25, 10, "東京都港区芝公園");
            w.amountRight(54, 27, 1234567);
            w.setFontSize(8);
            w.number(126, 75, 47);
        } else {
            w.text(25, 10, "東京都港区芝公園", Cell{23, 83, "住所"});
            w.amountRight(54, 27, 1234567, Cell{32, 60, "支払金額"});
            w.setFontSize(8);
            w.number(126, 75, 47, Cell{126, 131, "年"});
        }
    }
    // A cell that the text fits must leave every recorded line unchanged, including the font
    // lines.
    EXPECT_EQ(a.lines, b.lines);
}

TEST(PrintSheet, AnItemCutToFitPrintsAndWarnsNamingTheSheetAndTheItem)
{
    testing_support::TempDrive drive;
    Recorded r;
    // The extra numbers in the job make its title "12-3", which the last lines check.
    EXPECT_TRUE(printSheet(r.printer, "源泉徴収簿", {"源泉徴収簿", 12, 3}, [](SheetWriter& w) {
        w.setFontSize(11);
        w.text(211, 13, std::string(100, 'W') + "末尾", Cell{197.5, 246.4, "氏名"});
        w.text(115, 12, "東京都", Cell{107.8, 191.3, "住所(1行目)"});
    }));
    const auto lines = r.take();
    EXPECT_EQ(lines.back(), "job end");
    const auto texts = textsOf(lines);
    ASSERT_EQ(texts.size(), 2u);
    // The tail is what gets cut, so the last characters never reach the sheet.
    EXPECT_EQ(texts[0].text.find("末尾"), std::string::npos);
    EXPECT_EQ(texts[1].text, "東京都");
    EXPECT_EQ(drive.host().takeEvents(),
              std::vector<std::string>{"box title=源泉徴収簿 text=次の項目は欄に収まらないため、"
                                       "入るところまでを印刷しました。\\n源泉徴収簿: 氏名 "
                                       "buttons=OK icon=exclamation reply=OK"});
    EXPECT_EQ(SheetJob({"源泉徴収簿", 12, 3}).title(), "源泉徴収簿 12-3");
    EXPECT_EQ(SheetJob({"源泉徴収票フォーム"}).title(), "源泉徴収票フォーム");
}

TEST(PrintSheet, AnItemCutInEveryCopyIsNamedOnceInTheOrderOfItsFirstCut)
{
    testing_support::TempDrive drive;
    Recorded r;
    std::string tooLong;
    for (int i = 0; i < 100; ++i)
        tooLong += "長";
    EXPECT_TRUE(printSheet(r.printer, "源泉徴収票の印刷", {"源泉徴収票"}, [&](SheetWriter& w) {
        w.setFontSize(9);
        for (int copy = 0; copy < 4; ++copy) {
            // The four copies sit at origins (0, 0), (145, 0), (0, 103) and (145, 103).
            w.setCopyOrigin(copy % 2 * 145, copy / 2 * 103);
            // In the first copy the address fits; it is cut only from the second copy on. The
            // second cell is therefore cut first and is named first in the warning, and each
            // caption appears only once.
            w.text(25, 10, copy == 0 ? "東京都" : tooLong, Cell{23, 83, "住所(1行目)"});
            w.text(20, 52, tooLong, Cell{20, 31.8, "控除対象配偶者の氏名"});
        }
    }));
    EXPECT_EQ(
        drive.host().takeEvents(),
        std::vector<std::string>{"box title=源泉徴収票の印刷 text=次の項目は欄に収まらないため、"
                                 "入るところまでを印刷しました。\\n源泉徴収票: "
                                 "控除対象配偶者の氏名、住所(1行目) "
                                 "buttons=OK icon=exclamation reply=OK"});
}
