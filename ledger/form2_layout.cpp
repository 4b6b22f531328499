// The ledger grid, built row by row from the naming rule of its cells.

#include "ledger/form2.h"
#include "ledger/form2_names.h"

#include <QFontMetrics>

namespace ledger
{

namespace
{

constexpr std::uint32_t kGrey = 0x00E0E0E0;   // headings and computed cells
constexpr std::uint32_t kTotals = 0x00FFFFC0; // the three total rows: 192, 255, 255
constexpr int kRowHeight = 360;
constexpr double kAmountPoints = 11.25;
constexpr double kSmallPoints = 9.75;
const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Left and width of the cell at offset k from a row's base (k = -2 .. 6).
struct CellColumn {
    int left, width;
};
CellColumn columnAt(int k)
{
    switch (k) {
    case -2:
        return {120, 375}; // bonus month
    case -1:
        return {480, 375}; // day
    case 0:
        return {840, 1215}; // pay
    case 1:
        return {2880, 1095}; // social insurance
    case 2:
        return {3960, 1215}; // after social insurance
    case 3:
        return {5160, 375}; // dependants
    case 4:
        return {5520, 1095}; // tax
    case 5:
        return {6600, 1095}; // year-end difference
    default:
        return {7680, 1095}; // tax again
    }
}

constexpr int kHeadingTop = 120;
int monthTop(int month)
{
    return 480 + kRowHeight * (month - 1);
}
int bonusTop(int bonus)
{
    return 5160 + kRowHeight * (bonus - 1);
}
constexpr int kMonthTotalTop = 4800, kBonusTotalTop = 6240, kGrandTotalTop = 6600;

} // namespace

void Form2::layOut()
{
    setCaption(QStringLiteral("源泉徴収簿"));
    setSizeTwips(10125, 7110);

    auto newBox = [this](int n) -> platform::TextBox& {
        auto b = std::make_unique<platform::TextBox>(this, "Text" + std::to_string(n));
        b->setFocusPolicy(Qt::ClickFocus);
        auto& ref = *b;
        boxes_.put(n, std::move(b));
        return ref;
    };
    auto newButton = [this](int n, const QString& caption) -> platform::CommandButton& {
        auto b = std::make_unique<platform::CommandButton>(this, "Command" + std::to_string(n));
        b->setCaption(caption);
        b->setFocusPolicy(Qt::ClickFocus);
        auto& ref = *b;
        buttons_.put(n, std::move(b));
        return ref;
    };
    auto cell = [&](int n, int k, int top, std::uint32_t back, bool defaultBack) {
        auto& b = newBox(n);
        CellColumn c = columnAt(k);
        b.place(c.left, top, c.width, kRowHeight);
        if (!defaultBack)
            b.setBackColor(back);
        b.setRightAligned(true);
        b.setVbFont(kGothic, k < 0 ? kSmallPoints : kAmountPoints);
        // Any 32-bit amount shows whole in the column's width.
        b.setShrinkToFit();
        return &b;
    };

    // Headings.
    struct Heading {
        int number, k;
        const char* text;
        bool small, centred;
    };
    const Heading headings[] = {
        {1, -2, "月", true, false},        {3, 0, "給与支給額", true, true},
        {4, 1, "社会保険料", true, false}, {5, 2, "社保控除後", false, true},
        {6, 3, "人", true, false},         {7, 4, "源泉所得税額", false, false},
        {8, 5, "年調過不足", true, false}, {9, 6, "源泉所得税額", false, false},
    };
    for (const Heading& h : headings) {
        auto& b = newBox(h.number);
        CellColumn c = columnAt(h.k);
        b.place(c.left, kHeadingTop, c.width, kRowHeight);
        b.setBackColor(kGrey);
        b.setText(QString::fromUtf8(h.text));
        if (h.small)
            b.setVbFont(kGothic, kSmallPoints);
        if (h.centred)
            b.setAlignment(Qt::AlignCenter);
        else
            b.setRightAligned(true);
        // The IPA fonts run wider than the fonts the columns were drawn for:
        // shrink a heading until it reads whole in its column.
        QFont f = b.font();
        while (f.pointSizeF() > 7 && QFontMetrics(f).horizontalAdvance(b.text()) > b.width() - 6)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        b.setFont(f);
    }
    box(6).setToolTip(QStringLiteral("扶養親族等の数"));
    auto& preset = newButton(60, QStringLiteral("日"));
    preset.place(480, kHeadingTop, 375, 375);
    preset.setVbFont(kGothic, kSmallPoints);

    // Month and bonus rows: the day, pay and bonus date cells keep the
    // ordinary background so that the cells the operator fills stand out.
    for (int m = 1; m <= kMonths; ++m) {
        const int b = monthBase(m), top = monthTop(m);
        for (int k = -1; k <= 6; ++k)
            cell(b + k, k, top, kGrey, k <= 0);
        auto& calc = newButton(kMonthCalcButtons[m - 1], QStringLiteral("計算実行"));
        calc.place(2040, top, 855, 375);
        auto& copy = newButton(kCopyForwardButtons[m - 1], QString::number(m));
        copy.place(120, top, 375, 375);
        copy.setVbFont(kGothic, kSmallPoints);
        auto& clear = newButton(kRowClearButtons[m - 1], QString::number(m));
        clear.place(8760, top, 375, 375);
        clear.setVbFont(kGothic, kSmallPoints);
        auto& slip = newButton(kPayslipButtons[m - 1], QStringLiteral("給与明細"));
        slip.place(9120, top, 855, 375);
    }
    for (int n = 1; n <= kBonuses; ++n) {
        const int b = bonusBase(n), top = bonusTop(n);
        for (int k = -2; k <= 6; ++k)
            cell(b + k, k, top, kGrey, k <= 0);
        newButton(kBonusCalcButtons[n - 1], QStringLiteral("計算実行")).place(2040, top, 855, 375);
    }

    // Total rows: a label over the month and day columns, then the cells.
    struct Total {
        int label, base, top;
        const char* text;
        int button;
        const char* caption;
    };
    const Total totals[] = {
        {118, kMonthTotalBase, kMonthTotalTop, "合  計", 17, "計算実行"},
        {119, kBonusTotalBase, kBonusTotalTop, "合  計", 21, "計算実行"},
        {163, kGrandTotalBase, kGrandTotalTop, "総  計", 22, "登録実行"},
    };
    for (const Total& t : totals) {
        auto& label = newBox(t.label);
        label.place(120, t.top, 735, kRowHeight);
        label.setBackColor(kTotals);
        label.setText(QString::fromUtf8(t.text));
        label.setAlignment(Qt::AlignCenter);
        label.setVbFont(kGothic, kAmountPoints);
        for (int k = 0; k <= 6; ++k)
            cell(t.base + k, k, t.top, kTotals, false);
        auto& hidden = newButton(t.button, QString::fromUtf8(t.caption));
        hidden.place(2040, t.top, 855, 375);
        hidden.setBackColor(kTotals);
        hidden.hide();
    }

    // Hidden boxes: the year, the key boxes and the state of the presets.
    for (int n : {2, 10, kCompanyBox, kEmployeeBox})
        newBox(n).hide();

    auto& loadButton = newButton(2, QStringLiteral("データ呼出"));
    loadButton.place(8880, 5160, 1215, 375);
    loadButton.setVbFont(kGothic, kAmountPoints);
    auto& clearButton = newButton(3, QStringLiteral("データ表示クリア"));
    clearButton.place(8880, 5520, 975, 495);
    clearButton.setWordWrap(true);
    auto& zeroButton = newButton(59, QStringLiteral("データ削除"));
    zeroButton.place(8880, 6000, 1215, 375);
    zeroButton.setVbFont(kGothic, kAmountPoints);
    auto& endButton = newButton(37, QStringLiteral("END"));
    endButton.place(9480, 6720, 495, 240);
    endButton.setVbFont(kGothic, 8.25);
    auto& nenGo = newButton(36, QStringLiteral("nenGO"));
    nenGo.place(9120, 240, 735, 255);
    nenGo.hide();

    // Only the fifteen pay cells take the focus from the Tab key.
    std::vector<platform::Control*> order;
    for (int m = 1; m <= kMonths; ++m)
        order.push_back(&box(monthBase(m)));
    for (int n = 1; n <= kBonuses; ++n)
        order.push_back(&box(bonusBase(n)));
    for (auto* c : order)
        c->widget()->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(order);
}

} // namespace ledger
