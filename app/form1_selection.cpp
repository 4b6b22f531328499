// Choosing a company and an employee, and pushing that choice into every
// work window.
#include "app/form1.h"

#include "platform/core/host.h"
#include "records/amounts.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "records/toldonce.h"
#include "registry/listitem.h"
#include "registry/maintenance.h"

#include <utility>

namespace app
{

namespace
{

using platform::setText;

constexpr const char* kWorkWindows[] = {"Form2", "Form3", "Form4", "Form5", "Form6",
                                        "Form7", "Form8", "Form9", "Form10"};

QString number(std::int64_t n)
{
    return QString::number(n);
}

std::optional<int> itemNumber(const platform::ListBox& list)
{
    return registry::listItemNumber(list.itemText(list.listIndex()).toStdString());
}

records::Load<registry::CompanyHeading> companyHeading(int code)
{
    return registry::readCompanyHeading(records::companyRecordPath(code));
}

records::Load<registry::EmployeeHeading> employeeHeading(int company, int employee)
{
    return registry::readEmployeeHeading(*records::personKey(company, employee));
}

std::string damagedEmployee(int company, int employee, records::ReadFailure why)
{
    return records::damagedEmployee(*records::personKey(company, employee), why);
}

std::string refusedStepOnto(int company, int employee, records::ReadFailure why, int direction)
{
    return records::refusedStepOnto(*records::personKey(company, employee), why, direction);
}

std::optional<int> companyIn(const platform::TextBox& box)
{
    return records::parseCompanyCode(box.text().toStdString());
}

std::optional<int> employeeIn(const platform::TextBox& box)
{
    return records::parseEmployeeNumber(box.text().toStdString());
}

} // namespace

void Form1::wireSelection()
{
    List1.onClick = [this] {
        if (auto n = itemNumber(List1))
            Text161.setText(QString::fromStdString(records::formatAmount(*n)));
        companyPart();
        employeeListScan(false);
    };
    Command25.onClick = [this] {
        if (List1.listIndex() >= 0) {
            if (auto n = itemNumber(List1))
                Text161.setText(QString::fromStdString(records::formatAmount(*n)));
        }
        companyPart();
        employeeListScan(true);
    };
    List2.onClick = [this] {
        if (auto n = itemNumber(List2))
            Text162.setText(QString::fromStdString(records::formatAmount(*n)));
        Command11.press();
    };
    Command12.onClick = [this] { companyPart(); };
    Command11.onClick = [this] { employeePart(); };
    Command14.onClick = [this] { step(+1); };
    Command24.onClick = [this] { step(+1); };
    Command15.onClick = [this] { step(-1); };
    Command23.onClick = [this] { step(-1); };
    Command10.onClick = [this] { clearCompany(); };
    Command9.onClick = [this] { clearEmployee(); };
}

bool Form1::companyPart()
{
    Command7.press();
    auto code = companyIn(Text161);
    if (!code)
        return false;
    auto heading = companyHeading(*code);
    if (heading.unreadable())
        platform::warning(records::damagedCompany(*code, heading.failure), "会社呼び出し");
    if (!heading.ok())
        return false;
    showCompany(*code, heading.record);
    return true;
}

void Form1::showCompany(int code, const registry::CompanyHeading& heading)
{
    // Another company's windows must not stay on screen under this code.
    if (loadedCompany_ != 0 && loadedCompany_ != code) {
        for (const char* f : kWorkWindows)
            platform::hideForm(f);
        employeeShown_ = false;
    }
    loadedCompany_ = code;
    const QString name = QString::fromStdString(heading.name);
    Command12.setCaption(name);
    const QString c = number(code);
    for (const char* box : {"Form2.Text161", "Form3.Text161", "Form4.Text161", "Form5.Text161",
                            "Form6.Text1", "Form11.Text23", "Form7.Text161", "Form13.Text161"})
        setText(box, c);
    setText("Form13.Text4", name);
    setText("Form16.Text161", c);
}

void Form1::employeeListScan(bool skipGaps)
{
    List2.clear();
    auto code = companyIn(Text161);
    if (!code)
        return;
    const registry::EmployeeRegister reg = registry::scanEmployees(*code, skipGaps);
    for (const registry::EmployeeHeading& heading : reg.employees)
        List2.addItem(QString::fromStdString(registry::listItem(heading.number, heading.name)));
    // Told once per content in a run, whichever list or window met it
    // first; the clerk's own choice of him is refused every time.
    if (const auto untold = records::untoldEmployees(*code, reg.unreadable); !untold.empty())
        platform::warning(records::unreadableEmployees(*code, untold), "個人一覧");
}

void Form1::loadInsuranceAndDependants()
{
    giveYear("Form4.Text85", "Form4.Command36");
    platform::press("Form4.Command2");
    giveYear("Form5.Text73", "Form5.Command36");
    platform::press("Form5.Command9");
}

void Form1::employeePart()
{
    Command7.press();
    refusedStep_.forget();
    // Both records are read and checked before any window is written, so a
    // failed choice leaves every window on the employee it showed.
    auto company = companyIn(Text161);
    auto employee = employeeIn(Text162);
    std::string problem;
    records::Load<registry::CompanyHeading> companyRecord;
    records::Load<registry::EmployeeHeading> heading;
    if (!company)
        problem = "会社コードは 1 から 999 の数字で指定してください。";
    else if (!employee)
        problem = "個人コードは 1 から 99 の数字で指定してください。";
    else if (companyRecord = companyHeading(*company); companyRecord.unreadable())
        problem = records::damagedCompany(*company, companyRecord.failure);
    else if (!companyRecord.ok())
        problem = "会社のデータが見つかりません。(会社コード " + std::to_string(*company) + ")";
    else if (heading = employeeHeading(*company, *employee); heading.unreadable())
        problem = damagedEmployee(*company, *employee, heading.failure);
    else if (!heading.ok())
        problem = "個人のデータが見つかりません。(個人コード " + std::to_string(*employee) + ")";
    if (!problem.empty()) {
        // The number box goes back to the employee the windows show, so
        // that no later press takes it for him (the print window's return
        // to an employee it could not read included).
        if (employeeShown_)
            Text162.setText(number(loadedEmployee_));
        platform::warning(problem, "個人呼び出し");
        return;
    }

    // The company part of the choice, from the record just read.
    showCompany(*company, companyRecord.record);
    loadedEmployee_ = *employee;
    employeeShown_ = true;
    const QString n = number(*employee);
    setText("Form6.Text2", n);
    Command11.setCaption(QString::fromStdString(heading.record.name));
    for (const char* box : {"Form2.Text162", "Form3.Text162", "Form4.Text162", "Form5.Text162",
                            "Form7.Text162", "Form13.Text162", "Form16.Text162"})
        setText(box, n);
    loadInsuranceAndDependants();
    Command1.press();
    giveYear("Form7.Text10", "Form7.Command36");
    platform::press("Form7.Command3");
}

void Form1::step(int direction)
{
    Command7.press();
    auto current = employeeIn(Text162);
    if (!current)
        return;
    auto company = companyIn(Text161);
    const int next = refusedStep_.next(company.value_or(0), *current, direction);
    if (!records::validEmployee(next)) {
        platform::host().beep();
        return;
    }
    const auto heading =
        company ? employeeHeading(*company, next) : records::Load<registry::EmployeeHeading>{};
    // A record that is there but does not read is no gap: refused, every
    // time, with the number box left on the employee the windows show. The
    // same button pressed again goes on past it.
    if (heading.unreadable()) {
        platform::warning(refusedStepOnto(*company, next, heading.failure, direction),
                          "個人呼び出し");
        refusedStep_.refused(*company, *current, direction, next);
        return;
    }
    // A gap is passed over without a word, the next press going on from it.
    Text162.setText(number(next));
    if (!heading.ok())
        return;
    loadedCompany_ = *company;
    loadedEmployee_ = next;
    employeeShown_ = true;
    Command11.setCaption(QString::fromStdString(heading.record.name));
    // The key is formed from the company box, so the windows get that
    // company too: a code typed without "法人名" must not pair this
    // employee number with another company's files.
    const QString c = number(*company);
    for (const char* box :
         {"Form2.Text161", "Form3.Text161", "Form4.Text161", "Form5.Text161", "Form7.Text161"})
        setText(box, c);
    const QString n = number(next);
    for (const char* box : {"Form2.Text162", "Form3.Text162", "Form4.Text162", "Form5.Text162",
                            "Form6.Text2", "Form7.Text162"})
        setText(box, n);
    loadInsuranceAndDependants();
    Command1.press();
    platform::press("Form4.Command1");
    platform::press("Form5.Command3");
    giveYear("Form7.Text10", "Form7.Command36");
    platform::press("Form7.Command3");
}

void Form1::clearCompany()
{
    Command7.press();
    Text161.setText(QString());
    Command12.setCaption(QStringLiteral("法人名"));
    employeeShown_ = false;
    for (const char* f : kWorkWindows)
        platform::hideForm(f);
    for (const char* f : {"Form16", "Form17", "Form18"})
        platform::hideForm(f);
    List1.setListIndex(-1);
}

void Form1::clearEmployee()
{
    Command7.press();
    Text162.setText(QString());
    Command11.setCaption(QStringLiteral("個人名"));
    employeeShown_ = false;
    for (const char* f : kWorkWindows)
        platform::hideForm(f);
}

} // namespace app
