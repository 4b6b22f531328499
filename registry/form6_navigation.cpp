// Choosing the employee number and moving between a company's employees.
#include "registry/form6.h"

#include "platform/core/host.h"
#include "records/keys.h"

namespace registry
{

void Form6::connectNavigation()
{
    // Callers read scanResult_ right after pressing Command13. An unparsable company code yields
    // kMinEmployee without a scan.
    Command13.onClick = [this] {
        auto company = records::parseCompanyCode(Text1.text().toStdString());
        scanResult_ = company ? firstFreeEmployeeNumber(*company) : records::kMinEmployee;
    };
    Command14.onClick = [this] {
        Command13.press();
        // A result above kMaxEmployee means no free number was found.
        if (scanResult_ > records::kMaxEmployee) {
            platform::warning("個人コード 1 から 99 はすべて使われています。", "ラストナンバー");
            return;
        }
        Text5.setText(QString::number(scanResult_));
    };
    Command11.onClick = [this] { Text5.setText(QString()); };
    Command15.onClick = [this] { step(-1); };
    Command16.onClick = [this] { step(+1); };
    // Text2 holds the employee chosen in the main window. Anything that is not a whole number does
    // nothing, and an invalid number only beeps.
    Command1.onClick = [this] {
        takeYearCode();
        auto chosen = wholeNumber(Text2.text().toStdString());
        if (!chosen)
            return;
        if (!records::validEmployee(*chosen)) {
            platform::host().beep();
            return;
        }
        Text5.setText(QString::number(*chosen));
        Command4.press();
        // The year box shows the tax year, not the change year of the record.
        takeYearCode();
    };
    Command12.onClick = [this] { partialClear(); };
    Command17.onClick = [this] { Text8.setText(QString()); };
    Command18.onClick = [this] { Text15.setText(QString()); };
}

// Does the same as Command14's handler, and beeps once the number is set.
void Form6::proposeNumber()
{
    Command13.press();
    if (scanResult_ > records::kMaxEmployee) {
        platform::warning("個人コード 1 から 99 はすべて使われています。", "ラストナンバー");
        return;
    }
    Text5.setText(QString::number(scanResult_));
    platform::host().beep();
}

// For example, with 5 in Text5 and a delta of -1, employee 4 is recalled. A number whose neighbour
// is invalid only beeps. An empty or non-numeric box still rearranges the windows and clears the
// position, but recalls no one.
void Form6::step(int delta)
{
    auto number = wholeNumber(Text5.text().toStdString());
    if (number && !records::validEmployee(*number + delta)) {
        platform::host().beep();
        return;
    }
    // Form1 is shown and Forms 2–5 hidden before this window is shown; Forms 7–13 are hidden
    // after.
    platform::showForm("Form1");
    for (const char* f : {"Form2", "Form3", "Form4", "Form5"})
        platform::hideForm(f);
    showForm();
    for (const char* f : {"Form7", "Form8", "Form9", "Form10", "Form11", "Form12", "Form13"})
        platform::hideForm(f);
    for (platform::OptionButton* position : {&Option6, &Option7, &Option8, &Option9})
        position->setValue(false);
    if (!number)
        return;
    Text5.setText(QString::number(*number + delta));
    Command4.press();
}

// Unlike Command6, this clear keeps the employee number, the lower address, Text16 and the year
// code.
void Form6::partialClear()
{
    for (platform::TextBox* box :
         {&Text6, &Text7, &Text8, &Text9, &Text10, &Text11, &Text13, &Text14})
        box->setText(QString());
    // The era kept is the one the next registration stores.
    showBirthEra();
    for (platform::OptionButton* o : {&Option6, &Option7, &Option8})
        o->setValue(false);
    Option9.setValue(true);
    Option22.setValue(true);
    Command2.press();
    Option24.setValue(true);
    Command5.press();
}

} // namespace registry
