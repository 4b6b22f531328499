/*
 * The printer choice window: it lists the host's printers, makes the chosen one the default
 * through the host and then returns to the main window. The constructor builds the controls and
 * binds Command1 to setDefault and Command2 to backToMain. Form_Load fills List1 from the host's
 * printer list and selects its first entry. setDefault reads that selection back by index.
 */
#include "registry/form19.h"

#include "platform/core/host.h"

namespace registry
{

namespace
{
// Every warning this window raises carries this title, which is the same text as the window
// caption.
constexpr const char* kTitle = "プリンタ変更";
constexpr std::uint32_t kLightYellow = 0x00C0FFFF;
constexpr std::uint32_t kBlue = 0x00FF0000;
} // namespace

Form19::Form19() : Form("Form19")
{
    setCaption(QStringLiteral("プリンタ変更"));
    setSizeTwips(6360, 4200);
    setBackColor(kLightYellow);
    Label1.setCaption(QStringLiteral("プリンタ："));
    Label1.place(240, 240, 1200, 300);
    List1.place(240, 600, 4200, 2040);
    Command1.setCaption(QStringLiteral("設  定"));
    Command1.place(4680, 600, 1320, 420);
    Command2.setCaption(QStringLiteral("閉じる"));
    Command2.place(4680, 1140, 1320, 420);
    Label2.setCaption(QStringLiteral(
        "（注意事項）　　ここで変更したプリンターはパソコンの標準設定をも変更してしまいます。"));
    Label2.setWordWrap(true);
    Label2.setForeColor(kBlue);
    Label2.place(240, 2820, 5760, 720);

    Command1.onClick = [this] { setDefault(); };
    Command2.onClick = [this] { backToMain(); };
}

void Form19::Form_Load()
{
    // The result carries the printer names and a failure text. An empty failure text means there
    // is nothing to report.
    const platform::PrinterList printers = platform::host().printers();
    for (const auto& name : printers.names)
        List1.addItem(QString::fromStdString(name));
    // An empty list leaves nothing selected here, and setDefault then refuses the negative index
    // with its warning.
    if (List1.listCount() > 0)
        List1.setListIndex(0);
    // Without the server only the PDF printer is offered; the clerk is told
    // why his printers are missing.
    if (!printers.failure.empty())
        platform::warning(printers.failure, kTitle);
}

void Form19::setDefault()
{
    const int i = List1.listIndex();
    if (i < 0) {
        platform::warning("プリンタがありません。プリンタを選んでください。", kTitle);
        return;
    }
    const std::string name = List1.itemText(i).toStdString();
    // The host's warning is shown even when the change was made. Only a change that was made
    // returns to the main window.
    const platform::DefaultPrinterChange change = platform::host().setDefaultPrinter(name);
    if (!change.warning.empty())
        platform::warning(change.warning, kTitle);
    // A choice that holds only while the program runs is still made.
    if (change.made)
        backToMain();
}

void Form19::backToMain()
{
    // Form1 is shown before this window hides.
    platform::showForm("Form1");
    hideForm();
}

} // namespace registry
