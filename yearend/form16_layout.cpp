// The spouse and housing window's controls and the picture of the
// deduction table.

#include "yearend/boxfit.h"
#include "yearend/form16.h"

#include <QPainter>
#include <QPixmap>

namespace yearend
{

namespace
{

// Face name used for the window, its controls and the table picture.
const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
// Back colour given to the deduction box, Text3.
constexpr std::uint32_t kGrey = 0x00E0E0E0;

// The table of the spouse special deduction by the spouse's total income,
// 524 by 110 pixels: a heading and three numbered bands.
QPixmap deductionTablePicture()
{
    // Draws the table into a white pixmap whose size matches Picture1's place on the window.
    QPixmap pixmap(524, 110);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int left = 1, split = 232, right = 522, top = 1, headingBottom = 26, bottom = 108;
    // The heading ends at 26 and the frame at 108, so each band is (108 - 26) / 3 = 27 pixels
    // tall: 26 to 53, 53 to 80 and 80 to 107.
    const int rowHeight = (bottom - headingBottom) / 3;
    // The heading is shaded before any line is drawn, so the frame and rules land on top of the
    // shading.
    p.fillRect(QRect(left, top, right - left, headingBottom - top), QColor(0xE8, 0xE8, 0xE8));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(QRect(left, top, right - left, bottom - top));
    p.drawLine(split, top, split, bottom);
    p.drawLine(left, headingBottom, right, headingBottom);
    // Only the two rules between the three bands are drawn here; the heading line and the frame
    // close off the rest.
    for (int i = 1; i < 3; ++i)
        p.drawLine(left, headingBottom + rowHeight * i, right, headingBottom + rowHeight * i);

    QFont f(platform::fontFamily(kGothic));
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRect(left, top, split - left, headingBottom - top), Qt::AlignCenter,
               QStringLiteral("配偶者の合計所得金額"));
    p.drawText(QRect(split, top, right - split, headingBottom - top), Qt::AlignCenter,
               QStringLiteral("控　除　額"));
    const QString bands[3][2] = {
        {QStringLiteral("① 380,001円から400,000円未満"), QStringLiteral("380,000円")},
        {QStringLiteral("② 400,000円から750,000円未満"),
         QStringLiteral("380,000円－（合計所得金額－380,000円）")},
        {QStringLiteral("③ 750,000円から760,000円未満"), QStringLiteral("30,000円")},
    };
    // Band text is one pixel smaller than the heading text. Each label sits 6 pixels in from its
    // column's left edge, and each amount is right-aligned in its own column.
    f.setPixelSize(12);
    p.setFont(f);
    for (int i = 0; i < 3; ++i) {
        const int y = headingBottom + rowHeight * i;
        p.drawText(QRect(left + 6, y, split - left - 8, rowHeight),
                   Qt::AlignVCenter | Qt::AlignLeft, bands[i][0]);
        p.drawText(QRect(split + 6, y, right - split - 10, rowHeight),
                   Qt::AlignVCenter | Qt::AlignRight, bands[i][1]);
    }
    return pixmap;
}

} // namespace

// Places controls in twips; the two name rows hold text and the two amount rows are right-aligned.
void Form16::layOut()
{
    setCaption(QStringLiteral("配偶者特別控除・住宅取得控除"));
    setSizeTwips(9240, 6480);
    setFont(platform::vbFont(kGothic, 11.25));

    struct Row {
        platform::CommandButton* button;
        const char* caption;
        platform::TextBox* box;
        int top;
        bool amount;
    };
    const Row rows[] = {
        {&Command4, "フリガナ", &Text5, 240, false},
        {&Command8, "配偶者の氏名", &Text6, 660, false},
        {&Command6, "配偶者の所得金額", &Text2, 1080, true},
        {&Command1, "配偶者特別控除の額", &Text3, 1500, true},
    };
    // Each row puts its button at 240 and its box at 2700, with the tops 420 twips apart.
    for (const Row& r : rows) {
        r.button->setCaption(QString::fromUtf8(r.caption));
        r.button->place(240, r.top, 2400, 375);
        r.box->place(2700, r.top, 2520, 375);
        r.box->setRightAligned(r.amount);
        shrinkToFit(*r.box);
    }
    Text3.setBackColor(kGrey);

    Frame1.setCaption(QStringLiteral("配偶者の所得が分からない時"));
    // The frame's three controls were made with Frame1 as their parent, so their places below
    // count from the frame's corner.
    Frame1.place(5460, 900, 3540, 1380);
    Command2.setCaption(QStringLiteral("受取った給与賞与の計"));
    Command2.place(120, 300, 3300, 375);
    Text4.place(120, 780, 1920, 375);
    Text4.setRightAligned(true);
    shrinkToFit(Text4);
    Command7.setCaption(QStringLiteral("計算実行"));
    Command7.place(2160, 780, 1260, 375);

    Label1.setWordWrap(true);
    Label1.setCaption(
        QStringLiteral("配偶者の合計所得金額が38万円以下のとき又は76万円以上であるときは、"
                       "配偶者特別控除は受けられません。"));
    Label1.place(240, 2460, 8760, 600);
    Label1.setVbFont(kGothic, 10.5);

    // At 15 twips a pixel, 7860 by 1650 twips is 524 by 110 pixels, the picture's own size.
    Picture1.place(600, 3180, 7860, 1650);
    Picture1.setPixmap(deductionTablePicture());

    Command26.setCaption(QStringLiteral("住宅所得控除金額の入力"));
    Command26.place(240, 5040, 3000, 375);
    Text1.place(3300, 5040, 2400, 375);
    Text1.setRightAligned(true);
    shrinkToFit(Text1);

    // DATA loads, クリア clears, and the bold 計算実行 runs store.
    Command5.setCaption(QStringLiteral("DATA"));
    Command5.place(240, 5700, 1500, 495);
    Command10.setCaption(QStringLiteral("クリア"));
    Command10.place(1920, 5700, 1500, 495);
    Command3.setCaption(QStringLiteral("計算実行"));
    Command3.place(3600, 5700, 2400, 495);
    Command3.setVbFont(kGothic, 12, true);

    Command36.setCaption(QStringLiteral("nenGO"));
    // The year box, the key boxes and the nenGO button stay hidden; the code reads them for the
    // employee and year.
    for (QWidget* hidden : {static_cast<QWidget*>(&Text85), static_cast<QWidget*>(&Text161),
                            static_cast<QWidget*>(&Text162), static_cast<QWidget*>(&Command36)})
        hidden->hide();
}

} // namespace yearend
