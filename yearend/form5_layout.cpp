// The dependants window's controls, built from the naming tables.

#include "yearend/form5.h"
#include "yearend/form5_names.h"

#include <QFontMetrics>

namespace yearend
{

using namespace form5;

namespace
{

const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
constexpr double kPoints = 9.75;
constexpr std::uint32_t kHeading = 0x00E0E0E0;
constexpr std::uint32_t kComputed = 0x00FFFFC0;
constexpr int kRowHeight = 360;

// The grid: left edge and width of each column, the label column first.
constexpr int kGridLeft = 120, kLabelWidth = 615;
constexpr int kColumnWidths[8] = {2100, 900, 1700, 735, 1300, 3400, 1400, 1500};
// Columns are numbered from 1, and column c starts after the label column and the widths of
// columns 1 to c-1; for example, column 3 starts at 120 + 615 + 2100 + 900 = 3735.
int columnLeft(int column)
{
    int left = kGridLeft + kLabelWidth;
    for (int c = 1; c < column; ++c)
        left += kColumnWidths[c - 1];
    return left;
}
constexpr int kGridTop = 120;
// Row 0 is the heading row at 120, row 1 (the spouse) is at 480, and row 7 at 2640 is the first
// row below the grid.
int gridRowTop(int row)
{
    return kGridTop + kRowHeight * row;
}

// The condition table under the frames.
constexpr int kTableTop = 3480, kTableLeft = 120;
constexpr int kTableWidths[5] = {2100, 900, 900, 1100, 1100};
// Unlike the grid, table columns count from 0, so tableLeft(0) is the table's own left edge and
// tableLeft(5) = 6220 is its right edge.
int tableLeft(int column)
{
    int left = kTableLeft;
    for (int c = 0; c < column; ++c)
        left += kTableWidths[c];
    return left;
}
// Row 0 holds the table's headings at 3480, and rows 1 to 6 are the condition rows.
int tableRowTop(int row)
{
    return kTableTop + kRowHeight * row;
}

// Draws a fixed text smaller until it reads whole in its box.
void fit(QWidget& w, const QString& text)
{
    QFont f = w.font();
    // Shrinks by 0.25 point a step while the text is wider than the box less 8, stopping at 6
    // points or below; from 9.75 this takes at most 15 steps. It reads the widget's current width,
    // so callers place the widget first.
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(text) > w.width() - 8)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    w.setFont(f);
}

} // namespace

// Grid cells are numbered 1 to 48 row by row, eight to a row; for example, cell 10 gives
// kGridBoxes[1][1], which is box 25.
int gridBox(int cell)
{
    return kGridBoxes[(cell - 1) / 8][(cell - 1) % 8];
}
// The hidden box in column 4 of the row that stores the row's mark text; for row 2 this is box 38.
int markBoxOfRow(int row)
{
    return kGridBoxes[row - 1][3];
}
int markButtonOfRow(int row)
{
    return kMarkButtons[row - 1];
}

