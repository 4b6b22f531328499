// The year-end window's rows: a caption box, then the pay column and the
// tax column; the small declared amounts, the notice and the buttons on the right.

#include "yearend/boxfit.h"
#include "yearend/form3.h"

namespace yearend
{

namespace
{

// Lays out the year-end window in one pass of layOut. The key boxes and the load and "nenGO"
// buttons are hidden and the two column headings are set. A single row counter then walks a table
// of thirteen caption-and-amount rows and a table of five tax rows below them, so each row's top
// follows from its place in the tables. The refund caption is put over the shortfall caption, and
// both start hidden. The three declared side amounts, the status box, the notice and the buttons
// fill the right side, and the tab order lists only the four visible buttons.
constexpr std::uint32_t kCaptionBack = 0x00E0E0E0;
constexpr std::uint32_t kResultBack = 0x00FFFFC0;
constexpr std::uint32_t kShortfallBack = 0x000000FF; // red
constexpr std::uint32_t kRefundBack = 0x0000FFFF;    // yellow
constexpr std::uint32_t kMagenta = 0x00FF00FF;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kRed = 0x000000FF;

constexpr int kRowHeight = 360;
constexpr int kCaptionLeft = 240, kCaptionWidth = 2175;
constexpr int kPayLeft = 2415, kPayWidth = 1575;
constexpr int kTaxLeft = 3990, kTaxWidth = 1575;
constexpr int kSideLeft = 5685, kSideWidth = 1335;
constexpr int kRightLeft = 7200, kRightWidth = 2280;
constexpr double kPoints = 10.5;
constexpr double kSmallPoints = 9;
const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Row 1 starts at 480 and each row is 360 lower: row 13 starts at 480 + 360 × 12 = 4800, and row
// 18 at 6600.
int rowTop(int row)
{
    return 480 + kRowHeight * (row - 1);
}

// Caption boxes are locked and take no focus; shrinkToFit is called last so that it runs on the
// final text and font.
void captionBox(platform::TextBox& b, const char* text, int left, int top, int width,
                double points = kPoints)
{
    b.place(left, top, width, kRowHeight);
    b.setText(QString::fromUtf8(text));
    b.setLocked(true);
    b.setFocusPolicy(Qt::NoFocus);
    b.setBackColor(kCaptionBack);
    b.setVbFont(kGothic, points);
    shrinkToFit(b);
}

// Value boxes stay editable and right-aligned; result only adds the result background.
void amount(platform::TextBox& b, int left, int top, int width, bool result = false)
{
    b.place(left, top, width, kRowHeight);
    b.setRightAligned(true);
    b.setVbFont(kGothic, kPoints);
    if (result)
        b.setBackColor(kResultBack);
    shrinkToFit(b);
}

} // namespace

void Form3::layOut()
{
    setCaption(QStringLiteral("年末調整"));
    setSizeTwips(9720, 7680);

    for (auto* hidden : {&Text16, &Text161, &Text162})
        hidden->hide();
    Command10.setCaption(QStringLiteral("データ呼出"));
    Command10.hide();
    Command36.setCaption(QStringLiteral("nenGO"));
    Command36.hide();

    captionBox(Text52, "支  給  額", kPayLeft, 120, kPayWidth);
    captionBox(Text53, "税      額", kTaxLeft, 120, kTaxWidth);
    for (auto* heading : {&Text52, &Text53})
        heading->setAlignment(Qt::AlignCenter);

    // The rows, top to bottom: caption, pay-column value, tax-column value.
    struct Row {
        platform::TextBox* caption;
        const char* text;
        platform::TextBox* pay;
        platform::TextBox* tax;
        bool result;
    };
    // The deduction rows have a null tax entry, so only their pay column is filled; result marks
    // the three rows whose amounts get the result background.
    const Row rows[] = {
        {&Text3, "給   与   額", &Text2, &Text22, false},
        {&Text4, "賞   与   額", &Text23, &Text24, false},
        {&Text5, "給 与 総 額", &Text25, &Text26, false},
        {&Text54, "所得控除後の金額 ", &Text27, nullptr, true},
        {&Text6, "社会保険料等", &Text29, nullptr, false},
        {&Text7, "申告社会保険料", &Text30, nullptr, false},
        {&Text8, "小規模企業共済掛金", &Text31, nullptr, false},
        {&Text9, "生命保険料", &Text32, nullptr, false},
        {&Text10, "損 害 保 険", &Text33, nullptr, false},
        {&Text11, "配偶者特別控除額", &Text34, nullptr, false},
        {&Text12, "基礎・扶養控除合計", &Text35, nullptr, false},
        {&Text14, "控 除 合 計", &Text37, nullptr, true},
        {&Text15, "差引課税所得", &Text38, &Text45, true},
    };
    // The counter carries on into the tax rows below, so the first tax row is row 14.
    int row = 1;
    for (const Row& r : rows) {
        captionBox(*r.caption, r.text, kCaptionLeft, rowTop(row), kCaptionWidth);
        amount(*r.pay, kPayLeft, rowTop(row), kPayWidth, r.result);
        if (r.tax)
            amount(*r.tax, kTaxLeft, rowTop(row), kTaxWidth, r.result);
        ++row;
    }

    // The tax rows below the taxable income take the caption and pay columns
    // for their caption; their amounts stand in the tax column.
    struct TaxRow {
        platform::TextBox* caption;
        const char* text;
        platform::TextBox* value;
    };
    const TaxRow taxRows[] = {
        {&Text39, "                             住宅取得控除", &Text46},
        {&Text17, "年 調 年 税 額", &Text47},
        {&Text19, "年調定率控除額", &Text49},
        {&Text20, "", &Text50},
        {&Text13, "不 足 額 ", &Text48},
    };
    // The wide caption reaches from the caption column's left edge to the pay column's right edge:
    // 2415 + 1575 − 240 = 3750.
    const int wide = kPayLeft + kPayWidth - kCaptionLeft;
    for (const TaxRow& r : taxRows) {
        captionBox(*r.caption, r.text, kCaptionLeft, rowTop(row), wide);
        // Every tax-row amount except the housing deduction's gets the result background, and
        // every caption except Text39, whose text is padded with leading spaces, is centred.
        amount(*r.value, kTaxLeft, rowTop(row), kTaxWidth, r.value != &Text46);
        if (r.caption != &Text39)
            r.caption->setAlignment(Qt::AlignCenter);
        ++row;
    }
    // The refund caption shares the shortfall caption's place; only one shows,
    // and neither before the first computation.
    captionBox(Text18, "還 付 額", kCaptionLeft, rowTop(row - 1), wide);
    // The loop leaves row one past the last tax row, so row − 1 above put the refund caption on
    // the shortfall caption's row 18, at the same width.
    Text18.setAlignment(Qt::AlignCenter);
    Text13.setBackColor(kShortfallBack);
    Text18.setBackColor(kRefundBack);
    Text13.hide();
    Text18.hide();

    // The amounts the declarations hold besides their deductions, each under
    // a small caption, beside the insurance and spouse rows.
    struct Side {
        platform::TextBox* caption;
        const char* text;
        platform::TextBox* value;
    };
    const Side side[] = {
        {&Text28, "生保年金", &Text36},
        {&Text56, "長期損保", &Text55},
        {&Text1, "配偶者所得", &Text57},
    };
    // The side amounts start 120 below row 7, at 2760; each has a 270-high caption over a value at
    // top + 270, and the next pair starts 720 lower.
    int top = rowTop(7) + 120;
    for (const Side& s : side) {
        captionBox(*s.caption, s.text, kSideLeft, top, kSideWidth, kSmallPoints);
        // The caption is placed again at 270 high after captionBox placed it at the row height, so
        // that the value box fits under it.
        s.caption->place(kSideLeft, top, kSideWidth, 270);
        s.caption->setAlignment(Qt::AlignCenter);
        amount(*s.value, kSideLeft, top + 270, kSideWidth);
        top += 720;
    }

    // The status box sits 480 to the right of the notice and buttons and is 480 narrower, so its
    // right edge lines up with theirs.
    Text40.place(kRightLeft + 480, 120, kRightWidth - 480, kRowHeight);
    Text40.setLocked(true);
    Text40.setFocusPolicy(Qt::NoFocus);
    Text40.setAlignment(Qt::AlignCenter);
    Text40.setBackColor(kMagenta);
    Text40.setForeColor(kWhite);
    Text40.setVbFont(kGothic, kPoints, true);

    Label1.setCaption(
        QStringLiteral("※ データが表示されない時は、「年末調整実行」をクリックして下さい。"));
    Label1.place(kRightLeft, 720, kRightWidth, 1080);
    Label1.setWordWrap(true);
    Label1.setForeColor(kRed);
    Label1.setVbFont(kGothic, kPoints, true);

    struct Button {
        platform::CommandButton* button;
        const char* text;
        int top;
    };
    // The buttons stand at the tops of rows 12, 14 and 16, the deduction total, the first tax row
    // and the third.
    const Button buttons[] = {
        {&Command1, "年末調整実行", rowTop(12)},
        {&Command7, "年末調整しない", rowTop(14)},
        {&Command6, "ク    リ   ア", rowTop(16)},
    };
    for (const Button& b : buttons) {
        b.button->setCaption(QString::fromUtf8(b.text));
        b.button->place(kRightLeft, b.top, kRightWidth, 555);
        b.button->setVbFont(kGothic, 12, true);
    }
    Command9.setCaption(QStringLiteral("END"));
    // END is right-aligned with the buttons, 7200 + 2280 − 600 = 8880, and sits 60 below row 18's
    // top.
    Command9.place(kRightLeft + kRightWidth - 600, rowTop(18) + 60, 600, 300);
    Command9.setVbFont(kGothic, 8.25);

    // The tab order lists only the four visible buttons.
    std::vector<platform::Control*> order = {&Command1, &Command7, &Command6, &Command9};
    setTabOrder(order);
}

} // namespace yearend
