// The dependants declaration (給与所得者の扶養控除等(異動)申告書): the title
// with its blank year, the payer's and the employee's header, the grid of
// the spouse and five dependants, and the parts the sheet leaves empty.

#include "printing/pictures/dependantsform.h"
#include "printing/pictures/formkit.h"
#include "printing/pictures/formpictures.h"

#include <array>

namespace printing
{

using namespace kit;
using namespace dependantsform;

namespace
{

void title(QPainter& p)
{
    // The era and year are printed into x 80 to 98, in front of 年分.
    text(p, 98.5, 6.9, QStringLiteral("年分"), 12);
    text(p, 111.0, 6.4, QStringLiteral("給与所得者の扶養控除等(異動)申告書"), 14);
    text(p, 226.0, 8.0, QStringLiteral("(　　年　　月　　日提出)"), 6.5);
}

void header(QPainter& p)
{
    // The frame runs from x 14 to 280.5, the same right edge as the grid's last column. Its height
    // is kHeadBottom − kHeadTop = 22.9 mm.
    const QRectF frame(14.0, kHeadTop, 280.5 - 14.0, kHeadBottom - kHeadTop);
    // The label columns are tinted over the whole header height: payer labels from 50 to
    // kPayerLeft and employee labels from kPayerRight to kEmployeeLeft. The hand-filled cells stay
    // white.
    shade(p, QRectF(50.0, kHeadTop, kPayerLeft - 50.0, frame.height()));
    shade(p, QRectF(kPayerRight, kHeadTop, kEmployeeLeft - kPayerRight, frame.height()));
    // Only the 3.6 mm caption strip above the birth date, household head and relationship cells is
    // tinted, from kBirthDateLeft to kAddressRight.
    shade(p, QRectF(kBirthDateLeft, kHeadTop, kAddressRight - kBirthDateLeft, 3.6));
    // The spouse column is 7 mm wide, so it ends at 273.5 + 7 = 280.5, exactly on the frame's
    // right edge.
    shade(p, QRectF(kAddressRight, kHeadTop, 7.0, frame.height()));

    // The tax office the declaration goes to.
    caption(p, QRectF(14.0, kHeadTop, 36.0, 4.0), QStringLiteral("所轄税務署長等"), 6);
    text(p, 33.0, 31.5, QStringLiteral("税務署長"), 7);
    text(p, 30.5, 41.5, QStringLiteral("市区町村長"), 7);
    // These vertical rules run the full header height. The outer edges at 14 and 280.5 come from
    // the frame.
    for (double x : {50.0, kPayerLeft, kPayerRight, kEmployeeLeft, kAddressRight})
        rule(p, x, kHeadTop, x, kHeadBottom);
    // The middle rule starts at 50 and stops at kAddressRight, so the tax office block and the
    // spouse column stay undivided.
    rule(p, 50.0, kHeadMid, kAddressRight, kHeadMid);
    caption(p, QRectF(50.0, kHeadTop, kPayerLeft - 50.0, kHeadMid - kHeadTop),
            QStringLiteral("給与の支払者\nの名称(氏名)"), 6.5);
    caption(p, QRectF(50.0, kHeadMid, kPayerLeft - 50.0, kHeadBottom - kHeadMid),
            QStringLiteral("給与の支払者\nの所在地(住所)"), 6.5);
    caption(p, QRectF(kPayerRight, kHeadTop, kEmployeeLeft - kPayerRight, kHeadMid - kHeadTop),
            QStringLiteral("(フリガナ)\nあなたの氏名"), 6.5);
    caption(p, QRectF(kPayerRight, kHeadMid, kEmployeeLeft - kPayerRight, kHeadBottom - kHeadMid),
            QStringLiteral("あなたの住所\n又は居所"), 6.5);

    // The name box: the reading above a dashed rule, the name below it.
    dashedRule(p, kEmployeeLeft, 31.2, kBirthDateLeft, 31.2, 0.15);
    // With a 2.4 mm diameter, the seal ring reaches 224.2 + 1.2 = 225.4. That keeps it 0.3 mm
    // inside the birth date column's edge at 225.7.
    circled(p, QPointF(kSealX, kSealY), kSealDiameter, QStringLiteral("印"));

    // Date of birth, head of household and relationship: for the hand.
    for (double x : {kBirthDateLeft, 245.0, 262.0})
        rule(p, x, kHeadTop, x, kHeadMid);
    // This rule closes the caption strip across all three hand cells. Below it, only the birth
    // date gets printed choices; the household head and relationship cells stay blank.
    rule(p, kBirthDateLeft, kHeadTop + 3.6, kAddressRight, kHeadTop + 3.6);
    caption(p, QRectF(kBirthDateLeft, kHeadTop, 245.0 - kBirthDateLeft, 3.6),
            QStringLiteral("あなたの生年月日"), 5.5);
    caption(p, QRectF(245.0, kHeadTop, 17.0, 3.6), QStringLiteral("世帯主の氏名"), 5.5);
    caption(p, QRectF(262.0, kHeadTop, kAddressRight - 262.0, 3.6),
            QStringLiteral("あなたとの続柄"), 5.5);
    // The strip (3.6), the era band (4.0) and the date band (4.4) stack to 12.0 mm. They end 0.1
    // above kHeadMid.
    caption(p, QRectF(kBirthDateLeft, kHeadTop + 3.6, 245.0 - kBirthDateLeft, 4.0),
            QStringLiteral("明・大・昭・平"), 5);
    // The blank date is right-aligned, so year, month and day end at the cell's right edge.
    caption(p, QRectF(kBirthDateLeft, kHeadTop + 7.6, 245.0 - kBirthDateLeft, 4.4),
            QStringLiteral("　年　月　日"), 5.5, Qt::AlignRight | Qt::AlignVCenter);

    // The address: the postal code bracket at its upper left.
    text(p, kEmployeeLeft + 0.7, kHeadMid + 0.6, QStringLiteral("(郵便番号　　　－　　　　)"), 5.5);

    // Whether the employee has a spouse.
    verticalCaption(p, QRectF(kAddressRight, kHeadTop + 0.5, 7.0, 12.0),
                    QStringLiteral("配偶者の有無"), 5.5);
    // The choice band runs from kHeadTop + 13.5 to + 22.0, half a millimetre below the rule at +
    // 13.0. It ends 0.9 mm above kHeadBottom.
    verticalCaption(p, QRectF(kAddressRight, kHeadTop + 13.5, 7.0, 8.5), QStringLiteral("有・無"),
                    6);
    rule(p, kAddressRight, kHeadTop + 13.0, 280.5, kHeadTop + 13.0);
    box(p, frame, kFrame);
}

// The grid: columns after 区分, and the rows of the spouse and dependants.
constexpr const auto& kCols = kGridColumns;
// kDivision is the left edge of the 区分 column. The head band ends at kGridHeadBottom, which equals
// kRows[0].
constexpr double kGridLeft = 30.0, kDivision = 38.3, kGridTop = 55.5, kGridHeadBottom = 65.6;
// These seven edges bound six rows: the spouse row of 9.0 mm, then five dependant rows of about 7
// mm each. kRows.back() is the grid's bottom.
constexpr std::array<double, 7> kRows{65.6, 74.6, 81.5, 88.5, 95.4, 102.4, 109.3};

void grid(QPainter& p)
{
    const double headH = kGridHeadBottom - kGridTop;
    shade(p, QRectF(kDivision, kGridTop, kCols.back() - kDivision, headH));
    // The vertical label column spans the full height from the head's top to the grid's bottom.
    shade(p, QRectF(kGridLeft, kGridTop, kDivision - kGridLeft, kRows.back() - kGridTop));
    verticalCaption(p, QRectF(kGridLeft, kGridTop, kDivision - kGridLeft, kRows.back() - kGridTop),
                    QStringLiteral("主たる給与から控除を受ける"), 7);
    caption(p, QRectF(kDivision, kGridTop, kCols[0] - kDivision, headH), QStringLiteral("区　分"),
            7);
    // There are nine heads for the nine columns between the ten edges of kCols. The loop reads
    // kCols[i + 1], so heads must stay one shorter than kCols.
    const std::array<const char*, 9> heads{"(フリガナ)\n氏　　名",
                                           "あなたと\nの続柄",
                                           "生年月日",
                                           "老人控除対象\n配偶者又は老\n人扶養親族",
                                           "特定扶養\n親族",
                                           "職　業",
                                           "住 所 又 は 居 所",
                                           "平成18年中の\n所得の見積額",
                                           "異動月日\n及び事由"};
    for (std::size_t i = 0; i < heads.size(); ++i)
        caption(p, QRectF(kCols[i], kGridTop, kCols[i + 1] - kCols[i], headH),
                QString::fromUtf8(heads[i]), 6.5);

    // Rules are drawn at every column edge except the last. The right edge comes from the frame at
    // kCols.back().
    for (std::size_t i = 0; i + 1 < kCols.size(); ++i)
        rule(p, kCols[i], kGridTop, kCols[i], kRows.back());
    rule(p, kDivision, kGridTop, kDivision, kRows.back());
    for (std::size_t r = 0; r + 1 < kRows.size(); ++r) {
        const double top = kRows[r], bottom = kRows[r + 1];
        // Rows 0 and 1 start at kDivision, so they also cross the 区分 column: row 0's top is the
        // head's bottom, and row 1's top divides block A from block B. The later rows start at
        // kCols[0], which leaves B's label undivided over all five dependants.
        rule(p, r == 0 || r == 1 ? kDivision : kCols[0], top, kCols.back(), top);
        // Era choices at the left of each date of birth.
        caption(p, QRectF(kEraChoicesLeft, top + 0.2, kEraChoicesWidth, bottom - top - 0.4),
                QStringLiteral("明・大\n昭・平"), 4);
        // The yen mark sits at 244.0, inside the income column that ends at 246.1.
        text(p, 244.0, top + 0.3, QStringLiteral("円"), 5);
        // Dependant rows are numbered 1 to 5 in a 2.4 mm cell at the name column's left. The
        // spouse row, r == 0, gets no number.
        if (r > 0)
            caption(p, QRectF(kCols[0], top, 2.4, bottom - top), QString::number(int(r)), 5);
    }
    // The spouse has no relationship and cannot be a specific dependant.
    strike(p, QRectF(kCols[1], kRows[0], kCols[2] - kCols[1], kRows[1] - kRows[0]));
    strike(p, QRectF(kCols[4], kRows[0], kCols[5] - kCols[4], kRows[1] - kRows[0]));

    // The ring spans 0.6 to 4.0 mm right of kDivision (centre 2.3, radius 1.7). The caption starts
    // at 4.3 mm, clear of it.
    circled(p, QPointF(kDivision + 2.3, (kRows[0] + kRows[1]) / 2), 3.4, QStringLiteral("A"));
    caption(p, QRectF(kDivision + 4.3, kRows[0], kCols[0] - kDivision - 4.3, kRows[1] - kRows[0]),
            QStringLiteral("控除対象\n配偶者"), 6);
    // B is centred over rows 1 to 6, the block of the five dependants.
    circled(p, QPointF(kDivision + 2.3, (kRows[1] + kRows.back()) / 2), 3.4, QStringLiteral("B"));
    caption(p,
            QRectF(kDivision + 4.3, kRows[1], kCols[0] - kDivision - 4.3, kRows.back() - kRows[1]),
            QStringLiteral("控除対象\n扶養親族"), 6);
    box(p, QRectF(kGridLeft, kGridTop, kCols.back() - kGridLeft, kRows.back() - kGridTop), kFrame);
}

void partC(QPainter& p)
{
    const double top = 113.0, head = 119.0, bottom = 140.0;
    // The tint is 8.3 + 13.9 = 22.2 mm wide, so it reaches 52.2, the same x as kGridColumns[0].
    shade(p, QRectF(kGridLeft, top, kDivision - kGridLeft + 13.9, bottom - top));
    // 52.2 + 125.8 = 178.0, the last entry of cols. The head of the wide description column, from
    // 178 to 280.5, is left untinted.
    shade(p, QRectF(52.2, top, 125.8, head - top));
    circled(p, QPointF(34.2, (top + bottom) / 2), 3.4, QStringLiteral("C"));
    caption(p, QRectF(38.3, top, 13.9, bottom - top),
            QStringLiteral("障害者、\n寡婦、寡\n夫又は勤\n労学生"), 6);
    // Eight edges give seven headed columns; the head loop reads cols[i + 1] in the same way as
    // the grid.
    const std::array<double, 8> cols{52.2, 72.0, 86.0, 104.0, 118.0, 136.0, 154.0, 178.0};
    const std::array<const char*, 7> heads{"区　分", "本　人", "控除対象\n配偶者", "扶養親族",
                                           "寡　婦", "寡　夫", "勤労学生"};
    for (std::size_t i = 0; i < heads.size(); ++i)
        caption(p, QRectF(cols[i], top, cols[i + 1] - cols[i], head - top),
                QString::fromUtf8(heads[i]), 6);
    // This caption spans from 178.0 to 178.0 + 102.5 = 280.5, the frame's right edge.
    caption(p, QRectF(178.0, top, 102.5, head - top),
            QStringLiteral("障害の程度又は寡婦、寡夫、勤労学生の内容"), 6);
    for (double x : cols)
        rule(p, x, top, x, bottom);
    rule(p, 52.2, head, 280.5, head);
    const std::array<const char*, 3> rows{"一般の障害者", "特別障害者", "同居特別障害者"};
    // The body is 140 − 119 = 21 mm high, so there are three rows of 7 mm.
    const double step = (bottom - head) / 3;
    for (int r = 0; r < 3; ++r) {
        const double y = head + step * r;
        // Row rules run only from 52.2 to 118.0, across 区分, 本人, 配偶者 and 扶養親族. The columns from 118
        // onward stay one cell over all three rows.
        if (r > 0)
            rule(p, 52.2, y, 118.0, y);
        caption(p, QRectF(52.2, y, 19.8, step), QString::fromUtf8(rows[std::size_t(r)]), 6);
        // The count mark sits at 116.0 in every row, inside the 扶養親族 column that ends at 118.0.
        text(p, 116.0, y + 0.3, QStringLiteral("人"), 5);
    }
    // The empty middle line spaces the two choices apart. caption shrinks the 5.5 pt size if the
    // three lines overflow the 21 mm cell.
    caption(p, QRectF(118.0, head, 18.0, bottom - head), QStringLiteral("一般の寡婦\n\n特別の寡婦"),
            5.5);
    box(p, QRectF(kGridLeft, top, 280.5 - kGridLeft, bottom - top), kFrame);
}

void partD(QPainter& p)
{
    const double top = 144.0, head = 152.0, bottom = 167.0;
    shade(p, QRectF(kGridLeft, top, 22.2, bottom - top));
    shade(p, QRectF(52.2, top, 228.3, head - top));
    circled(p, QPointF(34.2, (top + bottom) / 2), 3.4, QStringLiteral("D"));
    caption(p, QRectF(38.3, top, 13.9, bottom - top),
            QStringLiteral("他の所得\n者が控除\nを受ける\n扶養親族\n等"), 6);
    // These edges repeat values of kGridColumns as literals (52.2, 83.1, 97.1, 119.0, 169.9,
    // 246.1, 280.5), so a change there must be repeated here.
    const std::array<double, 9> cols{52.2, 83.1, 97.1, 119.0, 169.9, 201.0, 215.0, 246.1, 280.5};
    const std::array<const char*, 8> heads{"氏　　名",
                                           "あなたと\nの続柄",
                                           "生年月日",
                                           "住 所 又 は 居 所",
                                           "控除を受ける他の\n所得者の氏名",
                                           "あなたと\nの続柄",
                                           "住所又は居所",
                                           "異動月日\n及び事由"};
    for (std::size_t i = 0; i < heads.size(); ++i)
        caption(p, QRectF(cols[i], top, cols[i + 1] - cols[i], head - top),
                QString::fromUtf8(heads[i]), 6);
    for (double x : cols)
        rule(p, x, top, x, bottom);
    rule(p, 52.2, head, 280.5, head);
    // The 15 mm body is split at 159.5 into two 7.5 mm rows.
    rule(p, 52.2, (head + bottom) / 2, 280.5, (head + bottom) / 2);
    box(p, QRectF(kGridLeft, top, 280.5 - kGridLeft, bottom - top), kFrame);
}

void partE(QPainter& p)
{
    const double top = 171.0, bottom = 181.0;
    shade(p, QRectF(kGridLeft, top, 22.2, bottom - top));
    circled(p, QPointF(34.2, (top + bottom) / 2), 3.4, QStringLiteral("E"));
    caption(p, QRectF(38.3, top, 13.9, bottom - top), QStringLiteral("摘　要"), 6);
    // A single rule after the label leaves the whole remainder as one free-text cell.
    rule(p, 52.2, top, 52.2, bottom);
    box(p, QRectF(kGridLeft, top, 280.5 - kGridLeft, bottom - top), kFrame);
}

void notes(QPainter& p)
{
    // At 5.5 pt the em is about 1.94 mm. The lines stand 2.8 mm apart, leaving roughly 0.86 mm
    // between them.
    const double size = 5.5;
    text(p, 30.0, 184.5, QStringLiteral("(注意)"), size);
    text(p, 36.0, 187.3,
         QStringLiteral("1　この申告書は、あなたの給与について扶養控除、障害者控除などの控除を受け"
                        "るために提出するものです。"),
         size);
    text(p, 36.0, 190.1,
         QStringLiteral("2　控除対象配偶者や扶養親族の異動があったときは、その異動の日の後最初に給"
                        "与の支払を受ける日の前日までに異動の申告をしてください。"),
         size);
    text(p, 36.0, 192.9,
         QStringLiteral(
             "3　「所得の見積額」欄には、その年中の合計所得金額の見積額を記載してください。"),
         size);
}

} // namespace

void paintDependantsForm(QPainter& p)
{
    // The parts occupy separate vertical bands: title, header 25.9–48.8, grid 55.5–109.3, C
    // 113–140, D 144–167, E 171–181, then the notes. Because of this, no part's tint falls over
    // another's ink.
    title(p);
    header(p);
    grid(p);
    partC(p);
    partD(p);
    partE(p);
    notes(p);
}

} // namespace printing
