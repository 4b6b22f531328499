/*
 * Builds the employee window from one table of Placement rows. Each row gets its caption (if it
 * has one), position and font. Option and check captions then shrink until they fit. Focusable
 * rows are gathered and stably sorted by tab index into the window's tab order. After the table
 * come the vertical remarks caption, the address length limit, the status tooltips, Enter-as-Tab
 * on the main boxes, and captioning and hiding the hidden controls.
 */
#include "registry/form6.h"

#include <algorithm>

namespace registry
{

namespace
{

// The coordinates are in twips relative to the parent named in the member declaration. points is
// the font size, and tabIndex counts only for controls that take focus.
struct Placement {
    platform::Control* control;
    const char* caption; // nullptr for boxes
    int left, top, width, height;
    double points;
    int tabIndex;
};

// Tries each captioned control type in turn. A control of any other type, such as a text box, is
// left unchanged.
void setCaptionOf(platform::Control* c, const QString& caption)
{
    if (auto* b = dynamic_cast<platform::CommandButton*>(c))
        b->setCaption(caption);
    else if (auto* l = dynamic_cast<platform::Label*>(c))
        l->setCaption(caption);
    else if (auto* o = dynamic_cast<platform::OptionButton*>(c))
        o->setCaption(caption);
    else if (auto* k = dynamic_cast<platform::CheckBox*>(c))
        k->setCaption(caption);
    else if (auto* f = dynamic_cast<platform::Frame*>(c))
        f->setCaption(caption);
}

// An option's or a check box's caption, beside its circle or box, fits the
// width it stands in, so that it never runs into its neighbour.
void fitCaption(QAbstractButton* b)
{
    // The font shrinks in steps of 0.5 point while the button's size hint is wider than its width.
    // The test is "above 4", so a 9.75-point caption can reach 3.75: at 4.25 the loop still runs
    // once more.
    QFont f = b->font();
    while (f.pointSizeF() > 4 && b->sizeHint().width() > b->width()) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        b->setFont(f);
    }
}

// Labels and frames never enter the tab order, so their tabIndex values in the table have no
// effect.
bool takesFocus(platform::Control* c)
{
    return !dynamic_cast<platform::Label*>(c) && !dynamic_cast<platform::Frame*>(c);
}

} // namespace

