// The insurance and spouse declaration (給与所得者の保険料控除申告書 兼
// 給与所得者の配偶者特別控除申告書): the title with its blank year, the
// header, the life, non-life, social insurance and mutual aid tables on the
// left, and the spouse special deduction on the right.

#include "printing/pictures/formkit.h"
#include "printing/pictures/formpictures.h"
#include "printing/pictures/insuranceform.h"

#include <array>

namespace printing
{

using namespace kit;
using namespace insuranceform;

namespace
{

// kLeft and kRight are the outer edges shared by the life and non-life tables. kLabelLeft is the
// left edge of their vertical labels.
constexpr double kLeft = 28.3, kRight = 183.0, kLabelLeft = 20.0;

void title(QPainter& p)
{
    // The era and year are printed into x 45 to 61.5, in front of 年分.
    text(p, 62.0, 7.8, QStringLiteral("年分"), 12);
    // The title has the same top, 7.8, as 年分, at the same 12 pt size.
    text(p, 72.5, 7.8,
         QStringLiteral("給与所得者の保険料控除申告書　兼　給与所得者の配偶者特別控除申告書"), 12);
}

void header(QPainter& p)
{
    // The header's band edges are literals here, not taken from insuranceform.h.
    const double top = 14.7, mid = 25.3, bottom = 35.6;
    const QRectF frame(kLabelLeft, top, 282.5 - kLabelLeft, bottom - top);
    shade(p, QRectF(45.0, top, kPayerLeft - 45.0, bottom - top));
    shade(p, QRectF(kPayerRight, top, kEmployeeLeft - kPayerRight, bottom - top));
    // Only the two 3.6 mm caption strips of the right column are tinted; the cells under them are
    // left for the hand.
    shade(p, QRectF(kEmployeeRight, top, 282.5 - kEmployeeRight, 3.6));
    shade(p, QRectF(kEmployeeRight, mid, 282.5 - kEmployeeRight, 3.6));
    caption(p, QRectF(kLabelLeft, top, 25.0, 4.0), QStringLiteral("所轄税務署長"), 6);
    text(p, 31.5, 26.0, QStringLiteral("税務署長"), 7);
    for (double x : {45.0, kPayerLeft, kPayerRight, kEmployeeLeft, kEmployeeRight})
        rule(p, x, top, x, bottom);
    rule(p, 45.0, mid, 282.5, mid);
    caption(p, QRectF(45.0, top, kPayerLeft - 45.0, mid - top),
            QStringLiteral("給与の支払者\nの名称(氏名)"), 6.5);
    caption(p, QRectF(45.0, mid, kPayerLeft - 45.0, bottom - mid),
            QStringLiteral("給与の支払者\nの所在地(住所)"), 6.5);
    caption(p, QRectF(kPayerRight, top, kEmployeeLeft - kPayerRight, mid - top),
            QStringLiteral("(フリガナ)\nあなたの氏名"), 6.5);
    caption(p, QRectF(kPayerRight, mid, kEmployeeLeft - kPayerRight, bottom - mid),
            QStringLiteral("あなたの住所\n又は居所"), 6.5);
    // The dashed rule separates the reading, above 19.2, from the name below it.
    dashedRule(p, kEmployeeLeft, 19.2, kEmployeeRight, 19.2, 0.15);
    // The ring's right edge is 240.6 + 1.2 = 241.8, which is 0.2 mm inside kEmployeeRight at
    // 242.0.
    circled(p, QPointF(kSealX, kSealY), kSealDiameter, QStringLiteral("印"));
    // The right column is 282.5 − 242.0 = 40.5 mm wide.
    const double birth = 282.5 - kEmployeeRight;
    rule(p, kEmployeeRight, top + 3.6, 282.5, top + 3.6);
    rule(p, kEmployeeRight, mid + 3.6, 282.5, mid + 3.6);
    caption(p, QRectF(kEmployeeRight, top, birth, 3.6), QStringLiteral("あなたの生年月日"), 5.5);
    // The era and date line fills the 7.0 mm between the strip and mid. The household head's cell
    // below its strip is left blank.
    caption(p, QRectF(kEmployeeRight, top + 3.6, birth, mid - top - 3.6),
            QStringLiteral("明・大・昭・平　　年　　月　　日"), 6);
    caption(p, QRectF(kEmployeeRight, mid, birth, 3.6),
            QStringLiteral("世帯主の氏名　(あなたとの続柄)"), 5.5);
    box(p, frame, kFrame);
}

constexpr const auto& kLifeCols = kLifeColumns;

void lifeTable(QPainter& p)
{
    // The band from top to sub holds the 受取人 head alone. From sub down to head, its name and
    // relationship sub-heads sit below it.
    const double top = 45.9, sub = 51.0, head = 59.3, bottom = 117.0;
    // These are the top edges of the body rows, including the general total (kLifeTotalTop) and
    // the first pension row (kPensionTop). The pension total row runs from 92.2 down to
    // pensionBottom.
    const std::array<double, 7> rows{59.3, 64.8, 70.3, kLifeTotalTop, kPensionTop, 86.7, 92.2};
    const double pensionBottom = 97.7;
    shade(p, QRectF(kLeft, top, kRight - kLeft, head - top));
    verticalCaption(p, QRectF(kLabelLeft, top, kLeft - kLabelLeft, bottom - top),
                    QStringLiteral("生命保険料控除"), 8);
    caption(p, QRectF(34.4, top, 24.7, head - top), QStringLiteral("保険会社等\nの名称"), 6.5);
    caption(p, QRectF(59.1, top, 21.8, head - top), QStringLiteral("保険等の\n種類"), 6.5);
    caption(p, QRectF(80.9, top, 9.1, head - top), QStringLiteral("保険\n期間"), 6.5);
    caption(p, QRectF(90.0, top, 21.6, head - top), QStringLiteral("保険等の契約\n者の氏名"), 6.5);
    caption(p, QRectF(111.6, top, 30.5, sub - top), QStringLiteral("保険金等の受取人"), 6.5);
    caption(p, QRectF(111.6, sub, 21.8, head - sub), QStringLiteral("氏　名"), 6.5);
    caption(p, QRectF(133.4, sub, 8.7, head - sub), QStringLiteral("あなた\nとの続柄"), 5.5);
    rule(p, 111.6, sub, 142.1, sub);
    caption(p, QRectF(142.1, top, 27.3, head - top),
            QStringLiteral(
                "あなたが本年中に\n支払った保険料等\nの金額(分配を受けた\n剰余金等の控除後)"),
            5.5);
    caption(p, QRectF(169.4, top, 13.6, head - top), QStringLiteral("給与の支払\n者の確認印"), 5.5);
    // The two kind labels sit in the 6.1 mm column from kLeft to 34.4, which is kLifeCols[1].
    verticalCaption(p, QRectF(kLeft, head, 6.1, kPensionTop - head),
                    QStringLiteral("一般の生命保険料"), 6.5);
    verticalCaption(p, QRectF(kLeft, kPensionTop, 6.1, pensionBottom - kPensionTop),
                    QStringLiteral("個人年金保険料"), 6);

    // The totals of the two kinds are cells across the columns of the
    // policies, which stop at them.
    for (std::size_t i = 0; i < kLifeCols.size(); ++i) {
        // Edges 6 and 7 start at sub, under the first band of the head; all the others start at
        // the table's top.
        const double x = kLifeCols[i], from = i == 7 || i == 6 ? sub : top;
        // Edges 2 to 6 bound the cells that the total rows span. They stop at kLifeTotalTop and
        // again at 92.2, so each total reads across from 34.4 to 142.1 unbroken.
        if (i >= 2 && i <= 6) {
            rule(p, x, from, x, kLifeTotalTop);
            rule(p, x, kPensionTop, x, 92.2);
        } else {
            rule(p, x, from, x, pensionBottom);
        }
    }
    // Each row rule starts at 34.4, except the one at kPensionTop. That one starts at kLeft, so it
    // also divides the two kind labels.
    for (double y : rows)
        rule(p, y == kPensionTop ? kLeft : 34.4, y, kRight, y);
    rule(p, kLeft, head, kRight, head);
    // The totals of the two kinds, with the unit mark of the premium column.
    const std::array<std::pair<double, const char*>, 2> totals{
        {{kLifeTotalTop, "一般の生命保険料の合計　(a)"}, {92.2, "個人年金保険料の合計　(b)"}}};
    for (const auto& [y, words] : totals) {
        // The general total is 80.8 − 75.7 = 5.1 mm high. The pension total is 97.7 − 92.2 = 5.5
        // mm.
        const double h = y == kLifeTotalTop ? kPensionTop - kLifeTotalTop : 5.5;
        // The tint is inset by 0.1 mm, half of kRule. Since it is painted after the rules, this
        // keeps the rules' ink showing; 34.5 + 107.6 ends at 142.1.
        shade(p, QRectF(34.4 + 0.1, y + 0.1, 107.6, h - 0.2));
        caption(p, QRectF(34.4, y, 107.7, h), QString::fromUtf8(words), 7,
                Qt::AlignRight | Qt::AlignVCenter);
    }
    // A yen mark is placed at the top of the first row of each kind, at 167.2, inside the premium
    // column that ends at 169.4.
    for (double y : {59.3, kPensionTop})
        text(p, 167.2, y + 0.2, QStringLiteral("円"), 5);

    // The deduction: ① and ② computed from (a) and (b), and their sum.
    rule(p, kLeft, pensionBottom, kRight, pensionBottom);
    // half = 107.35, the boundary between the ① and ② rows.
    const double half = (pensionBottom + bottom) / 2;
    // The split rule stops at 157.0, so the sum cell from 157.0 to 183.0 spans both rows.
    rule(p, kLeft, half, 157.0, half);
    // The rule at 130.0 divides the captions from the ① and ② amount cells, which run from 130.0
    // to 157.0.
    rule(p, 130.0, pensionBottom, 130.0, bottom);
    rule(p, kLifeDeductionLeft, pensionBottom, kLifeDeductionLeft, bottom);
    // A ring of 3.0 mm at kLeft + 2.5 reaches kLeft + 4.0. The caption starts half a millimetre
    // further right, at kLeft + 4.5.
    circled(p, QPointF(kLeft + 2.5, (pensionBottom + half) / 2), 3.0, QStringLiteral("1"));
    caption(p, QRectF(kLeft + 4.5, pensionBottom, 97.2, half - pensionBottom),
            QStringLiteral("一般の生命保険料の控除額\n((a)の金額を計算式に当てはめて計算した金額)"),
            6.5, Qt::AlignLeft | Qt::AlignVCenter);
    circled(p, QPointF(kLeft + 2.5, (half + bottom) / 2), 3.0, QStringLiteral("2"));
    caption(p, QRectF(kLeft + 4.5, half, 97.2, bottom - half),
            QStringLiteral("個人年金保険料の控除額\n((b)の金額を計算式に当てはめて計算した金額)"),
            6.5, Qt::AlignLeft | Qt::AlignVCenter);
    // These yen marks sit at 154.6, 2.4 mm before the amount cells' right edge at 157.0.
    text(p, 154.6, pensionBottom + 0.3, QStringLiteral("円"), 5);
    text(p, 154.6, half + 0.3, QStringLiteral("円"), 5);
    // The sum cell's tinted head is 5.0 mm high. Its two captions, 2.8 and then 2.4 mm tall from +
    // 2.6, overlap by 0.2 mm so that they fit inside it.
    shade(p, QRectF(157.1, pensionBottom + 0.1, 25.8, 5.0));
    caption(p, QRectF(157.0, pensionBottom, 26.0, 2.8), QStringLiteral("計(①＋②)"), 6);
    caption(p, QRectF(157.0, pensionBottom + 2.6, 26.0, 2.4), QStringLiteral("(最高100,000円)"), 5);
    // This yen mark is placed low in the sum cell at a fixed y, larger than the others, at 6 pt.
    text(p, 180.4, 110.9, QStringLiteral("円"), 6);
    box(p, QRectF(kLeft, top, kRight - kLeft, bottom - top), kFrame);
}

void nonLifeTable(QPainter& p)
{
    // The top sits 0.3 mm, half of kFrame, below the life table's bottom. The ink of the two
    // frames therefore overlaps from 117.0 to 117.3.
    const double top = 117.3, sub = 123.5, head = 131.6, bottom = 163.7;
    const double rowA = 142.8, rowB = 148.4;
    shade(p, QRectF(kLeft, top, kRight - kLeft, head - top));
    verticalCaption(p, QRectF(kLabelLeft, top, kLeft - kLabelLeft, bottom - top),
                    QStringLiteral("損害保険料控除"), 8);
    const auto& cols = kNonLifeColumns;
    caption(p, QRectF(28.3, top, 21.7, head - top), QStringLiteral("保険会社等\nの名称"), 6.5);
    caption(p, QRectF(cols[1], top, cols[2] - cols[1], head - top),
            QStringLiteral("保険等の種類\n(目的)"), 6.5);
    caption(p, QRectF(cols[2], top, cols[3] - cols[2], head - top), QStringLiteral("保険\n期間"),
            6.5);
    caption(p, QRectF(80.7, top, 21.8, head - top), QStringLiteral("保険等の契約\n者の氏名"), 6.5);
    caption(p, QRectF(102.5, top, 30.8, sub - top),
            QStringLiteral("保険等の対象となった家屋等に\n居住又は保険等の対象となった人"), 5.5);
    caption(p, QRectF(102.5, sub, 22.0, head - sub), QStringLiteral("氏　名"), 6.5);
    caption(p, QRectF(124.5, sub, 8.8, head - sub), QStringLiteral("あなた\nとの続柄"), 5.5);
    rule(p, 102.5, sub, 133.3, sub);
    caption(p, QRectF(133.3, top, 8.8, head - top),
            QStringLiteral("満期返\n戻金等\nの支払\nの有無"), 5.5);
    caption(p, QRectF(142.1, top, 27.5, head - top),
            QStringLiteral(
                "あなたが本年中に\n支払った保険料等\nの金額(分配を受けた\n剰余金等の控除後)"),
            5.5);
    caption(p, QRectF(169.6, top, 13.4, head - top), QStringLiteral("給与の支払\n者の確認印"), 5.5);
    // Edges 1 to 8 are inner edges. Edge 5, at 124.5, starts at sub so it divides only name from
    // relationship under the shared head. All of them stop at rowA, above the totals.
    for (std::size_t i = 1; i + 1 < cols.size(); ++i)
        rule(p, cols[i], i == 5 ? sub : top, cols[i], rowA);
    // This gives two policy rows, from head to 137.3 and from 137.3 to rowA.
    for (double y : {head, 137.3, rowA})
        rule(p, kLeft, y, kRight, y);
    text(p, 167.4, head + 0.2, QStringLiteral("円"), 5);

    // The long-term Ⓐ and short-term Ⓑ totals, then what each deducts.
    caption(p, QRectF(kLeft, rowA, 63.0, rowB - rowA), QStringLiteral("長期損害保険料の合計"), 7,
            Qt::AlignRight | Qt::AlignVCenter);
    // A ring of 3.6 mm centred at 94.3 spans 92.5 to 96.1, just before the long-term box at 96.8.
    // The caption to its left is right-aligned so it ends against the ring.
    circled(p, QPointF(94.3, (rowA + rowB) / 2), 3.6, QStringLiteral("A"));
    caption(p, QRectF(121.2, rowA, 32.5, rowB - rowA), QStringLiteral("短期損害保険料の合計"), 7,
            Qt::AlignRight | Qt::AlignVCenter);
    // A ring of 3.6 mm centred at 155.6 spans 153.8 to 157.4, just before the short-term box at
    // kShortTermLeft, 157.9.
    circled(p, QPointF(155.6, (rowA + rowB) / 2), 3.6, QStringLiteral("B"));
    for (double x : {kLongTermLeft, kLongTermRight, kShortTermLeft})
        rule(p, x, rowA, x, rowB);
    // The short-term box is drawn whole with kRule, out to kShortTermRight.
    box(p, QRectF(kShortTermLeft, rowA, kShortTermRight - kShortTermLeft, rowB - rowA));
    // Each yen mark sits 2.6 mm before its box's right edge: 121.2 and 183.5.
    text(p, 118.6, rowA + 1.6, QStringLiteral("円"), 6);
    text(p, 180.4, rowA + 1.6, QStringLiteral("円"), 6);
    rule(p, kLeft, rowB, kRight, rowB);
    // These edges bound the result cells of Ⓐ (71.8 to 92.2) and Ⓑ (124.6 to 144.9), the tinted 合計
    // label (144.9 to 151.8) and the total from 151.8 to the frame.
    for (double x : {kLongResultLeft, kLongResultRight, kShortResultLeft, kShortResultRight,
                     kNonLifeTotalLeft})
        rule(p, x, rowB, x, bottom);
    // The caption begins with の, so the circled A to its left reads as its first word. It runs
    // from kLeft + 4.6 to 71.9, just beside the result cell.
    caption(p, QRectF(kLeft + 4.6, rowB, 39.0, bottom - rowB),
            QStringLiteral("の金額を計算式Ⅰに\n当てはめて計算した金\n額(最高15,000円)"), 6.5,
            Qt::AlignLeft | Qt::AlignVCenter);
    // A ring of 3.4 mm at kLeft + 2.4 reaches kLeft + 4.1, clear of the caption at kLeft + 4.6.
    circled(p, QPointF(kLeft + 2.4, rowB + 4.2), 3.4, QStringLiteral("A"));
    // The Ⓑ caption spans from 96.8 to 124.4, just before its result cell at 124.6.
    caption(p, QRectF(92.2 + 4.6, rowB, 27.6, bottom - rowB),
            QStringLiteral("の金額を計算\n式Ⅱに当ては\nめて計算した\n金額"), 6.5,
            Qt::AlignLeft | Qt::AlignVCenter);
    circled(p, QPointF(92.2 + 2.4, rowB + 3.4), 3.4, QStringLiteral("B"));
    shade(p, QRectF(144.9 + 0.1, rowB + 0.1, 6.7, bottom - rowB - 0.2));
    verticalCaption(p, QRectF(144.9, rowB, 6.9, bottom - rowB), QStringLiteral("合計"), 7);
    caption(p, QRectF(151.8, rowB, 31.2, 3.0), QStringLiteral("(最高15,000円)"), 5);
    // Each yen mark sits 2.4 mm before the right edge of a result cell: 92.2, 144.9 and 183.0.
    for (double x : {92.2, 144.9, 183.0})
        text(p, x - 2.4, rowB + 0.3, QStringLiteral("円"), 5);
    box(p, QRectF(kLeft, top, kRight - kLeft, bottom - top), kFrame);
}

void socialAndMutualAid(QPainter& p)
{
    // There are three body rows of 5 mm, then the total row from 193.5 to 198.7.
    const double top = 168.5, head = 178.5, bottom = 198.7;
    const std::array<double, 5> rows{178.5, 183.5, 188.5, 193.5, 198.7};
    verticalCaption(p, QRectF(kLabelLeft, top, kLeft - kLabelLeft, bottom - top),
                    QStringLiteral("社会保険料控除"), 7);
    shade(p, QRectF(kLeft, top, 119.0 - kLeft, head - top));
    const auto& cols = kSocialColumns;
    caption(p, QRectF(28.3, top, 18.7, head - top), QStringLiteral("社会保険\nの種類"), 6.5);
    caption(p, QRectF(47.0, top, 18.7, head - top), QStringLiteral("保険料支払\n先の名称"), 6.5);
    // The head row's captions keep from the frame above them what the others
    // keep from a rule.
    const double inside = top + (kFrame - kRule) / 2;
    // inside = 168.5 + (0.6 − 0.2) / 2 = 168.7, so this caption's band runs from 168.7 to 173.1.
    caption(p, QRectF(65.7, inside, 30.6, top + 4.6 - inside),
            QStringLiteral("保険料を負担することに\nなっている人"), 5.5);
    rule(p, 65.7, top + 4.6, 96.3, top + 4.6);
    caption(p, QRectF(65.7, top + 4.6, 19.3, head - top - 4.6), QStringLiteral("氏　名"), 6);
    caption(p, QRectF(85.0, top + 4.6, 11.3, head - top - 4.6), QStringLiteral("あなたと\nの続柄"),
            5);
    caption(p, QRectF(96.3, top, 22.7, head - top),
            QStringLiteral("あなたが本年中\nに支払った保険\n料の金額"), 6);
    // Edges 1 to 4 stop at rows[3], above the total. Edge 3, at 85.0, starts below the shared
    // 負担する人 head.
    for (std::size_t i = 1; i + 1 < cols.size(); ++i)
        rule(p, cols[i], i == 3 ? top + 4.6 : top, cols[i], rows[3]);
    // Only edge 4, at 96.3, continues through the total row. The total caption spans 28.3 to 96.3,
    // and its amount sits from 96.3 to 119.0.
    rule(p, cols[4], rows[3], cols[4], bottom);
    // These rules draw the tops of rows 0 to 3. The last row's bottom comes from the frame.
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        rule(p, kLeft, rows[r], 119.0, rows[r]);
    // As in the life table, the tint is inset 0.1 mm, half of kRule, so the rules drawn before it
    // still show.
    shade(p, QRectF(kLeft + 0.1, rows[3] + 0.1, 96.3 - kLeft - 0.2, bottom - rows[3] - 0.2));
    caption(p, QRectF(kLeft, rows[3], 96.3 - kLeft, bottom - rows[3]),
            QStringLiteral("合計(控除額)"), 7, Qt::AlignRight | Qt::AlignVCenter);
    text(p, 116.6, head + 0.2, QStringLiteral("円"), 5);
    box(p, QRectF(kLeft, top, 119.0 - kLeft, bottom - top), kFrame);

    // Small-enterprise mutual aid and the like.
    const double left = 121.0, right = kMutualAidRight, amount = kMutualAidAmountLeft;
    shade(p, QRectF(left, top, 6.0, bottom - top));
    shade(p, QRectF(left + 6.0, top, right - left - 6.0, head - top));
    // The label is inset 0.2 mm at both ends, like the head captions. Its twelve 6 pt characters
    // need 12 × 2.117 = 25.4 mm of the 29.2 mm available, so they keep their size and stand 27.08
    // / 11 ≈ 2.46 mm apart.
    verticalCaption(p, QRectF(left, inside, 6.0, bottom - top - 2 * (inside - top)),
                    QStringLiteral("小規模企業共済等掛金控除"), 6);
    caption(p, QRectF(left + 6.0, top, amount - left - 6.0, head - top), QStringLiteral("種　　類"),
            6.5);
    caption(p, QRectF(amount, top, right - amount, head - top),
            QStringLiteral("あなたが本年中\nに支払った掛金\nの金額"), 6);
    rule(p, left + 6.0, top, left + 6.0, bottom);
    rule(p, amount, top, amount, bottom);
    const std::array<const char*, 3> kinds{"独立行政法人中小企業基盤整備機構の共済契約の掛金",
                                           "確定拠出年金法に規定する企業型年金加入者掛金",
                                           "確定拠出年金法に規定する個人型年金加入者掛金"};
    // Rules are drawn at rows[0] to rows[3]. Only the first three rows get a kind; the fourth is
    // the total.
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        rule(p, left + 6.0, rows[r], right, rows[r]);
        if (r < kinds.size())
            caption(p, QRectF(left + 6.0, rows[r], amount - left - 6.0, rows[r + 1] - rows[r]),
                    QString::fromUtf8(kinds[r]), 5.5, Qt::AlignLeft | Qt::AlignVCenter);
    }
    shade(p, QRectF(left + 6.1, rows[3] + 0.1, amount - left - 6.2, bottom - rows[3] - 0.2));
    caption(p, QRectF(left + 6.0, rows[3], amount - left - 6.0, bottom - rows[3]),
            QStringLiteral("合計(控除額)"), 7, Qt::AlignRight | Qt::AlignVCenter);
    text(p, right - 2.4, head + 0.2, QStringLiteral("円"), 5);
    // The frame runs from 121.0 to kMutualAidRight, 183.5. It stands apart from the social table,
    // which closes at 119.0.
    box(p, QRectF(left, top, right - left, bottom - top), kFrame);
}

void spousePart(QPainter& p)
{
    // caption2 is the left edge of the value cells for the spouse's name and address. The labels
    // sit to its left.
    const double left = 188.0, right = kSpouseRight, caption2 = kSpouseValueLeft;
    // top equals the life table's top, so both columns of the sheet begin on the same line.
    const double top = 45.9, own = 52.5, name = 59.2, address = 70.1, income = 81.0;
    const double amount = 100.0, amountBottom = 106.6;
    shade(p, QRectF(left, top, right - left, own - top));
    caption(p, QRectF(left, top, right - left, own - top), QStringLiteral("配 偶 者 特 別 控 除"),
            9);
    rule(p, left, own, right, own);
    // The own-income caption spans from 188 to 250. The rule at 250 and the yen mark at right −
    // 2.4 (272.8) bound its value cell.
    caption(p, QRectF(left, own, 62.0, name - own),
            QStringLiteral("あなたの本年中の合計所得金額の見積額"), 6.5,
            Qt::AlignLeft | Qt::AlignVCenter);
    rule(p, left + 62.0, own, left + 62.0, name);
    text(p, right - 2.4, own + 0.3, QStringLiteral("円"), 5);

    shade(p, QRectF(left, name, caption2 - left, income - name));
    for (double y : {name, address, income})
        rule(p, left, y, right, y);
    rule(p, caption2, name, caption2, income);
    caption(p, QRectF(left, name, caption2 - left, address - name),
            QStringLiteral("(フリガナ)\n配偶者の氏名"), 6.5);
    // As in the header, the dashed rule divides the reading, above it, from the name, below it.
    dashedRule(p, caption2, 64.2, right, 64.2, 0.15);
    caption(p, QRectF(left, address, caption2 - left, income - address),
            QStringLiteral("配偶者の住所\n又は居所"), 6.5);

    // The spouse's income estimate, for the hand.
    const double rowH = (amount - income) / 3;
    // The three income rows are (100 − 81) / 3 ≈ 6.33 mm high. A 14 mm tinted label spans all of
    // them.
    shade(p, QRectF(left, income, 14.0, amount - income));
    verticalCaption(p, QRectF(left, income, 14.0, amount - income), QStringLiteral("合計所得"), 6);
    rule(p, left + 14.0, income, left + 14.0, amount);
    const std::array<const char*, 3> kinds{"給 与 所 得", "その他の所得", "合計所得金額の見積額"};
    for (int r = 0; r < 3; ++r) {
        const double y = income + rowH * r;
        if (r > 0)
            rule(p, left + 14.0, y, right, y);
        // Each kind is captioned from 202 to 230. The rules at 230 and 252.5 give two amount
        // columns, marked with yen at 250.0 and 272.8.
        caption(p, QRectF(left + 14.0, y, 28.0, rowH), QString::fromUtf8(kinds[std::size_t(r)]), 6);
        text(p, 250.0, y + 0.3, QStringLiteral("円"), 5);
        text(p, right - 2.4, y + 0.3, QStringLiteral("円"), 5);
    }
    rule(p, left + 42.0, income, left + 42.0, amount);
    rule(p, 252.5, income, 252.5, amount);
    rule(p, left, amount, right, amount);

    // The deduction, in ten-thousands of yen: two one-digit boxes.
    shade(p, QRectF(left, amount, kDigit1Left - left, amountBottom - amount));
    // The caption stops 1 mm before the first digit box. The boxes are 4 mm wide each, at 251.7
    // and 255.9, with a 0.2 mm gap between them, and the unit follows at 260.4.
    caption(p, QRectF(left, amount, kDigit1Left - left - 1.0, amountBottom - amount),
            QStringLiteral("配偶者特別控除額 (下の表で求めた金額)"), 7,
            Qt::AlignLeft | Qt::AlignVCenter);
    box(p, QRectF(kDigit1Left, amount, kDigit1Right - kDigit1Left, amountBottom - amount));
    box(p, QRectF(kDigit2Left, amount, kDigit2Right - kDigit2Left, amountBottom - amount));
    text(p, kDigit2Right + 0.5, amount + 1.6, QStringLiteral("万円"), 9);
    // This frame closes everything from the title cell down to the digit boxes. The band table
    // below has its own frame.
    box(p, QRectF(left, top, right - left, amountBottom - top), kFrame);

    // How the deduction follows the spouse's income.
    const double tableTop = 111.0, headBottom = 117.0, rowStep = 5.0;
    const std::array<std::pair<const char*, const char*>, 10> bands{{
        {"380,000円超　400,000円未満", "38万円"},
        {"400,000円以上　450,000円未満", "36万円"},
        {"450,000円以上　500,000円未満", "31万円"},
        {"500,000円以上　550,000円未満", "26万円"},
        {"550,000円以上　600,000円未満", "21万円"},
        {"600,000円以上　650,000円未満", "16万円"},
        {"650,000円以上　700,000円未満", "11万円"},
        {"700,000円以上　750,000円未満", "6万円"},
        {"750,000円以上　760,000円未満", "3万円"},
        {"760,000円以上", "0円"},
    }};
    // tableBottom = 117.0 + 5.0 × 10 = 167.0, one 5 mm row per band.
    const double split = 248.0, tableBottom = headBottom + rowStep * bands.size();
    shade(p, QRectF(left, tableTop, right - left, headBottom - tableTop));
    caption(p, QRectF(left, tableTop, split - left, headBottom - tableTop),
            QStringLiteral("配偶者の合計所得金額の見積額"), 6.5);
    caption(p, QRectF(split, tableTop, right - split, headBottom - tableTop),
            QStringLiteral("配偶者特別控除額"), 6.5);
    rule(p, split, tableTop, split, tableBottom);
    // The rule at each band's top starts with headBottom, the head's bottom. The table's last edge
    // comes from the frame.
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const double y = headBottom + rowStep * i;
        rule(p, left, y, right, y);
        // The band text keeps 2 mm from both sides of its column. The amount keeps 2 mm from the
        // right edge.
        caption(p, QRectF(left + 2.0, y, split - left - 4.0, rowStep),
                QString::fromUtf8(bands[i].first), 6.5, Qt::AlignLeft | Qt::AlignVCenter);
        caption(p, QRectF(split, y, right - split - 2.0, rowStep),
                QString::fromUtf8(bands[i].second), 6.5, Qt::AlignRight | Qt::AlignVCenter);
    }
    box(p, QRectF(left, tableTop, right - left, tableBottom - tableTop), kFrame);
    // The note lines stand 2.8 mm apart, starting 2 mm below the table. Continuation lines are
    // indented 3 mm more than the numbered ones.
    const double size = 5.5;
    text(p, left, tableBottom + 2.0, QStringLiteral("(注意)"), size);
    text(p, left + 2.0, tableBottom + 4.8,
         QStringLiteral("1　あなたの合計所得金額が1,000万円を超える場合には、"), size);
    text(p, left + 5.0, tableBottom + 7.6,
         QStringLiteral("配偶者特別控除を受けることはできません。"), size);
    text(p, left + 2.0, tableBottom + 10.4,
         QStringLiteral("2　控除対象配偶者に該当する人については、この控除"), size);
    text(p, left + 5.0, tableBottom + 13.2, QStringLiteral("を受けることはできません。"), size);
}

} // namespace

void paintInsuranceForm(QPainter& p)
{
    // Each part paints its own region: the header from 14.7 to 35.6, the three left tables between
    // x 20 and 183.5, and the spouse part from x 188. No part's tint covers another part's ink.
    title(p);
    header(p);
    lifeTable(p);
    nonLifeTable(p);
    socialAndMutualAid(p);
    spousePart(p);
}

} // namespace printing
