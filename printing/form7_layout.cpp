// Where the print window's controls stand: the statement mock-up on the
// left, drawn as a table of boxed cells, and the shift, the sheets and the
// navigation on the right.
#include "printing/form7.h"

namespace printing
{

namespace
{
constexpr std::uint32_t kCaptionGrey = 0x00E0E0E0;
constexpr std::uint32_t kValueWhite = 0x00FFFFFF;
constexpr std::uint32_t kLightCyan = 0x00FFFFC0;
constexpr std::uint32_t kBlue = 0x00FF0000;
constexpr std::uint32_t kRed = 0x000000FF;
constexpr std::uint32_t kButtonFace = 0x8000000F;
const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

// The statement's cells, in twips inside the frame.
constexpr int kLeft = 120;
// A caption cell is 300 twips high and a value cell 390; at 1440 twips to the inch, a value cell
// is a little over a quarter inch.
constexpr int kCaptionHeight = 300;
constexpr int kValueHeight = 390;

// Gives a cell a one-pixel box; placed edge to edge, the boxes read as the rules of a table.
void boxed(platform::Label& l)
{
    l.setFrameShape(QFrame::Box);
    l.setLineWidth(1);
}
} // namespace

// Each call appends a new set of heading labels to headings_, so a second call would lay a second
// set over the first.
void Form7::layOut()
{
    setCaption(QStringLiteral("年末調整印刷"));
    // 13200 by 8100 twips: the frame's 120+9840 and the right column's 10140+2940 = 13080 both fit
    // across.
    setSizeTwips(13200, 8100);

    // The key boxes and the hidden buttons stay controls of the form but are never shown.
    for (platform::TextBox* t : {&Text9, &Text10, &Text161, &Text162})
        t->hide();
    for (platform::CommandButton* b :
         {&Command3, &Command4, &Command6, &Command7, &Command8, &Command5, &Command36})
        b->hide();
    Command3.setCaption(QStringLiteral("表示実行"));
    Command4.setCaption(QStringLiteral("配偶者あり"));
    Command6.setCaption(QStringLiteral("配偶者なし"));
    Command7.setCaption(QStringLiteral("クリア"));
    Command8.setCaption(QStringLiteral("特記事項呼出"));
    Command5.setCaption(QStringLiteral("データ呼出"));
    Command36.setCaption(QStringLiteral("nenGO"));

    Frame1.setCaption(QStringLiteral("源泉徴収票"));
    // Most rows of cells span 9480 twips from kLeft and end at 9600, leaving room inside the
    // 9840-wide frame.
    Frame1.place(120, 60, 9840, 7560);

    // Makes a new grey, centred caption cell owned by headings_, so it lives as long as the form;
    // `name` only names the control.
    auto heading = [this](const std::string& name, const char* text, int left, int top, int width,
                          int height) {
        auto l = std::make_unique<platform::Label>(this, name, &Frame1);
        l->place(left, top, width, height);
        l->setCaption(QString::fromUtf8(text));
        l->setAlignment(Qt::AlignCenter);
        l->setBackColor(kCaptionGrey);
        l->setVbFont(kGothic, 9);
        boxed(*l);
        headings_.push_back(std::move(l));
    };
    // Styles an existing value cell and stores its font in fonts_; a font set afterwards has to be
    // stored again, as the bold and smaller cells below do, or fonts_ keeps the earlier one.
    auto value = [this](platform::Label& l, int left, int top, int width, int height,
                        Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
        l.place(left, top, width, height);
        l.setAlignment(align);
        l.setBackColor(kValueWhite);
        l.setVbFont(kMincho, 10);
        boxed(l);
        fonts_[&l] = l.font();
    };

    // Top line: position, name, birth date.
    value(Label31, kLeft, 300, 1500, kValueHeight, Qt::AlignCenter);
    // value() paints the cell white, so the position's tint has to come after it.
    Label31.setBackColor(kLightCyan);
    // Text1 is a text box, not a Label, so it gets no box and no entry in fonts_.
    Text1.place(kLeft + 1560, 300, 4200, kValueHeight);
    Text1.setVbFont(kMincho, 11);
    value(Label50, kLeft + 5820, 300, 3660, kValueHeight, Qt::AlignCenter);

    // Kind, pay, pay after the employment deduction, deductions, tax.
    int y = 840;
    struct Column {
        const char* heading;
        platform::Label* label;
        int width;
    };
    const Column firstRow[] = {{"種　　別", &Label6, 1500},
                               {"支 払 金 額", &Label7, 2000},
                               {"給与所得控除後の金額", &Label8, 2000},
                               {"所得控除の額の合計額", &Label9, 2000},
                               {"源泉徴収税額", &Label10, 1860}};
    int x = kLeft;
    // Headings are named Label1 to Label5 by their place, and x grows by each width: 120, 1620,
    // 3620, 5620, 7620.
    for (int i = 0; i < 5; ++i) {
        const Column& c = firstRow[i];
        heading("Label" + std::to_string(i + 1), c.heading, x, y, c.width, kCaptionHeight);
        // Only the kind is centred; the amounts align right.
        value(*c.label, x, y + kCaptionHeight, c.width, kValueHeight,
              i == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        x += c.width;
    }
    // Replaces the Mincho that value() set, then stores the new font again.
    Label6.setVbFont(kGothic, 10);
    fonts_[&Label6] = Label6.font();
    for (platform::Label* bold : {&Label7, &Label10}) {
        bold->setVbFont(kMincho, 10, true);
        fonts_[bold] = bold->font();
    }

    // Spouse, spouse special deduction, dependants, disabled, social insurance.
    y = 1680;
    // 1680+600 = 2280: these values sit under two-tier headings, so they start two caption heights
    // down.
    const int v = y + 2 * kCaptionHeight;
    heading("Label11(0)", "配偶  者", kLeft, y, 900, 2 * kCaptionHeight);
    value(Label14, kLeft, v, 900, kValueHeight, Qt::AlignCenter);
    heading("Label11(1)", "配偶者特別控除", kLeft + 900, y, 1800, 2 * kCaptionHeight);
    value(Label15, kLeft + 900, v, 1800, kValueHeight);
    // The dependants heading spans its three 1000-wide sub-headings, 3000 in all; the disabled
    // heading below does the same over two.
    heading("Label11(2)", "扶  養  家  族  数", kLeft + 2700, y, 3000, kCaptionHeight);
    heading("Label12(0)", "特定", kLeft + 2700, y + kCaptionHeight, 1000, kCaptionHeight);
    heading("Label12(1)", "老人", kLeft + 3700, y + kCaptionHeight, 1000, kCaptionHeight);
    heading("Label13(0)", "その他", kLeft + 4700, y + kCaptionHeight, 1000, kCaptionHeight);
    value(Label16, kLeft + 2700, v, 1000, kValueHeight);
    value(Label17, kLeft + 3700, v, 1000, kValueHeight);
    value(Label18, kLeft + 4700, v, 1000, kValueHeight);
    heading("Label13(2)", "障 害 者", kLeft + 5700, y, 2000, kCaptionHeight);
    heading("Label13(3)", "特別", kLeft + 5700, y + kCaptionHeight, 1000, kCaptionHeight);
    heading("Label13(4)", "その他", kLeft + 6700, y + kCaptionHeight, 1000, kCaptionHeight);
    value(Label19, kLeft + 5700, v, 1000, kValueHeight);
    value(Label20, kLeft + 6700, v, 1000, kValueHeight);
    heading("Label13(1)", "社会保険料", kLeft + 7700, y, 1780, kCaptionHeight);
    // A half-height value in the second caption tier under the social-insurance heading, in 9 pt
    // so it fits 300 twips; the main amount sits below at v.
    value(Label30, kLeft + 7700, y + kCaptionHeight, 1780, kCaptionHeight);
    Label30.setVbFont(kMincho, 9);
    fonts_[&Label30] = Label30.font();
    value(Label21, kLeft + 7700, v, 1780, kValueHeight);

    // Insurance, housing and the three notes of the statement.
    y = 2820;
    // Six columns again, 4×1560+2×1620 = 9480 wide.
    const Column secondRow[] = {
        {"生命保険", &Label22, 1560},       {"損害保険", &Label23, 1560},
        {"住宅取得控除", &Label24, 1560},   {"配偶者合計所得", &Label25, 1560},
        {"個人年金保険料", &Label26, 1620}, {"長期損害保険料", &Label27, 1620}};
    // The heading names continue as Label13(5) to Label13(10), in the same order as secondRow.
    const char* secondNames[] = {"Label13(5)", "Label13(6)", "Label13(7)",
                                 "Label13(8)", "Label13(9)", "Label13(10)"};
    x = kLeft;
    for (int i = 0; i < 6; ++i) {
        const Column& c = secondRow[i];
        heading(secondNames[i], c.heading, x, y, c.width, kCaptionHeight);
        value(*c.label, x, y + kCaptionHeight, c.width, kValueHeight);
        x += c.width;
    }

    // Spouse and dependants by name.
    y = 3660;
    heading("Label13(11)", " 配偶者等:", kLeft, y, 1200, kValueHeight);
    x = kLeft + 1200;
    // Six name cells of 1380 after a 1200-wide heading: 1200+6×1380 = 9480.
    for (platform::Label* l : {&Label28, &Label33, &Label34, &Label35, &Label36, &Label37}) {
        value(*l, x, y, 1380, kValueHeight, Qt::AlignLeft | Qt::AlignVCenter);
        x += 1380;
    }

    // The employee's conditions on the left, the difference on the right.
    y = 4200;
    heading("Label13(12)", "[本人の条件]", kLeft, y, 1500, kValueHeight);
    x = kLeft + 1500;
    // Two rows of four 1200-wide cells from kLeft+1500 end at kLeft+6300; the two difference cells
    // start at kLeft+6420, span both rows (2×390 = 780 high) and end at kLeft+9480.
    for (platform::Label* l : {&Label29, &Label40, &Label46, &Label47}) {
        value(*l, x, y, 1200, kValueHeight, Qt::AlignCenter);
        x += 1200;
    }
    x = kLeft + 1500;
    for (platform::Label* l : {&Label41, &Label48, &Label49, &Label45}) {
        value(*l, x, y + kValueHeight, 1200, kValueHeight, Qt::AlignCenter);
        x += 1200;
    }
    value(Label38, kLeft + 6420, y, 1260, 2 * kValueHeight, Qt::AlignCenter);
    value(Label32, kLeft + 7680, y, 1800, 2 * kValueHeight);
    for (platform::Label* l : {&Label38, &Label32}) {
        l->setVbFont(kMincho, 12, true);
        l->setForeColor(kBlue);
        fonts_[l] = l->font();
    }
    // Set after value(), which made the cell white.
    Label32.setBackColor(kButtonFace);

    // The two remark lines.
    y = 5100;
    heading("Label39", "摘要", kLeft, y, 900, 2 * kValueHeight);
    value(Label42, kLeft + 900, y, 8580, kValueHeight, Qt::AlignLeft | Qt::AlignVCenter);
    value(Label43, kLeft + 900, y + kValueHeight, 8580, kValueHeight,
          Qt::AlignLeft | Qt::AlignVCenter);

    // Fixed-rate reduction and national pension.
    y = 6060;
    value(Label51, kLeft, y, 2100, kValueHeight, Qt::AlignLeft | Qt::AlignVCenter);
    value(Label52, kLeft + 2100, y, 2100, kValueHeight);
    value(Label53, kLeft + 4560, y, 2820, kValueHeight, Qt::AlignLeft | Qt::AlignVCenter);
    value(Label54, kLeft + 7380, y, 2100, kValueHeight);
    for (platform::Label* l : {&Label51, &Label52})
        l->setForeColor(kRed);
    for (platform::Label* l : {&Label53, &Label54})
        l->setForeColor(kBlue);
    // The bottom band loses the box and background value() gave it, so its cells read as coloured
    // text on the frame.
    for (platform::Label* l : {&Label51, &Label52, &Label53, &Label54}) {
        l->setFrameShape(QFrame::NoFrame);
        l->setAutoFillBackground(false);
    }

    // Right column: the shift of the statement prints, the sheets, the way on.
    const int rx = 10140, rw = 2940;
    Label44.place(rx, 120, rw, 600);
    Label44.setForeColor(kRed);
    Label44.setVbFont(kGothic, 8);
    // Japanese wraps between any two characters, so a wrapped note would
    // leave its last "い" alone on a line: one line, a little smaller.
    show(Label44, "※ 印刷はA4コピー用紙に印刷してください");
    struct Shift {
        platform::TextBox *before, *box, *after;
        const char *beforeText, *afterText;
        int top;
    };
    // Each shift is a row of three text boxes: the outer two are locked, unfocusable and frameless
    // on the button face, so they read as captions, and only the middle one, starting at 0, takes
    // typing; the rows at 780 and 1200 are 420 apart.
    for (const Shift& s : {Shift{&Text2, &Text3, &Text4, "右側へ", " mm 移動する", 780},
                           Shift{&Text5, &Text6, &Text7, "下方へ", " mm 移動する", 1200}}) {
        s.before->place(rx, s.top, 720, 360);
        s.box->place(rx + 720, s.top, 720, 360);
        s.after->place(rx + 1440, s.top, 1500, 360);
        s.before->setText(QString::fromUtf8(s.beforeText));
        s.after->setText(QString::fromUtf8(s.afterText));
        for (platform::TextBox* caption : {s.before, s.after}) {
            caption->setLocked(true);
            caption->setFocusPolicy(Qt::NoFocus);
            caption->setBackColor(kButtonFace);
            caption->setFrame(false);
        }
        s.box->setText(QStringLiteral("0"));
        s.box->setRightAligned(true);
    }
    Command9.setCaption(QStringLiteral("クリア"));
    // Placed under the right-hand captions, below the second row's 1200+360 = 1560.
    Command9.place(rx + 1440, 1620, 1500, 360);

    Frame2.setCaption(QStringLiteral("各種の印刷"));
    Frame2.place(rx, 2100, rw, 3600);
    struct Sheet {
        platform::CommandButton* button;
        const char* caption;
    };
    // Six buttons 480 high and 540 apart from 300: the last ends at 300+5×540+480 = 3480, inside
    // the frame's 3600.
    y = 300;
    for (const Sheet& s :
         {Sheet{&Command12, "源泉徴収票の印刷"}, Sheet{&Command11, "データのみ印刷"},
          Sheet{&Command1, "源泉徴収票のフォームのみ印刷"}, Sheet{&Command16, "源泉徴収簿"},
          Sheet{&Command17, "扶養控除等申告書"},
          Sheet{&Command18, "保険控除 兼 配偶者特別控除申告書"}}) {
        s.button->setCaption(QString::fromUtf8(s.caption));
        s.button->setWordWrap(true);
        // 120 in from each side of the frame: 2940−240 = 2700 wide.
        s.button->place(120, y, rw - 240, 480);
        y += 540;
    }
    // Broken at every blank, the caption would stand on three lines too small
    // to read; two lines keep the window's size of letters.
    Command18.setWordWrap(true, QStringLiteral("保険控除 兼\n配偶者特別控除申告書"));

    // The lower buttons step by 540, each 420 high: 5880, 6420, 6960, 7500, the last ending at
    // 7920 inside the 8100 window; previous and next split one row as 1440+60+1440 = 2940.
    Command2.setCaption(QStringLiteral("全員の一括印刷"));
    Command2.place(rx, 5880, rw, 420);
    Command13.setCaption(QStringLiteral("前の人"));
    Command13.place(rx, 6420, 1440, 420);
    Command10.setCaption(QStringLiteral("次の人"));
    Command10.place(rx + 1500, 6420, 1440, 420);
    Command14.setCaption(QStringLiteral("初期画面に戻る"));
    Command14.place(rx, 6960, rw, 420);
    Command15.setCaption(QStringLiteral("終　　了"));
    Command15.place(rx, 7500, rw, 420);
}

} // namespace printing
