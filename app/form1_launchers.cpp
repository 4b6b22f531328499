// The buttons that open the work windows. Each gives its window the
// current year first, so that no window loads or saves another year's files.
#include "app/form1.h"

#include "platform/core/host.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "yearend/rules/yearendresultfile.h"

namespace app
{

namespace
{
using platform::press;
using platform::setText;

QString keyText(std::int32_t n)
{
    return n > 0 ? QString::number(n) : QString();
}
} // namespace

void Form1::giveYear(const std::string& yearBox, const std::string& nenGO)
{
    setText(yearBox, yearCode_);
    press(nenGO);
}

void Form1::wireLaunchers()
{
    Command1.onClick = [this] { openLedger(); };
    Command2.onClick = [this] { openYearEnd(); };
    Command3.onClick = [this] { openInsurance(); };
    Command4.onClick = [this] { openDependants(); };
    Command21.onClick = [this] { openSpouseHousing(); };
    Command6.onClick = [this] { openPrint(); };
    Command20.onClick = [this] { openSummary(); };
    Command5.onClick = [this] { openCompanyRegistration(); };
    Command13.onClick = [this] { openEmployeeRegistration(); };
    Command16.onClick = [this] { openDataMaintenance(); };
    Command30.onClick = [] { platform::showForm("Form19"); };
    Command17.onClick = [this] { showMainWindow(); };
    Command18.onClick = [this] { showMainWindow(); };
}

void Form1::openLedger()
{
    Command7.press();
    // The ledger opens only on an employee it can name.
    auto company = records::parseCompanyCode(platform::text("Form2.Text161").toStdString());
    auto employee = records::parseEmployeeNumber(platform::text("Form2.Text162").toStdString());
    if (!company || !employee) {
        platform::host().beep();
        return;
    }
    giveYear("Form2.Text10", "Form2.Command36");
    // The load starts from the display clear itself.
    press("Form2.Command2");
    platform::showForm("Form2");
}

void Form1::openYearEnd()
{
    Command7.press();
    setText("Form3.Text16", yearCode_);
    setText("Form3.Text161", keyText(loadedCompany_));
    setText("Form3.Text162", keyText(loadedEmployee_));
    // The status shown is this employee's: another's "年調しない" would blank
    // the declared deductions of one who has no result yet.
    setText("Form3.Text40", QString());
    press("Form3.Command6");
    // Each way of opening loads the employee's files once: "年末調整実行"
    // and "年末調整しない" load them themselves, so a damaged file is told
    // once, not by a load before them as well.
    auto key = records::personKey(loadedCompany_, loadedEmployee_);
    const auto result = key ? yearend::readYearEndResultFile(records::yearFilePath(
                                  yearCode_.toStdString(), *key, records::YearFile::YearEndResult))
                            : records::Load<yearend::YearEndResultRecord>{};
    if (result.ok() && result.record.adjusted()) {
        // Opening an employee with a result redoes it from the current records.
        setText("Form3.Text40", QString::fromUtf8(yearend::kStatusAdjusted));
        press("Form3.Command1");
    } else if (result.ok() && result.record.notAdjusted()) {
        // "年末調整しない" loads the employee's files and works out what it
        // keeps by itself; computing first would only ask the operator to
        // close the limit and missing-declaration boxes on every opening.
        setText("Form3.Text40", QString::fromUtf8(yearend::kStatusNotAdjusted));
        press("Form3.Command7");
    } else {
        press("Form3.Command10");
        if (result.unreadable()) {
            // Without its status the result cannot be redone; it stays as
            // stored until the operator computes it again.
            platform::warning(records::damagedYearFile(yearCode_.toStdString(), *key,
                                                       records::YearFile::YearEndResult,
                                                       result.failure) +
                                  "\n「年末調整実行」か「年末調整しない」を押すまで、この"
                                  "ファイルには書き込みません。",
                              "年末調整");
        }
    }
    platform::showForm("Form3");
}

void Form1::openInsurance()
{
    Command7.press();
    giveYear("Form4.Text85", "Form4.Command36");
    press("Form4.Command3");
    press("Form4.Command2");
    press("Form4.Command5");
    platform::showForm("Form4");
}

void Form1::openDependants()
{
    Command7.press();
    giveYear("Form5.Text73", "Form5.Command36");
    press("Form5.Command10");
    press("Form5.Command9");
    press("Form5.Command22");
    platform::showForm("Form5");
}

void Form1::openSpouseHousing()
{
    Command7.press();
    setText("Form16.Text161", keyText(loadedCompany_));
    setText("Form16.Text162", keyText(loadedEmployee_));
    giveYear("Form16.Text85", "Form16.Command36");
    press("Form16.Command10");
    if (records::personKey(loadedCompany_, loadedEmployee_))
        press("Form16.Command5");
    platform::showForm("Form16");
}

void Form1::openPrint()
{
    Command7.press();
    // The print window's own steps leave its keys on whomever it showed
    // last: it opens on the employee this window shows.
    setText("Form7.Text161", keyText(loadedCompany_));
    setText("Form7.Text162", keyText(loadedEmployee_));
    setText("Form7.Text9", yearCode_.right(2));
    press("Form7.Command7");
    giveYear("Form7.Text10", "Form7.Command36");
    press("Form7.Command5");
    press("Form7.Command3");
    press("Form7.Command8");
    platform::showForm("Form7");
}

void Form1::openSummary()
{
    Command7.press();
    giveYear("Form13.Text10", "Form13.Command36");
    press("Form13.Command5");
    platform::showForm("Form13");
}

void Form1::openCompanyRegistration()
{
    Command7.press();
    giveYear("Form11.Text24", "Form11.Command36");
    press("Form11.Command9");
    platform::showForm("Form11");
}

void Form1::openEmployeeRegistration()
{
    Command7.press();
    giveYear("Form6.Text3", "Form6.Command36");
    press("Form6.Command6");
    press("Form6.Command2");
    platform::showForm("Form6");
}

void Form1::openDataMaintenance()
{
    Command7.press();
    platform::ctl<platform::Label>("Form12.Label3").hide();
    for (const char* box : {"Form12.Text1", "Form12.Text2", "Form12.Text3", "Form12.Text4",
                            "Form12.Text7", "Form12.Text6"})
        setText(box, QString());
    giveYear("Form12.Text10", "Form12.Command36");
    platform::showForm("Form12");
}

void Form1::showMainWindow()
{
    Command19.press();
    showForm();
}

} // namespace app