void Form5::layOut()
{
    setCaption(QStringLiteral("扶養控除等"));
    setSizeTwips(13935, 6900);

    // Each box is named "Text" plus its number, owned by boxes_ under that number, and returned by
    // reference for placing and styling.
    auto newBox = [this](int n, QWidget* parent = nullptr) -> platform::TextBox& {
        auto b = std::make_unique<platform::TextBox>(this, "Text" + std::to_string(n), parent);
        b->setVbFont(kGothic, kPoints);
        auto& ref = *b;
        boxes_.put(n, std::move(b));
        return ref;
    };
    // Boxes made here are read-only, take no focus and use the heading colour; fit runs after
    // place because it needs the final width.
    auto fixedBox = [&](int n, const char* text, int left, int top, int width, int height,
                        bool centred = true) -> platform::TextBox& {
        auto& b = newBox(n);
        b.place(left, top, width, height);
        b.setText(QString::fromUtf8(text));
        b.setReadOnly(true);
        b.setFocusPolicy(Qt::NoFocus);
        b.setBackColor(kHeading);
        if (centred)
            b.setAlignment(Qt::AlignCenter);
        fit(b, b.text());
        return b;
    };
    // Buttons are named "Command" plus their number and are owned by buttons_ under that number.
    auto newButton = [this](int n, const char* caption,
                            QWidget* parent = nullptr) -> platform::CommandButton& {
        auto b =
            std::make_unique<platform::CommandButton>(this, "Command" + std::to_string(n), parent);
        b->setCaption(QString::fromUtf8(caption));
        b->setVbFont(kGothic, kPoints);
        auto& ref = *b;
        buttons_.put(n, std::move(b));
        return ref;
    };
    // Frames have no number, so others_ owns them; callers keep the returned reference to parent
    // the controls that go inside.
    auto newFrame = [this](const char* name, const char* caption, int left, int top, int width,
                           int height) -> platform::Frame& {
        auto f = std::make_unique<platform::Frame>(this, name);
        f->setCaption(QString::fromUtf8(caption));
        f->setVbFont(kGothic, kPoints);
        f->place(left, top, width, height);
        auto& ref = *f;
        others_.push_back(std::move(f));
        return ref;
    };

    // The grid: headings, the spouse row and five dependant rows.
    const char* headings[8] = {"氏　　　名",        "続柄",     "生年月日", "老・特", "職　業",
                               "住   　　　  　所", "年間所得", "その他"};
    // The box that holds each column's heading, in column order; all of them go in row 0.
    const int headingBoxes[8] = {2, 3, 4, 7, 8, 9, 10, 11};
    for (int c = 1; c <= 8; ++c)
        fixedBox(headingBoxes[c - 1], headings[c - 1], columnLeft(c), kGridTop,
                 kColumnWidths[c - 1], kRowHeight);
    newButton(8, "クリア").place(kGridLeft, kGridTop, kLabelWidth, kRowHeight);
    newButton(24, "配偶者").place(kGridLeft, gridRowTop(1), kLabelWidth, kRowHeight);
    {
        // One label in the label column spans the five dependant rows 2 to 6.
        auto l = std::make_unique<platform::Label>(this, "Label2");
        l->setCaption(QStringLiteral("扶\n養\n家\n族"));
        l->setAlignment(Qt::AlignCenter);
        l->setVbFont(kGothic, kPoints);
        l->place(kGridLeft, gridRowTop(2), kLabelWidth, kRowHeight * 5);
        l->setFrameShape(QFrame::Box);
        others_.push_back(std::move(l));
    }
    // Row 1 is the spouse and rows 2 to 6 are dependants; each row takes its eight boxes from
    // kGridBoxes.
    for (int row = 1; row <= 6; ++row) {
        for (int c = 1; c <= 8; ++c) {
            const int n = kGridBoxes[row - 1][c - 1];
            auto& b = newBox(n);
            b.place(columnLeft(c), gridRowTop(row), kColumnWidths[c - 1], kRowHeight);
            // The load copies each mark box's text into the caption of the button placed over the
            // same cell.
            if (c == 4)
                b.hide(); // the mark box: the button beside it shows the mark
            if (c == 7)
                b.setRightAligned(true);
        }
        newButton(kMarkButtons[row - 1], "")
            .place(columnLeft(4), gridRowTop(row), kColumnWidths[3], kRowHeight);
    }

    // The three frames between the grid and the condition table.
    const int frameTop = gridRowTop(7) + 120;
    // The frames sit 120 below the grid's last row, at 2760; the boxes and buttons inside take a
    // frame as their parent.
    auto& own = newFrame("Frame1", "本人の条件", 120, frameTop, 2100, 735);
    auto& ownWord = newBox(kOwnConditionBox, &own);
    ownWord.place(120, 300, 1860, 330);
    ownWord.setReadOnly(true);
    ownWord.setAlignment(Qt::AlignCenter);
    auto& spouse = newFrame("Frame2", "配偶者の条件", 2340, frameTop, 2100, 735);
    newButton(kSpouseConditionButton, "条件変更", &spouse).place(120, 270, 1860, 375);
    auto& heads = newFrame("Frame3", "扶養家族の人数合計", 4560, frameTop, 6000, 735);
    auto& headCount = newBox(kHeadCountBox, &heads);
    headCount.place(120, 285, 735, 345);
    headCount.setRightAligned(true);
    // These are the head-count buttons, 15 to count one more and 28 to clear the count, set beside
    // the count box.
    newButton(15, "1人", &heads).place(900, 270, 615, 375);
    newButton(28, "c", &heads).place(1560, 270, 375, 375);
    auto& note = newBox(49, &heads);
    note.place(2040, 285, 3840, 345);
    note.setText(QStringLiteral("対象となる配偶者も合計人数に含めて下さい。"));
    note.setReadOnly(true);
    note.setFocusPolicy(Qt::NoFocus);
    note.setFrame(false);
    fit(note, note.text());

    // The condition table.
    fixedBox(72, "扶養家族の条件", tableLeft(0), kTableTop, kTableWidths[0], kRowHeight);
    fixedBox(78, "本人", tableLeft(1), kTableTop, kTableWidths[1], kRowHeight);
    fixedBox(79, "配偶者", tableLeft(2), kTableTop, kTableWidths[2], kRowHeight);
    newButton(29, "　扶養　家族").place(tableLeft(3), kTableTop, kTableWidths[3], kRowHeight);
    newButton(6, "合計").place(tableLeft(4), kTableTop, kTableWidths[4], kRowHeight);
    // The heading button's caption is fitted in the same way as the fixed boxes' text.
    fit(button(29), button(29).caption());
    // Each row has an editable count box and a read-only total box in the computed colour; a
    // toggle that is 0 in the table is left out.
    for (int r = 1; r <= kConditionRows; ++r) {
        const auto& row = form5::kConditionTable[r - 1];
        const int top = tableRowTop(r);
        auto& label =
            fixedBox(row.label, row.caption, tableLeft(0), top, kTableWidths[0], kRowHeight, false);
        (void)label;
        if (row.employeeToggle)
            newButton(row.employeeToggle, "").place(tableLeft(1), top, kTableWidths[1], kRowHeight);
        if (row.spouseToggle)
            newButton(row.spouseToggle, "").place(tableLeft(2), top, kTableWidths[2], kRowHeight);
        auto& count = newBox(row.count);
        count.place(tableLeft(3), top, kTableWidths[3], kRowHeight);
        count.setRightAligned(true);
        auto& total = newBox(row.total);
        total.place(tableLeft(4), top, kTableWidths[4], kRowHeight);
        total.setRightAligned(true);
        total.setReadOnly(true);
        total.setBackColor(kComputed);
    }
    // Boxes 61 and 60 are the labels of the 老人扶養 and 特定扶養家族 rows, so the tooltips can only be set
    // after the loop has made them.
    box(61).setToolTip(QStringLiteral("７０歳以上（昭和７年１月１日以前生まれ）"));
    box(60).setToolTip(QStringLiteral("昭和５４年１月２日から昭和６１年１月１日までの間の生まれ"));
    // The grand-total row sits 60 below row 7, at 6060; its label spans table columns 0 to 3, a
    // width of 5000.
    const int grandTop = tableRowTop(7) + 60;
    fixedBox(83, "総合計（本人も１人として計算）", tableLeft(0), grandTop,
             kTableWidths[0] + kTableWidths[1] + kTableWidths[2] + kTableWidths[3], kRowHeight);
    auto& grand = newBox(kGrandCountBox);
    grand.place(tableLeft(4), grandTop, kTableWidths[4], kRowHeight);
    grand.setRightAligned(true);
    grand.setReadOnly(true);
    grand.setBackColor(kComputed);

    // The deduction total and the buttons, right of the table.
    const int right = tableLeft(5) + 360;
    // The right-hand block starts 360 past the table's right edge, at 6580.
    newButton(kTotalLabelButton, "扶養控除額合計").place(right, tableRowTop(1), 1800, 420);
    auto& total = newBox(kTotalBox);
    total.place(right + 1800, tableRowTop(1), 2400, 420);
    total.setVbFont(kGothic, 12);
    total.setReadOnly(true);
    total.setBackColor(kComputed);
    struct Place {
        int n;
        const char* caption;
        int left, top, width;
    };
    const Place places[] = {
        {3, "計算実行", right, tableRowTop(3), 1800},
        {9, "データ呼出", right + 1950, tableRowTop(3), 1800},
        {12, "前年度データ取込", right + 3900, tableRowTop(3), 2100},
        {10, "クリア", right, tableRowTop(5), 1800},
        {31, "扶養控除の参照", right + 1950, tableRowTop(5), 1800},
        {14, "END", right + 5100, tableRowTop(7), 900},
    };
    // Each of these buttons is 480 high, and its caption is fitted after placing.
    for (const Place& p : places) {
        auto& b = newButton(p.n, p.caption);
        b.place(p.left, p.top, p.width, 480);
        fit(b, b.caption());
    }

    // Hidden state and buttons that are only pressed.
    for (int n : {kYearBox, kCompanyBox, kEmployeeBox, kMarkCycleBox, kKeptZeroBox})
        newBox(n).hide();
    // Each of the six toggles gets a hidden press counter and a hidden flag; the load writes "1"
    // or "0" into the flag from the toggle's caption.
    for (const auto& t : kToggles) {
        newBox(t.counter).hide();
        newBox(t.flag).hide();
    }
    for (int n : kRestoredSpouseMarks)
        newBox(n).hide();
    // These buttons are hidden but are still made, so that they exist to be pressed.
    for (auto [n, caption] : {std::pair{36, "nenGO"}, {22, "表示"}, {5, "配偶者"}})
        newButton(n, caption).hide();
    // The condition selectors: hidden, captions never shown; the employee's
    // four are one group, the spouse's three disabilities another, and her
    // age (老人) stands beside them in a group of its own.
    auto& employeeGroup = newFrame("Frame4", "", 0, 0, 10, 10);
    auto& spouseGroup = newFrame("Frame5", "", 0, 0, 10, 10);
    auto& spouseAgeGroup = newFrame("Frame6", "", 0, 0, 10, 10);
    for (auto* group : {&employeeGroup, &spouseGroup, &spouseAgeGroup})
        group->hide();
    // All four of the employee's selectors share one hidden frame.
    for (int n : {kOwnDisabledOption, kOwnSpecialOption, kOwnSpecialWidowOption, kOwnElderlyOption})
        options_.put(n, std::make_unique<platform::OptionButton>(this, "Option" + std::to_string(n),
                                                                 &employeeGroup));
    // The selector for her age goes in a frame of its own, apart from her three disability
    // selectors, so that it can stay selected beside any one of them.
    for (const auto& c : kSpouseConditions)
        options_.put(c.option,
                     std::make_unique<platform::OptionButton>(
                         this, "Option" + std::to_string(c.option),
                         c.amountIndex == kSpouseElderly ? &spouseAgeGroup : &spouseGroup));
}

} // namespace yearend
