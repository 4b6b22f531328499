// The withholding ledger (源泉徴収簿): the employee's header, the pay table
// of the twelve months and the bonuses, the two blocks on the carried-over
// tax and the dependants declaration, and the year-end adjustment block.

#include "printing/pictures/formkit.h"
#include "printing/pictures/formpictures.h"
#include "printing/pictures/ledgerform.h"

#include <array>

namespace printing
{

using namespace kit;
using namespace ledgerform;

namespace
{

// The pay table's heading band is 11.5 mm tall. The months' total starts 0.6 mm below the last
// month's bottom edge at 152.5, which gives the double rule above 計. The bonuses start 0.5 mm
// below that total's foot at 160.1.
constexpr double kHeadTop = 21.0, kHeadBottom = 32.5;
constexpr double kMonthTotalTop = 153.1, kMonthTotalBottom = 160.1;
constexpr double kBonusTop = 160.6, kBonusTotalTop = 190.8, kBonusTotalBottom = 198.0;
// Six edges bound five bonus rows, and the last edge coincides with kBonusTotalTop. The loops over
// the rows rely on that when they pair each edge with the next.
constexpr std::array<double, 6> kBonusRows{160.6, 166.8, 172.8, 178.9, 184.9, 190.8};

// Each month row is 10 mm tall, so month 1 starts at 32.5, exactly kHeadBottom, and month 12 ends
// at 152.5. It is meant for m from 1 to 12.
double monthTop(int m)
{
    return 22.5 + 10 * m;
}

void marginTitle(QPainter& p)
{
    // The era and year are printed into the blank field at y 28 to 43.
    verticalCaption(p, QRectF(24, 44, 5, 9), QStringLiteral("年分"), 12);
    verticalCaption(p, QRectF(23.5, 58, 6, 138),
                    QStringLiteral("給与所得・退職所得に対する所得税源泉徴収簿"), 13);
}

// The 甲/乙 box is split at 15.15, halfway down the 10.9 mm header (9.7 + 5.45), and both captions
// fill one half each.
void header(QPainter& p)
{
    // 甲欄 / 乙欄, the column of the withholding table that applies.
    const QRectF kind(22.0, 9.7, 9.5, 10.9);
    box(p, kind, kFrame);
    rule(p, kind.left(), 15.15, kind.right(), 15.15);
    caption(p, QRectF(kind.left(), 9.7, kind.width(), 5.45), QStringLiteral("甲 欄"), 6);
    caption(p, QRectF(kind.left(), 15.15, kind.width(), 5.45), QStringLiteral("乙 欄"), 6);

    const double h = kHeaderBottom - kHeaderTop;
    const QRectF frame(kTableLeft, kHeaderTop, kHeaderRight - kTableLeft, h);
    // The shaded cells are the caption columns: 所属, 職名, 住所 and 氏名. They are filled before any rule
    // or frame is drawn, so the later strokes lie on top of the fill.
    shade(p, QRectF(kTableLeft, kHeaderTop, kMonth - kTableLeft, h));
    shade(p, QRectF(68.7, kHeaderTop, 74.7 - 68.7, h));
    shade(p, QRectF(kAddressCaption, kHeaderTop, kAddressLeft - kAddressCaption, h));
    shade(p, QRectF(kNameCaption, kHeaderTop, kNameLeft - kNameCaption, h));
    for (double x :
         {kMonth, 68.7, 74.7, kAddressCaption, kAddressLeft, kNameCaption, kNameLeft, kNumberLeft})
        rule(p, x, frame.top(), x, frame.bottom());
    box(p, frame, kFrame);
    caption(p, QRectF(kTableLeft, kHeaderTop, 9.0, h), QStringLiteral("所 属"), 7);
    // The dashed rules at half height split the 所属 field here and the 職名 field below into an upper
    // and a lower line.
    dashedRule(p, kMonth, 15.15, 68.7, 15.15);
    caption(p, QRectF(68.7, kHeaderTop, 6.0, h), QStringLiteral("職\n名"), 7);
    dashedRule(p, 74.7, 15.15, kAddressCaption, 15.15);
    caption(p, QRectF(kAddressCaption, kHeaderTop, kAddressLeft - kAddressCaption, h),
            QStringLiteral("住\n所"), 7);
    text(p, kAddressLeft + 0.5, 10.3, QStringLiteral("(郵便番号　　　－　　　　)"), 5);
    caption(p, QRectF(kNameCaption, kHeaderTop, kNameLeft - kNameCaption, h),
            QStringLiteral("氏\n名"), 7);
    text(p, kNameLeft + 0.4, 10.3, QStringLiteral("(フリガナ)"), 5);
    // The birth date line: the era and the numbers print between these.
    text(p, kNameLeft + 0.3, kBirthLineTop, QStringLiteral("(生年月日"), 4.5);
    text(p, kEraChoicesLeft, kBirthLineTop, QStringLiteral("明・大・昭・平"), 4.5);
    text(p, kYearMark, kBirthLineTop, QStringLiteral("年"), 5);
    text(p, kMonthMark, kBirthLineTop, QStringLiteral("月"), 5);
    text(p, kDayMark, kBirthLineTop, QStringLiteral("日)"), 5);
    // 整理番号 takes the top 3.6 mm of its cell, and the dashed rule at 13.3 (9.7 + 3.6) separates it
    // from the number field below.
    caption(p, QRectF(kNumberLeft, kHeaderTop, kHeaderRight - kNumberLeft, 3.6),
            QStringLiteral("整 理 番 号"), 5.5, Qt::AlignLeft | Qt::AlignVCenter);
    dashedRule(p, kNumberLeft, 13.3, kHeaderRight, 13.3);
}

void payTableHeader(QPainter& p)
{
    const double h = kHeadBottom - kHeadTop;
    // The whole heading band is shaded at once. The 支給月日 column is then split 6.5 mm down into a
    // caption above and month and day halves below, divided at kDayRule.
    shade(p, QRectF(kTableLeft, kHeadTop, kTableRight - kTableLeft, h));
    verticalCaption(p, QRectF(kTableLeft, kHeadTop, kDivision - kTableLeft, h),
                    QStringLiteral("区分"), 6.5);
    verticalCaption(p, QRectF(kDivision, kHeadTop, kMonth - kDivision, h), QStringLiteral("月区分"),
                    6);
    caption(p, QRectF(kMonth, kHeadTop, kPayDay - kMonth, 6.5), QStringLiteral("支給\n月日"), 6);
    rule(p, kMonth, kHeadTop + 6.5, kPayDay, kHeadTop + 6.5);
    caption(p, QRectF(kMonth, kHeadTop + 6.5, kDayRule - kMonth, h - 6.5), QStringLiteral("月"), 6);
    caption(p, QRectF(kDayRule, kHeadTop + 6.5, kPayDay - kDayRule, h - 6.5), QStringLiteral("日"),
            6);
    rule(p, kDayRule, kHeadTop + 6.5, kDayRule, kHeadBottom);
    caption(p, QRectF(kPay, kHeadTop, kInsurance - kPay, h), QStringLiteral("総 支 給 金 額"), 7);
    caption(p, QRectF(kInsurance, kHeadTop, kAfterInsurance - kInsurance, h),
            QStringLiteral("社会保険料\n等の控除額"), 6.5);
    caption(p, QRectF(kAfterInsurance, kHeadTop, kAfterInsuranceRight - kAfterInsurance, h),
            QStringLiteral("社会保険料等\n控除後の給与\n等の金額"), 6.5);
    caption(p, QRectF(kDependantsLeft, kHeadTop, kTax - kDependantsLeft, h),
            QStringLiteral("扶養\n親族等\nの数"), 6);
    caption(p, QRectF(kTax, kHeadTop, kAdjustment - kTax, h), QStringLiteral("算 出 税 額"), 7);
    caption(p, QRectF(kAdjustment, kHeadTop, kNetTax - kAdjustment, h),
            QStringLiteral("年末調整\nによる過不\n足税額"), 6);
    caption(p, QRectF(kNetTax, kHeadTop, kTableRight - kNetTax, h),
            QStringLiteral("差 引 徴 収\n税　　　額"), 7);
}

// The unit marks in the top right corner of a row's cells, right of where
// the printed amounts end.
void unitMarks(QPainter& p, double top)
{
    // Each mark sits a fixed 2.0 to 2.6 mm left of its column's right edge, and 人 marks the
    // dependants column ending at kTax. The only caller passes monthTop(1), so the marks appear in
    // the first month row alone.
    const double size = 5, y = top + 0.3;
    text(p, kInsurance - 2.6, y, QStringLiteral("円"), size);
    text(p, kAfterInsurance - 2.0, y, QStringLiteral("円"), size);
    text(p, kAfterInsuranceRight - 2.2, y, QStringLiteral("円"), size);
    text(p, kTax - 2.2, y, QStringLiteral("人"), size);
    text(p, kAdjustment - 2.2, y, QStringLiteral("円"), size);
    text(p, kNetTax - 2.2, y, QStringLiteral("円"), size);
    text(p, kTableRight - 2.4, y, QStringLiteral("円"), size);
}

// The rows of totals open the columns of pay (①, ④), social insurance
// (②, ⑤) and the tax withheld (③, ⑥) with a circled number in their top
// left corner, small enough to stay above the amount printed in the row.
void totalCircles(QPainter& p, double top, const std::array<const char*, 3>& numbers)
{
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Index 0, 1 and 2 pick the left edges of pay, insurance and net tax, so the array passed
        // must hold exactly three numbers.
        const double left = std::array<double, 3>{kPay, kInsurance, kNetTax}[i];
        // The circle is 1.9 mm across and centred 1.35 mm down, so its top stays 0.4 mm below the
        // row's top edge.
        circled(p, QPointF(left + 1.6, top + 1.35), 1.9, QString::fromUtf8(numbers[i]));
    }
}

void columnRules(QPainter& p, double top, double bottom, bool withMonth)
{
    // With withMonth false the rules start at kPayDay, which equals kPay at 53.0. The total rows'
    // 計 then spans the division and month columns with no rule through it. The table's outer left
    // and right edges are not in the list; the frame drawn at the end of payTable supplies them.
    const double fromX = withMonth ? kDivision : kPayDay;
    for (double x : {kDivision, kMonth, kPayDay, kInsurance, kAfterInsurance, kAfterInsuranceRight,
                     kDependantsLeft, kTax, kAdjustment, kNetTax})
        if (x >= fromX)
            rule(p, x, top, x, bottom);
}

void payTable(QPainter& p)
{
    payTableHeader(p);
    rule(p, kTableLeft, kHeadBottom, kTableRight, kHeadBottom);
    // The months: the month numbers are part of the form, the pay day is
    // split into its month and day by a dashed rule.
    for (int m = 1; m <= 12; ++m) {
        const double top = monthTop(m), bottom = top + 10;
        // Row bottoms start at kDivision, so the 区分 column stays open for the vertical 給料・手当等
        // caption.
        rule(p, kDivision, bottom, kTableRight, bottom);
        // A dashed rule at mid-row halves every cell from the pay column rightward.
        dashedRule(p, kPayDay, top + 5, kTableRight, top + 5);
        caption(p, QRectF(kDivision, top, kMonth - kDivision, 10), QString::number(m), 7);
    }
    columnRules(p, kHeadBottom, monthTop(12) + 10, true);
    dashedRule(p, kDayRule, kHeadBottom, kDayRule, monthTop(12) + 10);
    rule(p, kDivision, kHeadBottom, kDivision, monthTop(12) + 10);
    // The caption is centred on y 52.5 to 132.5, inside the month rows, which span 32.5 to 152.5.
    verticalCaption(p, QRectF(kTableLeft, kHeadBottom + 20, kDivision - kTableLeft, 80),
                    QStringLiteral("給料・手当等"), 8);
    unitMarks(p, monthTop(1));

    // The months' total, set off by a double rule.
    rule(p, kTableLeft, kMonthTotalTop, kTableRight, kMonthTotalTop);
    rule(p, kTableLeft, kMonthTotalBottom, kTableRight, kMonthTotalBottom);
    columnRules(p, kMonthTotalTop, kMonthTotalBottom, false);
    // 計 starts at kTableLeft because the total row has no division rule. In the bonus total below
    // it starts at kDivision instead, since 賞与等 runs through that row.
    caption(p, QRectF(kTableLeft, kMonthTotalTop, kPayDay - kTableLeft, 7), QStringLiteral("計"),
            8);
    totalCircles(p, kMonthTotalTop, {"1", "2", "3"});

    // The bonuses: five rows, the rate of each bonus's tax noted at the
    // right of its tax cell.
    rule(p, kTableLeft, kBonusTop, kTableRight, kBonusTop);
    // The loop starts at index 1 because the top edge at 160.6 has just been drawn across the full
    // width. The other edges start at kDivision, leaving 賞与等 its column.
    for (std::size_t i = 1; i < kBonusRows.size(); ++i)
        rule(p, kDivision, kBonusRows[i], kTableRight, kBonusRows[i]);
    columnRules(p, kBonusTop, kBonusTotalTop, true);
    dashedRule(p, kDayRule, kBonusTop, kDayRule, kBonusTotalTop);
    // Each band is inset 0.2 mm from its row's edges and ends 0.2 mm left of kAdjustment, inside
    // the tax column. For the first row it spans y 160.8 to 166.6.
    for (std::size_t i = 0; i + 1 < kBonusRows.size(); ++i) {
        const QRectF band(kAdjustment - 2.9, kBonusRows[i] + 0.2, 2.7,
                          kBonusRows[i + 1] - kBonusRows[i] - 0.4);
        verticalCaption(p, band, QStringLiteral("税率％"), 4.5);
    }
    // This caption covers the five bonus rows and the bonus total together, from 160.6 to 198.0.
    verticalCaption(
        p, QRectF(kTableLeft, kBonusTop, kDivision - kTableLeft, kBonusTotalBottom - kBonusTop),
        QStringLiteral("賞与等"), 8);
    rule(p, kDivision, kBonusTotalTop, kTableRight, kBonusTotalTop);
    columnRules(p, kBonusTotalTop, kBonusTotalBottom, false);
    caption(p, QRectF(kDivision, kBonusTotalTop, kPayDay - kDivision, 7.2), QStringLiteral("計"),
            8);
    totalCircles(p, kBonusTotalTop, {"4", "5", "6"});

    // The frame is drawn last, over the shading and rules. It runs from the heading's top at 21.0
    // to the bonus total's foot at 198.0.
    box(p, QRectF(kTableLeft, kHeadTop, kTableRight - kTableLeft, kBonusTotalBottom - kHeadTop),
        kFrame);
}

// Upper right: what the year before carried over, and the dependants
// declaration the withholding followed. The sheet prints nothing here.
void upperRightBlocks(QPainter& p)
{
    const QRectF carried(168.0, 21.0, 114.0, 16.0);
    shade(p, QRectF(carried.left(), carried.top(), 28.0, carried.height()));
    // Only the column-heading row of the right part is shaded. The 28 mm caption cell on the left
    // is shaded on its own line above.
    shade(p, QRectF(196.0, 21.0, 86.0, 5.0));
    caption(p, QRectF(168.0, 21.0, 28.0, 16.0),
            QStringLiteral("前年の年末調整に\n基づき繰り越した\n過不足税額"), 6);
    rule(p, 196.0, 21.0, 196.0, 37.0);
    rule(p, 196.0, 26.0, 282.0, 26.0);
    rule(p, 196.0, 31.5, 282.0, 31.5);
    for (double x : {212.0, 232.0, 257.0})
        rule(p, x, 21.0, x, 37.0);
    caption(p, QRectF(196.0, 21.0, 16.0, 5.0), QStringLiteral("区 分"), 6);
    caption(p, QRectF(212.0, 21.0, 20.0, 5.0), QStringLiteral("月 区 分"), 6);
    caption(p, QRectF(232.0, 21.0, 25.0, 5.0), QStringLiteral("還付又は徴収した税額"), 6);
    caption(p, QRectF(257.0, 21.0, 25.0, 5.0), QStringLiteral("未 払 税 額"), 6);
    caption(p, QRectF(196.0, 26.0, 16.0, 5.5), QStringLiteral("超 過 額"), 6);
    caption(p, QRectF(196.0, 31.5, 16.0, 5.5), QStringLiteral("不 足 額"), 6);
    // The 円 marks stand at the right of the two amount rows, 超過額 and 不足額.
    for (double y : {26.0, 31.5})
        text(p, 279.8, y + 0.2, QStringLiteral("円"), 5);
    box(p, carried, kFrame);

    const QRectF declared(168.0, 39.0, 114.0, 25.0);
    shade(p, QRectF(168.0, 39.0, 114.0, 10.0));
    caption(p, QRectF(168.0, 39.0, 114.0, 4.0), QStringLiteral("扶 養 控 除 等 の 申 告"), 6.5);
    rule(p, 168.0, 43.0, 282.0, 43.0);
    // The first and last entries are the block's own edges, which the frame at the end draws. The
    // loop therefore draws only the seven inner rules.
    const std::array<double, 9> cols{168.0, 180.0, 192.0, 212.0, 228.0, 239.3, 250.6, 262.0, 282.0};
    for (std::size_t i = 1; i + 1 < cols.size(); ++i)
        rule(p, cols[i], i >= 5 && i <= 6 ? 45.5 : 43.0, cols[i], 64.0);
    rule(p, 228.0, 45.5, 262.0, 45.5);
    caption(p, QRectF(168.0, 43.0, 12.0, 6.0), QStringLiteral("区 分"), 6);
    caption(p, QRectF(180.0, 43.0, 12.0, 6.0), QStringLiteral("月 日"), 6);
    caption(p, QRectF(192.0, 43.0, 20.0, 6.0), QStringLiteral("扶養控除等\n申告書の提出"), 5.5);
    caption(p, QRectF(212.0, 43.0, 16.0, 6.0), QStringLiteral("控除対象配偶\n者の有無"), 5.5);
    caption(p, QRectF(228.0, 43.0, 34.0, 2.5), QStringLiteral("扶養親族等の数"), 5);
    caption(p, QRectF(228.0, 45.5, 11.3, 3.5), QStringLiteral("特 定"), 5);
    caption(p, QRectF(239.3, 45.5, 11.3, 3.5), QStringLiteral("老 人"), 5);
    caption(p, QRectF(250.6, 45.5, 11.4, 3.5), QStringLiteral("その他"), 5);
    caption(p, QRectF(262.0, 43.0, 20.0, 6.0), QStringLiteral("障害者等\nの数"), 5.5);
    rule(p, 168.0, 49.0, 282.0, 49.0);
    const std::array<QString, 3> rowNames{QStringLiteral("年 初"), QStringLiteral("異 動"),
                                          QStringLiteral("異 動")};
    // The three rows start at 49, 54 and 59 and fill the block down to its bottom at 64. Each row
    // gets the same choice captions and a 人 mark 2.3 mm left of each count column's right edge.
    for (int r = 0; r < 3; ++r) {
        const double top = 49.0 + 5.0 * r;
        if (r > 0)
            rule(p, 168.0, top, 282.0, top);
        caption(p, QRectF(168.0, top, 12.0, 5.0), rowNames[std::size_t(r)], 6);
        caption(p, QRectF(192.0, top, 20.0, 5.0), QStringLiteral("提出・未提出"), 5.5);
        caption(p, QRectF(212.0, top, 16.0, 5.0), QStringLiteral("有 ・ 無"), 5.5);
        for (double right : {239.3, 250.6, 262.0, 282.0})
            text(p, right - 2.3, top + 2.9, QStringLiteral("人"), 5);
    }
    box(p, declared, kFrame);
}

// One row of the year-end block: its circled number, its caption and the
// numbers of the amount and tax boxes it holds.
struct YearEndRow {
    double top, bottom;
    const char* label;
    const char* text;
    const char* amount; // circled number in the 金額 cell, or nullptr
    const char* tax;    // circled number in the 税額 cell, or nullptr
    bool wide;          // the caption runs across the 金額 column
};

constexpr double kYeTop = 65.1, kYeHeadBottom = 69.9, kYeBottom = 198.0;
constexpr double kNotesTop = 84.5, kNotesBottom = 130.8;

// The rows are contiguous, each bottom equalling the next top, from kYeHeadBottom at 69.9 to
// kYeBottom at 198.0. An empty text skips the caption. The last row is the settlement area that
// settlementRows fills, and the empty row above it is where differenceCaption writes.
const std::array<YearEndRow, 19> kYearEndRows{{
    {69.9, 74.8, "", "給料・手当等", "1", "3", false},
    {74.8, 79.6, "", "賞与等", "4", "6", false},
    {79.6, 84.5, "", "計", "7", "8", false},
    {84.5, 89.4, "", "給与所得控除後の給与等の金額", "9", nullptr, false},
    {89.4, 94.3, "", "社会保険料等控除額\n(給与等からの控除分)", "10", nullptr, false},
    {94.3, 99.2, "", "申告による社会保険料の控除分", "11", nullptr, false},
    {99.2, 104.1, "", "申告による小規模企業\n共済等掛金の控除分", "12", nullptr, false},
    {104.1, 109.0, "", "生命保険料の控除額", "13", nullptr, false},
    {109.0, 113.9, "", "損害保険料の控除額", "14", nullptr, false},
    {113.9, 118.8, "", "配偶者特別控除額", "15", nullptr, false},
    {118.8, 123.7, "", "配偶者控除額、扶養控除額、基礎控除\n額及び障害者等の控除額の合計額", "16",
     nullptr, false},
    {123.7, 130.8, "", "所得控除額の合計額", "17", nullptr, false},
    {130.8, 137.7, "", "差引課税給与所得金額(⑨－⑰)\n及び算出年税額", "18", "19", false},
    {137.7, 142.7, "", "住宅借入金等特別控除額", nullptr, "20", true},
    {142.7, 147.6, "", "年調年税額(⑲－⑳)", nullptr, "21", true},
    {147.6, 152.5, "", "年調定率控除額", nullptr, "22", true},
    {152.5, 158.9, "", "年税額(㉑－㉒)", nullptr, "23", true},
    {158.9, 163.8, "", "", nullptr, "24", true},
    {163.8, 198.0, "", "", nullptr, nullptr, true},
}};

void settlementRows(QPainter& p)
{
    // 超過額の精算 (rows ㉕ to ㉙) and 不足額の精算 (㉚, ㉛), which the
    // sheet leaves empty for the hand.
    const double top = 163.8, step = (kYeBottom - top) / 7;
    const std::array<const char*, 7> captions{
        "本年最後の給与から徴収する税額に充当する金額",
        "未払給与に係る未徴収の税額に充当する金額",
        "差引還付する金額",
        "同上のうち本年中に還付する金額",
        "同上のうち翌年において還付する金額",
        "本年最後の給与から徴収する金額",
        "翌年に繰り越して徴収する金額",
    };
    for (int i = 0; i < 7; ++i) {
        const double y = top + step * i;
        if (i > 0)
            rule(p, i == 5 ? kYeLeft : kYeLeft + 5.0, y, kYeRight, y);
        // The circled numbers run 25 + i, from 25 to 31. Each sits 7.3 mm in and is centred
        // vertically in its row.
        circled(p, QPointF(kYeLeft + 7.3, y + step / 2), 3.0, QString::number(25 + i));
        caption(p, QRectF(kYeLeft + 9.2, y, kYeTax - kYeLeft - 9.2, step),
                QString::fromUtf8(captions[std::size_t(i)]), 6, Qt::AlignLeft | Qt::AlignVCenter);
    }
    rule(p, kYeLeft + 5.0, top, kYeLeft + 5.0, kYeBottom);
    verticalCaption(p, QRectF(kYeLeft, top, 5.0, step * 5), QStringLiteral("超過額の精算"), 6);
    verticalCaption(p, QRectF(kYeLeft, top + step * 5, 5.0, step * 2), QStringLiteral("不足額"),
                    5.5);
}

void differenceCaption(QPainter& p)
{
    // The sheet strikes out 超過額 (from x 186) or 不足額 (from x 216) with
    // "＝＝＝＝" printed at y 159, so the words stand exactly there.
    const double size = 10, y = 159.5;
    // 差引 is measured with textWidthMm and placed so that it ends exactly at x 186, where 超過額
    // begins.
    text(p, 186.0 - textWidthMm(QStringLiteral("差引"), size), y, QStringLiteral("差引"), size);
    text(p, 186.0, y, QStringLiteral("超過額"), size);
    text(p, 204.0, y, QStringLiteral("又は"), size);
    text(p, 216.0, y, QStringLiteral("不足額"), size);
    text(p, 232.5, y + 1.2, QStringLiteral("(㉓－⑧)"), 5.5);
}

void yearEndBlock(QPainter& p)
{
    shade(p, QRectF(kYeLeft, kYeTop, kYeRight - kYeLeft, kYeHeadBottom - kYeTop));
    caption(p, QRectF(kYeLeft, kYeTop, kYeAmount - kYeLeft, 4.8), QStringLiteral("区　　分"), 7);
    caption(p, QRectF(kYeAmount, kYeTop, kYeTax - kYeAmount, 4.8), QStringLiteral("金　　額"), 7);
    caption(p, QRectF(kYeTax, kYeTop, kYeRight - kYeTax, 4.8), QStringLiteral("税　　額"), 7);
    rule(p, kYeAmount, kYeTop, kYeAmount, kYeHeadBottom);
    // The 税額 rule runs the block's full height. The 金額 rule is drawn here only through the
    // heading; each row that is not wide adds its own segment in the loop.
    rule(p, kYeTax, kYeTop, kYeTax, kYeBottom);

    for (const YearEndRow& row : kYearEndRows) {
        const double h = row.bottom - row.top;
        // Rows ⑨ to ⑰ lie between 84.5 and 130.8. Their top rules stop at kYeTax, leaving the 税額
        // column open for the notes. For example, the row at 84.5 to 89.4 qualifies, while the
        // rows at 79.6 and 130.8 do not.
        const bool inNotes = row.top >= kNotesTop && row.bottom <= kNotesBottom;
        rule(p, kYeLeft, row.top, inNotes ? kYeTax : kYeRight, row.top);
        if (!row.wide)
            rule(p, kYeAmount, row.top, kYeAmount, row.bottom);
        if (row.amount)
            circled(p, QPointF(kYeAmount + kYeCircleCentre, row.top + h / 2), kYeCircleDiameter,
                    QString::fromUtf8(row.amount));
        if (row.tax)
            circled(p, QPointF(kYeTax + kYeCircleCentre, row.top + h / 2), kYeCircleDiameter,
                    QString::fromUtf8(row.tax));
        // Wide rows let the caption run across the 金額 column up to kYeTax, matching the missing 金額
        // rule for them.
        if (*row.text)
            caption(
                p,
                QRectF(kYeLeft + 0.6, row.top, (row.wide ? kYeTax : kYeAmount) - kYeLeft - 1.2, h),
                QString::fromUtf8(row.text), 6.5, Qt::AlignLeft | Qt::AlignVCenter);
    }
    text(p, kYeTax - 2.2, kYeHeadBottom + 0.2, QStringLiteral("円"), 5);
    text(p, kYeRight - 2.2, kYeHeadBottom + 0.2, QStringLiteral("円"), 5);
    differenceCaption(p);
    settlementRows(p);

    // Beside ⑨ to ⑰ the 税額 column holds four notes, each a caption over
    // a bracketed amount that ends at x 275.
    struct Note {
        double top, bottom, amountTop;
        const char* caption;
    };
    const std::array<Note, 4> notes{{
        {84.5, 93.4, 89.0, "配偶者の合計所得金額"},
        {93.4, 100.6, 96.0, "個人年金保険料支払額"},
        {100.6, 110.6, 104.0, "長期損害保険料支払額"},
        {110.6, 120.4, 115.0, "⑩のうち小規模企業共済等\n掛金の金額"},
    }};
    for (const Note& n : notes) {
        // The first note starts at kNotesTop and gets no dashed rule over it. The later notes are
        // divided by thin dashed rules.
        if (n.top > kNotesTop)
            dashedRule(p, kYeTax, n.top, kYeRight, n.top, 0.15);
        caption(
            p,
            QRectF(kYeTax + 0.4, n.top + 0.1, kYeRight - kYeTax - 0.8, n.amountTop - n.top - 0.2),
            QString::fromUtf8(n.caption), 5.5, Qt::AlignLeft | Qt::AlignVCenter);
        // Both brackets take their x from ledgerform, where the open bracket's right edge is
        // worked out from its 11 pt size. Amounts printed into the form can therefore fall between
        // the brackets.
        text(p, kNoteOpenLeft, n.amountTop, QStringLiteral("("), kNoteOpenPoints);
        text(p, kNoteCloseLeft, n.amountTop + 1.0, QStringLiteral("円)"), 7);
    }
    box(p, QRectF(kYeLeft, kYeTop, kYeRight - kYeLeft, kYeBottom - kYeTop), kFrame);
}

} // namespace

// The five parts occupy separate regions of the sheet: the margin, the header, the pay table up to
// x 166.7, and the right column from x 168. The order of the calls therefore does not decide what
// covers what.
void paintLedgerForm(QPainter& p)
{
    marginTitle(p);
    header(p);
    payTable(p);
    upperRightBlocks(p);
    yearEndBlock(p);
}

} // namespace printing
