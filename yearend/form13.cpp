/*
 * Builds the summary table as a grid of locked text boxes kept by number, then fills it from a
 * company's yearly summary. gridRow maps each row to its box numbers, used both to lay the grid
 * out and to write amounts. summarise reads the company code from hidden Text161 and the year that
 * Command36 copies from Text10, stores the result in summary_, then presses the hidden half-year
 * buttons, whose showHalfYear reads summary_, so the summary must come first. Command37 beeps and
 * ends the program.
 */
#include "yearend/form13.h"

#include "platform/boxtext.h"
#include "platform/core/host.h"
#include "records/amounts.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "yearend/boxfit.h"

namespace yearend
{

using platform::amountText;

namespace
{

constexpr std::uint32_t kGrey = 0x00E0E0E0;
constexpr std::uint32_t kOrange = 0x00C0E0FF;
constexpr std::uint32_t kCyan = 0x00FFFFC0;
constexpr std::uint32_t kGreen = 0x00C0FFC0;
constexpr int kRowHeight = 360;
constexpr double kPoints = 10.5;
const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Grid columns 月, 日, 給与支給額, 源泉所得税額, then the blocks beside it.
constexpr int kMonthLeft = 120, kMonthWidth = 375;
constexpr int kDayLeft = 495, kDayWidth = 375;
// The columns abut: 120 + 375 = 495, 495 + 375 = 870, 870 + 1335 = 2205; the side blocks start 120
// after the tax column ends at 3420.
constexpr int kPayLeft = 870, kPayWidth = 1335;
constexpr int kTaxLeft = 2205, kTaxWidth = 1215;
constexpr int kSidePayLeft = 3540, kSidePayWidth = 1335;
constexpr int kSideTaxLeft = 4875, kSideTaxWidth = 1215;
constexpr int kSideWidth = kSidePayWidth + kSideTaxWidth;

// Row 0 is the headings, 1–12 the months, then the rows of the ledger's table.
int rowTop(int row)
{
    // Row 0 starts at 480, just under Text4 at 120 with height 360; row 12 starts at 480 + 12 ×
    // 360 = 4800.
    return 480 + kRowHeight * row;
}

// The boxes of a grid row: month, day, pay and tax (0 where the row has none).
struct GridRow {
    int month, day, pay, tax;
};
GridRow gridRow(int row)
{
    // Month label box numbers by row; the other boxes of rows 1–12 step by 9.
    static const int monthLabels[] = {37, 36, 35, 33, 32, 31, 28, 27, 26, 24, 23, 22};
    if (row >= 1 && row <= 12) {
        // Row 1 gives b = 12: day 11, pay 12, tax 16; row 12 gives b = 111: day 110, pay 111, tax
        // 115.
        const int b = 12 + 9 * (row - 1);
        return {monthLabels[row - 1], b - 1, b, b + 4};
    }
    if (row >= 14 && row <= 16) {
        // Row 14 gives month 127, day 128, pay 129, tax 133; rows 15 and 16 step by 9.
        const int b = 129 + 9 * (row - 14);
        return {b - 2, b - 1, b, b + 4};
    }
    // Rows 13, 17 and 18 have no day box (0), so layOut widens their label over the day column;
    // layOut reaches the default only for row 18.
    switch (row) {
    case 13:
        return {118, 0, 120, 124};
    case 17:
        return {119, 0, 154, 158};
    default:
        return {163, 0, 165, 169};
    }
}

std::uint32_t rowColour(int row)
{
    if (row == 13 || row >= 17)
        return kCyan;
    return row >= 7 && row <= 12 ? kOrange : kGrey;
}

} // namespace

Form13::Form13() : Form("Form13")
{
    layOut();
    Command36.onClick = [this] { yearCode = Text10.text(); };
    Command5.onClick = [this] { summarise(); };
    Command29.onClick = [this] { showHalfYear(true); };
    Command35.onClick = [this] { showHalfYear(false); };
    Command37.onClick = [] {
        platform::host().beep();
        platform::host().endProgram(0);
    };
}

void Form13::layOut()
{
    setCaption(QStringLiteral("集計表"));
    // Width 6330 is the side tax column's end at 6090 plus 240; height is 480 + 19 × 360 + 240 =
    // 7560.
    setSizeTwips(6330, rowTop(19) + 240);

    // Each box is stored in boxes_ under its number so box(n) finds it later; a labelled box
    // centres its text, an amount box aligns right.
    auto newBox = [this](int n, int left, int top, int width, std::uint32_t back,
                         const char* text = nullptr) -> platform::TextBox& {
        auto b = std::make_unique<platform::TextBox>(this, "Text" + std::to_string(n));
        b->place(left, top, width, kRowHeight);
        b->setBackColor(back);
        b->setVbFont(kGothic, kPoints);
        b->setLocked(true);
        if (text) {
            b->setText(QString::fromUtf8(text));
            b->setAlignment(Qt::AlignCenter);
        } else {
            b->setRightAligned(true);
        }
        // shrinkToFit takes the size set just above as the size it always starts from.
        shrinkToFit(*b);
        auto& ref = *b;
        boxes_.put(n, std::move(b));
        return ref;
    };

    Text4.place(kMonthLeft, 120, kTaxLeft + kTaxWidth - kMonthLeft, kRowHeight);
    Text4.setBackColor(kCyan);
    Text4.setAlignment(Qt::AlignCenter);
    Text4.setLocked(true);
    Text4.setVbFont(kGothic, 12);
    shrinkToFit(Text4);

    newBox(1, kMonthLeft, rowTop(0), kMonthWidth, kGrey, "月");
    newBox(2, kDayLeft, rowTop(0), kDayWidth, kGrey, "日");
    newBox(3, kPayLeft, rowTop(0), kPayWidth, kGrey, "給与支給額");
    newBox(7, kTaxLeft, rowTop(0), kTaxWidth, kGrey, "源泉所得税額");
    for (int row = 1; row <= 18; ++row) {
        const GridRow g = gridRow(row);
        const std::uint32_t back = rowColour(row);
        const int top = rowTop(row);
        if (g.day) {
            // Rows 14–16 get an empty, centred month label.
            const std::string month = row <= 12 ? std::to_string(row) : std::string();
            newBox(g.month, kMonthLeft, top, kMonthWidth, back, month.c_str());
            newBox(g.day, kDayLeft, top, kDayWidth, back);
        } else {
            newBox(g.month, kMonthLeft, top, kMonthWidth + kDayWidth, back,
                   row == 18 ? "総  計" : "合  計");
        }
        newBox(g.pay, kPayLeft, top, kPayWidth, back);
        newBox(g.tax, kTaxLeft, top, kTaxWidth, back);
    }

    // The half-year blocks beside April–June and October–December.
    struct Half {
        int heading, payHeading, taxHeading, pay, tax, row;
        const char* text;
        std::uint32_t back;
    };
    // The first half's block fills rows 4–6 with its amounts in boxes 6 and 5, the second rows
    // 10–12 with 9 and 8, the boxes showHalfYear writes.
    for (const Half& h : {Half{18, 14, 13, 6, 5, 4, "１月から６月までの計", kGrey},
                          Half{19, 17, 15, 9, 8, 10, "７月から１２月までの計", kOrange}}) {
        newBox(h.heading, kSidePayLeft, rowTop(h.row), kSideWidth, h.back, h.text);
        newBox(h.payHeading, kSidePayLeft, rowTop(h.row + 1), kSidePayWidth, h.back, "給与支給額");
        newBox(h.taxHeading, kSideTaxLeft, rowTop(h.row + 1), kSideTaxWidth, h.back,
               "源泉所得税額");
        newBox(h.pay, kSidePayLeft, rowTop(h.row + 2), kSidePayWidth, h.back);
        newBox(h.tax, kSideTaxLeft, rowTop(h.row + 2), kSideTaxWidth, h.back);
    }
    // The net of the year-end differences beside bonuses 2 and 3 and their total.
    newBox(40, kSidePayLeft, rowTop(15), kSideWidth, kGreen, "年末調整の超過");
    newBox(42, kSidePayLeft, rowTop(16), kSideWidth, kGreen, "・不足の合計額");
    newBox(41, kSidePayLeft, rowTop(17), kSideWidth, kGreen);
    // How many stored results the difference covers; kept out of sight.
    newBox(45, kSidePayLeft, rowTop(14), kSidePayWidth, kGrey, "12月の人数").hide();
    newBox(46, kSideTaxLeft, rowTop(14), kSideTaxWidth, kGrey).hide();

    Command37.setCaption(QStringLiteral("END"));
    Command37.place(kSideTaxLeft + kSideTaxWidth - 600, rowTop(18) + 30, 600, 300);
    Command37.setVbFont(kGothic, 8.25);
    for (auto* hidden : {&Text10, &Text161, &Text162})
        hidden->hide();
    Command36.setCaption(QStringLiteral("nenGO"));
    Command5.setCaption(QStringLiteral("集計"));
    Command29.setCaption(QStringLiteral("6"));
    Command35.setCaption(QStringLiteral("12"));
    for (auto* hidden : {&Command36, &Command5, &Command29, &Command35})
        hidden->hide();
}

void Form13::summarise()
{
    auto company = records::parseCompanyCode(Text161.text().toStdString());
    // Without a valid company code, every box is still rewritten, from a default summary.
    summary_ = company ? summariseCompany(yearCode.toStdString(), *company) : CompanySummary{};
    if (!company)
        platform::host().beep();

    box(41).setText(amountText(summary_.differenceTotal));
    box(46).setText(QString::number(summary_.resultsRead));
    for (int row = 1; row <= 18; ++row)
        box(gridRow(row).pay).setText(amountText(summary_.pay[row]));
    for (int row = 1; row <= 18; ++row)
        box(gridRow(row).tax).setText(amountText(summary_.tax[row]));
    // Pressing the hidden buttons runs showHalfYear for each half with the summary just stored.
    Command29.press();
    Command35.press();

    if (!summary_.unreadableFiles.empty()) {
        std::string names;
        for (const UnreadableFile& f : summary_.unreadableFiles)
            names += "\n" + records::unreadableLine(f.name, f.failure);
        platform::warning("次のファイルを読み取れないため、集計に含めていません。" + names,
                          "集計表");
    }
}

void Form13::showHalfYear(bool firstHalf)
{
    const HalfYearTotals t = halfYearTotals(summary_, firstHalf);
    box(firstHalf ? 6 : 9).setText(amountText(t.pay));
    box(firstHalf ? 5 : 8).setText(amountText(t.tax));
}

} // namespace yearend
