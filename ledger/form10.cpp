/*
 * Builds the payslip window. It has seven rows, each a caption box beside an amount box, both
 * coloured from one table, then the month box and a button that returns to Form2.
 */
#include "ledger/form10.h"

namespace ledger
{

namespace
{
// One payslip row: its caption and the background colour that both of its boxes take.
struct Row {
    const char* caption;
    std::uint32_t back;
};
// Pay and net pay stand out; the deductions are grey, their subtotal pale.
constexpr Row kRows[] = {
    {"支　給　額", 0x00FFFF80}, {"健康保険料", 0x00E0E0E0}, {"厚生年金", 0x00E0E0E0},
    {"雇用保険料", 0x00E0E0E0}, {"源泉所得税", 0x00E0E0E0}, {"小　　　計", 0x00FFFFC0},
    {"手　取　額", 0x00FFFF80},
};
} // namespace

Form10::Form10() : Form("Form10")
{
    setCaption(QStringLiteral("給与明細書"));
    setSizeTwips(2970, 3480);
    setFont(platform::vbFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    for (int i = 0; i < 7; ++i) {
        // Rows step 360 twips down from 120, so row 6 sits at 2280 and ends at 2655, above the
        // month box at 2880.
        const int top = 120 + 360 * i;
        auto& caption = *(captions[i] = std::make_unique<platform::TextBox>(
                              this, "Text" + std::to_string(8 + i)));
        caption.place(120, top, 1335, 375);
        caption.setText(QString::fromUtf8(kRows[i].caption));
        caption.setAlignment(Qt::AlignCenter);
        auto& amount = *(
            amounts[i] = std::make_unique<platform::TextBox>(this, "Text" + std::to_string(1 + i)));
        amount.place(1440, top, 1335, 375);
        amount.setRightAligned(true);
        amount.setVbFont(QStringLiteral("ＭＳ Ｐゴシック"), 12);
        amount.setShrinkToFit();
        for (auto* b : {&caption, &amount}) {
            b->setBackColor(kRows[i].back);
            // Click focus only, so tabbing passes these boxes by.
            b->setFocusPolicy(Qt::ClickFocus);
        }
    }
    Text15.place(120, 2880, 495, 420);
    Text15.setBackColor(0x0080FFFF);
    Text15.setVbFont(QStringLiteral("ＭＳ Ｐゴシック"), 14.25, true);
    Text15.setRightAligned(true);
    Label1.setCaption(QStringLiteral("月分"));
    Label1.place(600, 3000, 495, 255);
    Command1.setCaption(QStringLiteral("確　　認"));
    Command1.place(1200, 2880, 1575, 375);
    // Shows the ledger before hiding the payslip.
    Command1.onClick = [this] {
        platform::showForm("Form2");
        hideForm();
    };
}

} // namespace ledger
