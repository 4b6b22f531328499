#include "payroll/form8.h"

#include "records/amounts.h"

namespace payroll
{

Form8::Form8() : Form("Form8")
{
    setCaption(QStringLiteral("毎月の給与計算"));
    setSizeTwips(9000, 3000);
    Text11.hide();
    Text3.place(240, 120, 2400, 360);
    // Only the ledger names the month a calculation posts into.
    Text3.setLocked(true);
    Text161.hide();
    Text162.hide();
    Label3.place(2760, 120, 2400, 360);
    Text1.place(240, 540, 2400, 360);
    Text2.place(240, 960, 2400, 360);
    Text7.place(240, 1380, 2400, 360);
    Command7.setCaption(QStringLiteral("クリア"));
    Command7.place(240, 1800, 2400, 360);
    Command2.setCaption(QStringLiteral("手動計算実行"));
    Command2.place(240, 2220, 2400, 360);
    Command4.setCaption(QStringLiteral("END"));
    Command4.place(2760, 2220, 1200, 360);
    Command7.onClick = [this] {
        for (auto* t : {&Text1, &Text2, &Text7})
            t->setText(QString());
    };
    Command4.onClick = [this] { hideForm(); };
    // The typed-in posting into the ledger's month row.
    Command2.onClick = [this] {
        auto amount = [](const QString& s) { return records::parseAmount(s.toStdString()); };
        const records::Yen pay = amount(Label3.caption()), social = amount(Text1.text());
        const records::Yen values[] = {pay,
                                       social,
                                       pay - social,
                                       amount(Text7.text()),
                                       amount(Text2.text()),
                                       amount(Text2.text())};
        const int offsets[] = {0, 1, 2, 3, 4, 6};
        const records::Yen month = amount(Text3.text());
        hideForm();
        if (month < 1 || month > 12)
            return;
        const int b = 12 + 9 * (static_cast<int>(month) - 1);
        for (int i = 0; i < 6; ++i)
            platform::setText("Form2.Text" + std::to_string(b + offsets[i]),
                              QString::fromStdString(records::formatAmount(values[i])));
        platform::press("Form2.Command17");
        platform::press("Form2.Command22");
    };
}

} // namespace payroll