void Form6::layOut()
{
    setCaption(QStringLiteral("会社登録・個人の登録"));
    setSizeTwips(6990, 7185);
    // The same face is given to every table row, each with its own size.
    const QString face = QStringLiteral("ＭＳ Ｐゴシック");
    setFont(platform::vbFont(face, 11.25));

    // Positions in twips inside the window or the frame named in the member
    // declaration; the tab index decides the Tab and Enter order.
    const Placement table[] = {
        {&Command11, "個人コード", 240, 240, 1215, 375, 11.25, 67},
        {&Text5, nullptr, 1440, 240, 1335, 345, 12, 1},
        {&Command4, "呼び出し", 2760, 240, 1335, 375, 12, 58},
        {&Command1, "DATA", 4080, 240, 975, 375, 12, 54},
        {&Command14, "ラストナンバー", 5040, 240, 1695, 375, 11.25, 75},
        {&Text6, nullptr, 1440, 600, 3255, 375, 12, 2},
        // The two labels reach further left than drawn, so that the IPA glyphs fit.
        {&Label7, "フリガナ", 360, 720, 1080, 255, 12, 55},
        {&Text7, nullptr, 1440, 960, 3255, 375, 12, 3},
        {&Label6, "氏　　名", 360, 1080, 1080, 255, 12, 56},
        {&Command17, "住所(上欄)", 240, 1320, 1215, 375, 11.25, 79},
        {&Text8, nullptr, 1440, 1320, 3255, 375, 12, 4},
        {&Command18, "住所(下欄)", 240, 1680, 1215, 375, 11.25, 80},
        {&Text15, nullptr, 1440, 1680, 3255, 375, 12, 78},
        {&Frame1, "生年月日", 480, 2160, 3735, 855, 9.75, 0},
        {&Command16, "次の人", 4440, 2520, 1215, 375, 11.25, 77},
        {&Command15, "前の人", 5640, 2520, 1215, 375, 11.25, 76},
        {&Frame2, "", 480, 3120, 1575, 1575, 12, 38},
        {&Frame3, "", 2040, 3120, 1575, 1335, 12, 50},
        {&Frame4, "", 3600, 3120, 1575, 2415, 12, 42},
        {&Frame5, "", 5160, 3120, 1455, 2055, 9.75, 61},
        {&Frame6, "", 480, 4560, 3135, 1095, 12, 29},
        {&Frame7, "特記事項　(前職等の記述）", 240, 5760, 5295, 975, 11.25, 23},
        {&Command6, "クリア", 5640, 5760, 1215, 375, 12, 59},
        {&Command3, "登録実行", 5640, 6120, 1215, 615, 12, 10},
        {&Command10, "END", 6360, 6840, 495, 240, 8.25, 19},
        {&Option1, "明治", 120, 240, 735, 255, 9.75, 16},
        {&Option3, "昭和", 960, 240, 735, 255, 9.75, 68},
        {&Text9, nullptr, 1800, 360, 375, 375, 12, 5},
        {&Text10, nullptr, 2400, 360, 375, 375, 12, 6},
        {&Text11, nullptr, 3000, 360, 375, 375, 12, 7},
        {&Option2, "大正", 120, 480, 735, 255, 9.75, 17},
        {&Option4, "平成", 960, 480, 720, 240, 9.75, 18},
        {&Label1, "年", 2160, 480, 255, 255, 12, 21},
        {&Label10, "月", 2760, 480, 255, 255, 12, 14},
        {&Label11, "日", 3360, 480, 255, 255, 12, 15},
        {&Option6, "代表取締役", 120, 240, 1335, 255, 9.75, 41},
        {&Option7, "取締役", 120, 480, 975, 255, 9.75, 40},
        {&Option8, "監査役", 120, 720, 975, 255, 9.75, 39},
        {&Option9, "役職なし", 120, 960, 1095, 255, 9.75, 69},
        {&Text16, nullptr, 120, 1200, 1335, 285, 11.25, 81},
        {&Option5, "役員報酬", 120, 240, 1095, 255, 9.75, 53},
        {&Option26, "給与賞与", 120, 480, 1095, 255, 9.75, 70},
        {&Option27, "給　　　与", 120, 720, 1335, 255, 9.75,
         52}, // wide enough for its spaced caption
        {&Option28, "専従者給与", 120, 960, 1335, 255, 9.75, 51},
        {&Option11, "特別障害", 120, 240, 1095, 255, 9.75, 48},
        {&Option12, "障害者", 120, 480, 975, 255, 9.75, 47},
        {&Option10, "老年者", 120, 720, 975, 255, 9.75, 49},
        {&Option13, "寡　婦", 120, 960, 855, 255, 9.75, 46},
        {&Option14, "特別寡婦", 120, 1200, 1095, 255, 9.75, 45},
        {&Option15, "寡　夫", 120, 1440, 855, 255, 9.75, 44},
        {&Option16, "勤労学生", 120, 1680, 1095, 255, 9.75, 43},
        {&Option22, "該当なし", 120, 1920, 1095, 255, 9.75, 11},
        {&Check1, "夫あり", 120, 240, 855, 240, 9.75, 13},
        {&Check2, "未成年者", 120, 480, 1095, 240, 9.75, 62},
        {&Check3, "乙  欄", 120, 720, 855, 240, 9.75, 63},
        {&Check4, "死亡退職", 120, 960, 1095, 240, 9.75, 64},
        {&Check5, "災害者", 120, 1200, 975, 240, 9.75, 65},
        {&Check6, "外国人", 120, 1440, 975, 240, 9.75, 66},
        {&Command2, "該当なし", 120, 1680, 1095, 360, 11.25, 12},
        // Ends short of "退　職", which it would otherwise overlap.
        {&Option20, "就　職", 120, 240, 825, 255, 9.75, 34},
        {&Option21, "退　職", 960, 240, 855, 255, 9.75, 33},
        {&Option24, "該当なし", 1920, 240, 1095, 255, 9.75, 71},
        {&Text12, nullptr, 240, 600, 375, 375, 12, 32},
        {&Text13, nullptr, 1080, 600, 375, 375, 12, 31},
        {&Text14, nullptr, 1920, 600, 375, 375, 12, 30},
        {&Label13, "年", 720, 720, 255, 255, 12, 37},
        {&Label14, "月", 1560, 720, 255, 255, 12, 36},
        {&Label15, "日", 2400, 720, 255, 255, 12, 35},
        {&Command5, "クリア", 0, 240, 255, 735, 11.25, 24},
        {&Text20, nullptr, 240, 240, 5055, 375, 12, 8},
        {&Text21, nullptr, 240, 600, 5055, 375, 12, 9},
    };

    std::vector<const Placement*> byTab;
    for (const Placement& p : table) {
        // Only nullptr skips the caption. An empty string still sets one, so Frame2–Frame6 show no
        // title.
        if (p.caption)
            setCaptionOf(p.control, QString::fromUtf8(p.caption));
        p.control->place(p.left, p.top, p.width, p.height);
        p.control->setVbFont(face, p.points);
        // Only option and check widgets are fitted. Command buttons and labels keep their table
        // size.
        if (QWidget* w = p.control->widget();
            qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w))
            fitCaption(static_cast<QAbstractButton*>(w));
        if (takesFocus(p.control))
            byTab.push_back(&p);
    }
    // A stable sort keeps table order for any rows that share a tab index.
    std::stable_sort(byTab.begin(), byTab.end(), [](const Placement* a, const Placement* b) {
        return a->tabIndex < b->tabIndex;
    });
    std::vector<platform::Control*> order;
    for (const Placement* p : byTab)
        order.push_back(p->control);
    setTabOrder(order);

    // The narrow remarks "クリア" stands on end beside the two lines.
    Command5.setWordWrap(true, QStringLiteral("ク\nリ\nア"));

    // For example, if a stored 20-character address raised the limit, deleting down to 15
    // characters restores the 15-character limit for typing.
    for (platform::TextBox* address : {&Text8, &Text15}) {
        address->setMaxLength(kAddressChars);
        // A longer stored address is shown whole (showAddress); once the box
        // is emptied or shortened, the limit for typing holds again.
        address->onChange = [address] {
            if (address->maxLength() > kAddressChars && address->text().size() <= kAddressChars)
                address->setMaxLength(kAddressChars);
        };
    }
    Text12.setBackColor(0x00C0FFFF);

    // Only these five status options have tooltips. Option11, Option12 and Option22 have none.
    Option10.setToolTip(QStringLiteral("６５歳以上（昭和１２年１月１日以前生まれ）"));
    Option13.setToolTip(QStringLiteral("合計所得５００万円以下の人"));
    Option14.setToolTip(QStringLiteral("扶養親族を有し、合計所得５００万円以下の人"));
    Option15.setToolTip(QStringLiteral("生計を一にする子を有し、合計所得５００万円以下の人"));
    Option16.setToolTip(
        QStringLiteral("給与収入が１３０万円以下、かつ給与以外の合計所得１０万円以下の人"));

    // Enter moves on through number, furigana, name, upper address, birth
    // date and the two remark lines, and so reaches "登録実行".
    for (platform::TextBox* box :
         {&Text5, &Text6, &Text7, &Text8, &Text9, &Text10, &Text11, &Text20, &Text21})
        box->enterAsTab = true;

    Command36.setCaption(QStringLiteral("nenGO"));
    Command13.setCaption(QStringLiteral("LastNumber"));
    Command12.setCaption(QStringLiteral("一部クリア"));
    Command8.setCaption(QStringLiteral("特記事項呼出"));
    Command9.setCaption(QStringLiteral("特記事項登録"));
    // These controls stay usable through their handlers; only their widgets are hidden.
    for (platform::Control* hidden : std::initializer_list<platform::Control*>{
             &Text1, &Text2, &Text3, &Command36, &Command13, &Command12, &Command8, &Command9})
        hidden->widget()->hide();
}

} // namespace registry
