// A driver over one small window with a control of each kind, so that the
// driver's commands can be pinned down apart from the program's windows.
#include "platform/core/host.h"
#include "platform/driver.h"
#include "platform/form.h"
#include "platform/leakcheck.h"
#include "platform/printers.h"

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace
{

// One form, registered as FormT, in which each control gives the driver one behaviour to act on:
// nested presses, message and input boxes, printing, queued work, failing handlers, an option
// group, a check box, a list and key filtering.
class TestForm : public platform::Form
{
  public:
    TestForm() : Form("FormT")
    {
        setCaption(QStringLiteral("試験"));
        Text1.enterAsTab = true;
        Command1.setCaption(QStringLiteral("実行"));
        // With Text1 holding abc, the label ends as 押された:abc:入れ子:後. That shows Command2's handler
        // ran inside this one, between the two captions.
        Command1.onClick = [this] {
            Label1.setCaption(QStringLiteral("押された:") + Text1.text());
            // A press nested in a handler runs before this handler goes on.
            Command2.press();
            Label1.setCaption(Label1.caption() + QStringLiteral(":後"));
        };
        // Command2 is hidden, yet Command1's handler still presses it.
        Command2.setVisible(false);
        Command2.onClick = [this] {
            Label1.setCaption(Label1.caption() + QStringLiteral(":入れ子"));
        };
        Command3.setCaption(QStringLiteral("質問"));
        Command3.onClick = [this] {
            auto r = platform::host().messageBox("続けますか", "確認", platform::Buttons::OKCancel,
                                                 platform::Icon::Question);
            // The label shows the reply name of whatever the installed host answered.
            Label1.setCaption(QString::fromUtf8(platform::replyName(r)));
        };
        Command4.onClick = [] {
            platform::host().beep();
            platform::host().endProgram(0);
        };
        Command5.onClick = [this] {
            auto t = platform::host().inputBox("人数", "入力", "");
            // An empty optional, from a cancelled box, reads as (取消).
            Label1.setCaption(t ? QString::fromStdString(*t) : QStringLiteral("(取消)"));
        };
        Command6.onClick = [] {
            auto printer = platform::openDefaultPrinter("印刷");
            // Without a default printer the handler draws nothing.
            if (!printer)
                return;
            printer->setFontName("MS 明朝");
            printer->setFontSize(14);
            printer->printText(65, 102, "給与所得の源泉徴収票");
            printer->setLineWidth(6);
            printer->line(153, 108, 286, 108);
            printer->endDocument();
        };
        // Work queued for the event loop, as Qt queues its own.
        Command7.onClick = [this] {
            // The zero-delay timer runs only once the event loop turns, after this handler has
            // returned. Qt drops it if the form is gone by then.
            QTimer::singleShot(0, this, [this] { Label1.setCaption(QStringLiteral("待ち行列")); });
        };
        // Handlers that fail.
        Command8.onClick = [] { throw std::runtime_error("個人名のファイルが読めません"); };
        // Only the exact text 例外 makes the change handler throw; any other edit passes.
        Text2.onChange = [this] {
            if (Text2.text() == QStringLiteral("例外"))
                throw std::runtime_error("変更で失敗しました");
        };
        Option1.onClick = [this] { Label1.setCaption(QStringLiteral("Option1")); };
        Option2.onClick = [this] { Label1.setCaption(QStringLiteral("Option2")); };
        Option3.onClick = [this] { Label1.setCaption(QStringLiteral("Option3")); };
        // Option3 stays disabled, so the Frame1 group holds one option that is not enabled.
        Option3.setEnabled(false);
        Check1.onClick = [this] {
            Label1.setCaption(QStringLiteral("Check1=%1").arg(Check1.value()));
        };
        List1.addItem(QStringLiteral("01 : 甲"));
        List1.addItem(QStringLiteral("02 : 乙"));
        List1.onClick = [this] { Label1.setCaption(List1.itemText(List1.listIndex())); };
        // The key comes by reference. For 'x' the handler writes 0 back and beeps, and other keys
        // pass unchanged.
        Text1.onKeyPress = [this](int& key) {
            if (key == 'x') {
                key = 0;
                platform::host().beep();
            }
        };
        setTabOrder({&Text1, &Text2});
    }
    // These members are initialised before the constructor body runs, so the body can already set
    // their captions and handlers.
    platform::TextBox Text1{this, "Text1"};
    platform::TextBox Text2{this, "Text2"};
    platform::Label Label1{this, "Label1"};
    platform::CommandButton Command1{this, "Command1"};
    platform::CommandButton Command2{this, "Command2"};
    platform::CommandButton Command3{this, "Command3"};
    platform::CommandButton Command4{this, "Command4"};
    platform::CommandButton Command5{this, "Command5"};
    platform::CommandButton Command6{this, "Command6"};
    platform::CommandButton Command7{this, "Command7"};
    platform::CommandButton Command8{this, "Command8"};
    platform::Frame Frame1{this, "Frame1"};
    platform::OptionButton Option1{this, "Option1", &Frame1};
    platform::OptionButton Option2{this, "Option2", &Frame1};
    platform::OptionButton Option3{this, "Option3", &Frame1};
    platform::CheckBox Check1{this, "Check1"};
    platform::ListBox List1{this, "List1"};
};

} // namespace

int main(int argc, char** argv)
{
    // A platform the caller chose is kept; otherwise Qt runs offscreen.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication a(argc, argv);
    platform::loadFontsUnwatched();
    auto owned = std::make_unique<platform::ScriptHost>();
    // The reference is taken before ownership moves into setHost, because runDriver needs the
    // scripted host itself.
    platform::ScriptHost& host = *owned;
    platform::setHost(std::move(owned));
    platform::registerForm("FormT", [] { return std::make_unique<TestForm>(); });
    // runDriver reads commands from standard input and writes to standard output, and its result
    // goes to endDriver.
    platform::endDriver(platform::runDriver(std::cin, std::cout, host));
}
