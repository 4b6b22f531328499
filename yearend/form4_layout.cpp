// The insurance window's boxes, built row by row from the numbering of
// its policy rows.

#include "yearend/boxfit.h"
#include "yearend/form4.h"
#include "yearend/form4_names.h"

namespace yearend
{

using namespace form4;

namespace
{

// Builds the insurance window's numbered boxes with newBox, which creates each box in a frame or
// in the window and registers it in boxes_ under its number. The styling lambdas fetch a box by
// its number, so each must run after that box's newBox. The first frame holds the life and
// individual pension rows with their totals and the life deduction. The second holds the non-life
// rows with the long-term and short-term premiums and their deduction. Below the frames stand four
// amount boxes, each led by its button, then the load, clear, compute and END buttons, and the key
// boxes and "nenGO" are hidden.
constexpr std::uint32_t kGrey = 0x00E0E0E0;        // headings, units, totals
constexpr std::uint32_t kLightYellow = 0x00C0FFFF; // the two deductions
constexpr int kRowHeight = 345;
constexpr int kFrameTop = 300; // the first row below a frame's caption
const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kFullWidthSpace = QStringLiteral("　");

struct Column {
    int left, width;
};
// Life and pension rows: company, kind, period, contractor, beneficiary,
// relation, premium.
constexpr Column kPolicyColumnsAt[] = {{120, 2520},  {2640, 1800}, {4440, 1080}, {5520, 1560},
                                       {7080, 1560}, {8640, 840},  {9480, 1500}};
// Non-life rows: company, kind, period, contractor, resident, relation,
// maturity, premium.
constexpr Column kNonLifeColumnsAt[] = {{120, 2280},  {2400, 1560}, {3960, 960}, {4920, 1440},
                                        {6360, 1440}, {7800, 840},  {8640, 840}, {9480, 1500}};

// Row 0 holds the headings at 300 and each row is 345 lower, so row 8, the life deduction, starts
// at 300 + 345 × 8 = 3060.
int rowTop(int row)
{
    return kFrameTop + kRowHeight * row;
}

} // namespace

// Each box is named "Text" plus its number and gets its font here; frame boxes are placed from
// their frame's top, which is why both frames start their rows at rowTop(0).
void Form4::newBox(int number, QWidget* parent, int left, int top, int width, int height)
{
    auto b = std::make_unique<platform::TextBox>(this, "Text" + std::to_string(number), parent);
    b->place(left, top, width, height);
    b->setVbFont(kGothic, 10.5);
    boxes_.put(number, std::move(b));
}

void Form4::layOut()
{
    setCaption(QStringLiteral("保険等"));
    setSizeTwips(11340, 7950);
    setFont(platform::vbFont(kGothic, 10.5));

    // heading locks the box against typing and focus, and colours it light yellow only for a
    // deduction's caption.
    auto heading = [this](int number, const char* text, bool result = false) {
        auto& b = box(number);
        b.setText(QString::fromUtf8(text));
        b.setBackColor(result ? kLightYellow : kGrey);
        b.setAlignment(Qt::AlignCenter);
        b.setLocked(true);
        b.setFocusPolicy(Qt::NoFocus);
        shrinkToFit(b);
    };
    // Typed boxes start out holding a single full-width space, and amount boxes are right-aligned.
    auto entry = [this](int number, bool amount) {
        auto& b = box(number);
        b.setText(kFullWidthSpace);
        if (amount)
            b.setRightAligned(true);
        shrinkToFit(b);
    };
    // shown boxes are locked like headings, but their focus policy is left as it is.
    auto shown = [this](int number, std::uint32_t back) {
        auto& b = box(number);
        b.setBackColor(back);
        b.setRightAligned(true);
        b.setLocked(true);
        shrinkToFit(b);
    };

    // Life and individual pension insurance.
    Frame1.setCaption(QStringLiteral("生命保険控除"));
    Frame1.place(120, 60, 11100, rowTop(9) + 120);
    // Box numbers follow this array, not column order: box 4 heads the period column and box 3 the
    // contractor column.
    const int lifeHeadings[] = {1, 2, 4, 3, 5, 6, 7};
    const char* lifeHeadingTexts[] = {"生命保険会社等", "種　　類", "期間",    "契　約　者",
                                      "受　取　人",     "続柄",     "支払金額"};
    for (int c = 0; c < 7; ++c) {
        newBox(lifeHeadings[c], &Frame1, kPolicyColumnsAt[c].left, rowTop(0),
               kPolicyColumnsAt[c].width, kRowHeight);
        heading(lifeHeadings[c], lifeHeadingTexts[c]);
    }
    // policyRow places a row's text boxes by their offsets in columns 0 to kPolicyColumns − 1, and
    // its premium always in column 6.
    auto policyRow = [&](int base, int row) {
        for (int c = 0; c < kPolicyColumns; ++c) {
            newBox(base + kPolicyOffset[c], &Frame1, kPolicyColumnsAt[c].left, rowTop(row),
                   kPolicyColumnsAt[c].width, kRowHeight);
            entry(base + kPolicyOffset[c], false);
        }
        newBox(base + kPolicyPremiumOffset, &Frame1, kPolicyColumnsAt[6].left, rowTop(row),
               kPolicyColumnsAt[6].width, kRowHeight);
        entry(base + kPolicyPremiumOffset, true);
    };
    // A caption box over the beneficiary and relation columns, its amount
    // in the premium column.
    auto totalRow = [&](int captionBox, const char* text, int valueBox, int row,
                        std::uint32_t back) {
        // The caption spans the beneficiary and relation columns, 1560 + 840 = 2400 wide.
        newBox(captionBox, &Frame1, kPolicyColumnsAt[4].left, rowTop(row),
               kPolicyColumnsAt[4].width + kPolicyColumnsAt[5].width, kRowHeight);
        heading(captionBox, text, back == kLightYellow);
        newBox(valueBox, &Frame1, kPolicyColumnsAt[6].left, rowTop(row), kPolicyColumnsAt[6].width,
               kRowHeight);
        shown(valueBox, back);
    };
    for (int r = 0; r < kLifeRows; ++r)
        policyRow(kLifeBase[r], 1 + r);
    // Life rows start at row 1 with their total at row 4; pension rows start at row 5, with their
    // total at 7 and the life deduction at 8, all inside Frame1's height of rowTop(9) + 120 =
    // 3525.
    totalRow(29, "生命保険合計", kLifeTotal, 4, kGrey);
    for (int r = 0; r < kPensionRows; ++r)
        policyRow(kPensionBase[r], 5 + r);
    totalRow(45, "年金保険合計", kPensionTotal, 7, kGrey);
    totalRow(79, "生命保険料控除額", kLifeDeduction, 8, kLightYellow);

    // Non-life insurance.
    const int nonLifeTop = 60 + rowTop(9) + 120 + 60;
    // The second frame starts 60 below the first one's bottom: 60 + 3525 + 60 = 3645.
    Frame2.setCaption(QStringLiteral("損害保険控除"));
    Frame2.place(120, nonLifeTop, 11100, rowTop(6) + 120);
    // These are also numbered out of column order: 53 heads the contractor column and 52 the
    // resident column.
    const int nonLifeHeadings[] = {49, 50, 51, 53, 52, 54, 55, 56};
    const char* nonLifeHeadingTexts[] = {"保険会社等", "種　　類", "期間", "契　約　者",
                                         "居住者等",   "続柄",     "満期", "保　険　料"};
    for (int c = 0; c < 8; ++c) {
        newBox(nonLifeHeadings[c], &Frame2, kNonLifeColumnsAt[c].left, rowTop(0),
               kNonLifeColumnsAt[c].width, kRowHeight);
        heading(nonLifeHeadings[c], nonLifeHeadingTexts[c]);
    }
    for (int r = 0; r < kNonLifeRows; ++r) {
        const int base = kNonLifeBase[r];
        for (int c = 0; c < kNonLifeColumns; ++c) {
            newBox(base + kNonLifeOffset[c], &Frame2, kNonLifeColumnsAt[c].left, rowTop(1 + r),
                   kNonLifeColumnsAt[c].width, kRowHeight);
            entry(base + kNonLifeOffset[c], false);
        }
        newBox(base + kNonLifePremiumOffset, &Frame2, kNonLifeColumnsAt[7].left, rowTop(1 + r),
               kNonLifeColumnsAt[7].width, kRowHeight);
        entry(base + kNonLifePremiumOffset, true);
    }
    struct Typed {
        int captionBox;
        const char* text;
        int valueBox;
        bool result;
    };
    // The three totals take rows 3 to 5, with captions spanning the relation and maturity columns;
    // long-term and short-term are typed, and only the deduction is a locked result.
    const Typed nonLifeTotals[] = {{73, "長期保険料", kLongTerm, false},
                                   {77, "短期保険料", kShortTerm, false},
                                   {47, "損保控除額", kNonLifeDeduction, true}};
    for (int i = 0; i < 3; ++i) {
        const Typed& t = nonLifeTotals[i];
        const int top = rowTop(3 + i);
        newBox(t.captionBox, &Frame2, kNonLifeColumnsAt[5].left, top,
               kNonLifeColumnsAt[5].width + kNonLifeColumnsAt[6].width, kRowHeight);
        heading(t.captionBox, t.text, t.result);
        newBox(t.valueBox, &Frame2, kNonLifeColumnsAt[7].left, top, kNonLifeColumnsAt[7].width,
               kRowHeight);
        if (t.result)
            shown(t.valueBox, kLightYellow);
        else
            entry(t.valueBox, true);
    }

    // Below the frames: each box led by the button that names it.
    const int belowTop = nonLifeTop + rowTop(6) + 120 + 120;
    // belowTop lies 120 below the second frame's bottom: 3645 + 2490 + 120 = 6255.
    struct Led {
        platform::CommandButton* button;
        const char* caption;
        int valueBox, unitBox; // unitBox 0: the unit is Command9
        int left, top;
    };
    // Each value box starts 2700 to the right of its button and its unit 4500 to the right; the
    // right-hand pair starts at 5760, and the second line is 420 lower.
    const Led led[] = {
        {&Command5, "給与控除社保料呼出", kWithheld, 89, 120, belowTop},
        {&Command6, "申告社会保険料等", kDeclared, 87, 120, belowTop + 420},
        {&Command7, "小規模共済掛金", kMutualAid, 88, 5760, belowTop},
        {&Command8, "うち国民年金保険料の額", kNationalPension, 0, 5760, belowTop + 420},
    };
    for (const Led& l : led) {
        l.button->setCaption(QString::fromUtf8(l.caption));
        l.button->place(l.left, l.top, 2640, 375);
        newBox(l.valueBox, this, l.left + 2700, l.top, 1740, 375);
        // The withheld box is filled only from the ledger, so it is locked with a background of
        // its own.
        if (l.valueBox == kWithheld)
            shown(l.valueBox, 0x80000005);
        else
            entry(l.valueBox, true);
        if (l.unitBox) {
            newBox(l.unitBox, this, l.left + 4500, l.top, 480, 375);
            heading(l.unitBox, "円");
        } else {
            // The national pension's unit is Command9, so pressing it copies the declared amount
            // into that box.
            Command9.setCaption(QStringLiteral("円"));
            Command9.place(l.left + 4500, l.top, 480, 375);
        }
    }

    // The compute button stands 60 higher and is 615 tall, so it ends at 7710, inside the window's
    // 7950.
    const int buttonsTop = belowTop + 900;
    Command2.setCaption(QStringLiteral("データ呼出"));
    Command2.place(120, buttonsTop, 1800, 495);
    Command3.setCaption(QStringLiteral("クリア"));
    Command3.place(2040, buttonsTop, 1800, 495);
    Command1.setCaption(QStringLiteral("計　算　実　行"));
    Command1.place(5760, buttonsTop - 60, 3600, 615);
    Command1.setVbFont(kGothic, 14.25, true);
    Command4.setCaption(QStringLiteral("END"));
    Command4.place(10440, buttonsTop + 240, 735, 255);
    Command4.setVbFont(kGothic, 8.25);

    // The key boxes and "nenGO" are hidden, but the handlers still read their texts and clicks.
    for (platform::Control* hidden :
         {static_cast<platform::Control*>(&Text85), static_cast<platform::Control*>(&Text161),
          static_cast<platform::Control*>(&Text162), static_cast<platform::Control*>(&Command36)})
        hidden->widget()->hide();
    Command36.setCaption(QStringLiteral("nenGO"));
}

} // namespace yearend
