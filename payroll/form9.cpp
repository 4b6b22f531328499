#include "payroll/form9.h"

#include "records/amounts.h"

namespace payroll
{

Form9::Form9() : Form("Form9")
{
    setCaption(QStringLiteral("賞与の源泉所得税"));
    setSizeTwips(9000, 3000);
    Text3.hide();
    Text28.hide();
    Label3.place(240, 120, 2400, 360);
    Text8.place(240, 540, 2400, 360);
    Text2.place(240, 960, 2400, 360);
    Text7.place(240, 1380, 2400, 360);
    Command10.setCaption(QStringLiteral("クリア"));
    Command10.place(240, 1800, 2400, 360);
    Command4.setCaption(QStringLiteral("手動計算実行"));
    Command4.place(240, 2220, 2400, 360);
    Command3.setCaption(QStringLiteral("END"));
    Command3.place(2760, 2220, 1200, 360);
    Command10.onClick = [this] {
        for (auto* t : {&Text8, &Text2, &Text7})
            t->setText(QString());
    };
    Command3.onClick = [this] { hideForm(); };
    // The typed-in posting into the ledger's bonus row.
    Command4.onClick = [this] {
        auto row = records::tryParseAmount(Text28.text().toStdString());
        if (!row || records::isBlank(Text28.text().toStdString()))
            return;
        auto amount = [](const QString& s) { return records::parseAmount(s.toStdString()); };
        const records::Yen pay = amount(Label3.caption()), social = amount(Text8.text());
        const records::Yen values[] = {pay,
                                       social,
                                       pay - social,
                                       amount(Text7.text()),
                                       amount(Text2.text()),
                                       amount(Text2.text())};
        const int offsets[] = {0, 1, 2, 3, 4, 6};
        hideForm();
        if (*row < 1 || *row > 3)
            return;
        const int b = 129 + 9 * (static_cast<int>(*row) - 1);
        for (int i = 0; i < 6; ++i)
            platform::setText("Form2.Text" + std::to_string(b + offsets[i]),
                              QString::fromStdString(records::formatAmount(values[i])));
        platform::press("Form2.Command21");
        platform::press("Form2.Command22");
    };
}

} // namespace payroll
