/*
 * Drives the data maintenance window: a company list, company and employee recall, and deletion
 * and renumbering of employees and companies. The company code lives in Text1 and the employee
 * number in Text4, and each action parses them again rather than relying on what was last shown.
 * List clicks fill those boxes and then press the recall buttons, so a click and a typed code take
 * the same path. Deletions and renumbering release window holders before files change, and they
 * run against yearCode(), which prefers the year box to the cached year.
 */
#include "registry/form12.h"
#include "registry/listitem.h"

#include "platform/boxtext.h"
#include "platform/core/host.h"
#include "platform/holding.h"
#include "records/amounts.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "records/toldonce.h"
#include "registry/maintenance.h"

namespace registry
{

using platform::boxText;

namespace
{

constexpr const char* kEmployeeDeletion = "個人データの削除";
constexpr const char* kCompanyDeletion = "会社・従業員全員の削除";
constexpr const char* kNumberChange = "個人コードの変更";
constexpr const char* kBadCompany = "会社コードは 1 から 999 までの数字で入力してください。";
constexpr const char* kBadEmployee = "個人コードは 1 から 99 までの数字で入力してください。";

QString qstr(const std::string& s)
{
    return QString::fromStdString(s);
}

QString item(std::int64_t number, const std::string& name)
{
    return qstr(listItem(number, name));
}

// The number at the head of a list item, as the code box shows it.
QString itemNumber(const QString& item)
{
    // An item with no readable leading number puts formatAmount(0) in the box rather than leaving
    // it empty.
    return qstr(records::formatAmount(listItemNumber(item.toStdString()).value_or(0)));
}

} // namespace

Form12::Form12() : Form("Form12")
{
    setCaption(QStringLiteral("データ"));
    Command9.setCaption(QStringLiteral("会社コード"));
    Command6.setCaption(QStringLiteral("会社呼出"));
    Command8.setCaption(QStringLiteral("クリア"));
    Label1.setCaption(QStringLiteral("法人名"));
    Command5.setCaption(QStringLiteral("会社・従業員全員の削除"));
    Label3.setCaption(QStringLiteral("会社・従業員全員の削除が完了しました"));
    Command12.setCaption(QStringLiteral("表示"));
    Command2.setCaption(QStringLiteral("個人コード"));
    Command4.setCaption(QStringLiteral("個人呼出"));
    Command3.setCaption(QStringLiteral("NEXT"));
    Label2.setCaption(QStringLiteral("個人名"));
    Command1.setCaption(QStringLiteral("個人データの削除"));
    Text5.setText(QStringLiteral("　"));
    Command10.setCaption(QStringLiteral("に、個人コードを変更する"));
    Command36.setCaption(QStringLiteral("nenGO"));
    Command15.setCaption(QStringLiteral("を"));
    Label6.setCaption(QStringLiteral("ドライブ名の選択"));
    Command14.setCaption(QStringLiteral("ドライブへのリカバリーを実行する"));
    Command7.setCaption(QStringLiteral("を"));
    Label7.setCaption(QStringLiteral("ドライブ名の選択"));
    Command16.setCaption(QStringLiteral("ドライブより、リストアする"));
    Label4.setCaption(QStringLiteral("※リカバリーの注意※"));
    Label5.setCaption(
        QStringLiteral("リカバリーは年末調整を実行したファイルしかリカバリーされません"));
    layOut();

    // Besides caching the year, this hidden button rescans the drive lists.
    Command36.onClick = [this] {
        yearCode_ = boxText(Text10);
        refreshDrives();
    };
    Command12.onClick = [this] { fillCompanyList(); };
    List1.onClick = [this] { pickCompany(); };
    Command6.onClick = [this] { recallCompany(); };
    // A click with no selection does nothing; otherwise the new-number box Text5 is emptied before
    // the picked number is recalled.
    List2.onClick = [this] {
        if (List2.listIndex() < 0)
            return;
        Text5.clear();
        Text4.setText(itemNumber(List2.itemText(List2.listIndex())));
        Command4.press();
    };
    Command4.onClick = [this] { recallEmployee(); };
    Command3.onClick = [this] { nextEmployee(); };
    // Keeps the list selection but hides the completion notice; Command8 instead drops the
    // selection and leaves the notice alone.
    Command9.onClick = [this] {
        Text1.clear();
        Text2.clear();
        Label3.hide();
    };
    Command8.onClick = [this] {
        List1.setListIndex(-1);
        Text1.clear();
        Text2.clear();
    };
    Command2.onClick = [this] {
        Text4.clear();
        Text3.clear();
    };
    Command1.onClick = [this] { deleteEmployee(); };
    Command5.onClick = [this] { deleteCompany(); };
    Command10.onClick = [this] { changeNumber(); };
    Command14.onClick = [this] { copyData(CopyDirection::Backup); };
    Command16.onClick = [this] { copyData(CopyDirection::Restore); };
}

void Form12::Form_Load()
{
    yearCode_ = boxText(Text10);
    Command12.press();
    refreshDrives();
}

std::string Form12::yearCode() const
{
    // The main window writes its tax year into the year box at every change
    // but hides this window for none of them: an open window must delete
    // and copy the year the main window shows, not the one it was opened in.
    const std::string box = boxText(Text10);
    // A non-empty box always wins; only an empty one falls back to the value cached at load or by
    // Command36.
    return box.empty() ? yearCode_ : box;
}

void Form12::fillCompanyList()
{
    List1.clear();
    for (const CompanyHeading& h : scanCompanyRegister().companies)
        List1.addItem(item(h.code, h.name));
}

void Form12::pickCompany()
{
    if (List1.listIndex() < 0)
        return;
    Label3.hide();
    Text4.clear();
    Text3.clear();
    Text1.setText(itemNumber(List1.itemText(List1.listIndex())));
    // A failed recall clears Text1, so fillEmployeeList then finds no code and leaves List2 empty.
    Command6.press();
    fillEmployeeList();
    // This is the last employee listed; when none is listed, the name from an earlier read stays.
    Text3.setText(lastEmployeeName_);
}

void Form12::recallCompany()
{
    auto code = records::parseCompanyCode(boxText(Text1));
    auto h = code ? readCompanyHeading(records::companyRecordPath(*code))
                  : records::Load<CompanyHeading>{};
    // A code that does not parse, a missing record and an unreadable one all clear the boxes; only
    // the unreadable one is warned about.
    if (!h.ok()) {
        if (h.unreadable())
            platform::warning(records::damagedCompany(*code, h.failure), "会社呼出");
        for (auto* t : {&Text1, &Text2, &Text3, &Text4})
            t->clear();
        return;
    }
    // The name also goes to Text7 and Text6 in the backup and restore rows.
    for (auto* t : {&Text2, &Text7, &Text6})
        t->setText(qstr(h.record.name));
}

void Form12::fillEmployeeList()
{
    List2.clear();
    auto company = records::parseCompanyCode(boxText(Text1));
    if (!company)
        return;
    const EmployeeRegister reg = scanEmployees(*company, true);
    for (const EmployeeHeading& h : reg.employees) {
        List2.addItem(item(h.number, h.name));
        // Overwritten for each entry, so after the loop it holds the last listed name.
        lastEmployeeName_ = qstr(h.name);
    }
    // Told once per content in a run, as the main window's list tells it.
    if (const auto untold = records::untoldEmployees(*company, reg.unreadable); !untold.empty())
        platform::warning(records::unreadableEmployees(*company, untold), "個人一覧");
}

void Form12::recallEmployee()
{
    auto company = records::parseCompanyCode(boxText(Text1));
    auto number = records::parseEmployeeNumber(boxText(Text4));
    // When both fail, the company message wins.
    if (!company || !number) {
        platform::warning(company ? kBadEmployee : kBadCompany, "個人呼び出し");
        return;
    }
    const std::int32_t key = *records::personKey(*company, *number);
    auto h = readEmployeeHeading(key);
    if (!h.ok()) {
        // A missing file gets the platform's generic description; a damaged one names its key and
        // failure.
        platform::warning(h.missing() ? platform::missingFileDescription()
                                      : records::damagedEmployee(key, h.failure),
                          "個人呼び出し");
        return;
    }
    lastEmployeeName_ = qstr(h.record.name);
    Text3.setText(lastEmployeeName_);
}

void Form12::nextEmployee()
{
    auto current = records::tryParseAmount(boxText(Text4));
    // Stepping stops on a blank box, unparsable or negative text, or 999 and above; otherwise 41
    // becomes 42 in the box even if no record 42 exists.
    if (records::isBlank(boxText(Text4)) || !current || *current < 0 || *current >= 999)
        return;
    const int number = static_cast<int>(*current) + 1;
    Text4.setText(QString::number(number));
    // A gap leaves the previous name, so that the next press steps over it.
    auto company = records::parseCompanyCode(boxText(Text1));
    auto key = company ? records::personKey(*company, number) : std::nullopt;
    if (!key)
        return;
    auto h = readEmployeeHeading(*key);
    if (!h.ok())
        return;
    lastEmployeeName_ = qstr(h.record.name);
    Text3.setText(lastEmployeeName_);
}

void Form12::deleteEmployee()
{
    auto company = records::parseCompanyCode(boxText(Text1));
    auto number = records::parseEmployeeNumber(boxText(Text4));
    if (!company || !number) {
        platform::warning(company ? kBadEmployee : kBadCompany, kEmployeeDeletion);
        return;
    }
    const std::int32_t key = *records::personKey(*company, *number);
    // Ask about the record that is about to go, not whatever the window
    // showed last.
    auto h = readEmployeeHeading(key);
    // Only a missing record stops here; an unreadable one can still be deleted, confirmed under
    // its number instead of a name.
    if (h.missing()) {
        platform::warning("個人コード " + std::to_string(*number) + " の個人データがありません。",
                          kEmployeeDeletion);
        return;
    }
    const std::string name = h.ok() ? h.record.name : "個人コード " + std::to_string(*number);
    if (!platform::askOkCancel("", name + " 氏を削除しますか")) {
        // A cancel beeps, and so does a finished deletion; a failure shows a warning instead.
        platform::host().beep();
        return;
    }
    // No window may save the employee's records back after they are gone.
    platform::releaseHolders(*company, *number);
    // The failed path names the file the deletion stopped at.
    auto run = deleteEmployeeFiles(yearCode(), key);
    if (!run.ok) {
        platform::warning(run.description + "\n" + records::fileName(run.failedPath),
                          kEmployeeDeletion);
        return;
    }
    platform::host().beep();
}

void Form12::deleteCompany()
{
    auto company = records::parseCompanyCode(boxText(Text1));
    if (!company) {
        platform::warning(kBadCompany, kCompanyDeletion);
        return;
    }
    auto h = readCompanyHeading(records::companyRecordPath(*company));
    if (h.missing()) {
        platform::warning("会社コード " + std::to_string(*company) + " の会社データがありません。",
                          kCompanyDeletion);
        return;
    }
    const std::string name = h.ok() ? h.record.name : "会社コード " + std::to_string(*company);
    if (!platform::askOkCancel("", name + " を削除しますか"))
        return;
    // Called with no employee number, unlike the single-employee deletion.
    platform::releaseHolders(*company, std::nullopt);
    auto run = deleteCompanyFiles(yearCode(), *company);
    if (run.ok)
        Label3.show();
    else
        platform::warning(run.description + "\n" + records::fileName(run.failedPath) +
                              "\n削除できなかったデータが残っています。",
                          kCompanyDeletion);
    // These run after success and failure alike: selection and code boxes are cleared, the company
    // list is rescanned and the employee list emptied.
    Command8.press();
    Command12.press();
    List2.clear();
}

void Form12::changeNumber()
{
    auto company = records::parseCompanyCode(boxText(Text1));
    auto from = records::parseEmployeeNumber(boxText(Text4));
    auto to = records::parseEmployeeNumber(boxText(Text5));
    // A bad company code is reported first; a bad source or target number gets the employee-number
    // message.
    if (!company || !from || !to) {
        platform::warning(company ? kBadEmployee : kBadCompany, kNumberChange);
        return;
    }
    // Renumbering to the same number is refused before any file is read.
    if (*from == *to) {
        platform::warning("変更先の個人コードが今の個人コードと同じです。", kNumberChange);
        return;
    }
    const std::int32_t key = *records::personKey(*company, *from);
    auto h = readEmployeeHeading(key);
    if (h.missing()) {
        platform::warning("個人コード " + std::to_string(*from) + " の個人データがありません。",
                          kNumberChange);
        return;
    }
    using Outcome = NumberChange::Outcome;
    // Returns true for every outcome but Done, so one mapping serves both the check and the
    // change.
    auto refuse = [&](const NumberChange& c) {
        switch (c.outcome) {
        case Outcome::Done:
            return false;
        case Outcome::TargetTaken:
            platform::warning("個人コード " + std::to_string(*to) + " のデータが既にあります。\n" +
                                  records::fileName(c.path),
                              "同じコード名があります");
            break;
        case Outcome::SourceIncomplete:
            platform::warning(c.description + "\n" + records::fileName(c.path),
                              "年末調整がまだ完了していません。処理が不可能です。");
            break;
        case Outcome::SourceUnreadable:
            platform::warning(c.description + "\n個人コードは変更していません。", kNumberChange);
            break;
        case Outcome::Failed:
            platform::warning(c.description + "\n" + records::fileName(c.path), kNumberChange);
            break;
        }
        return true;
    };
    // The check runs before the confirmation, so a taken target or an unfinished source is
    // reported without asking first.
    if (refuse(checkNumberChange(yearCode(), *company, *from, *to)))
        return;
    const std::string name = h.ok() ? h.record.name : "個人コード " + std::to_string(*from);
    if (!platform::askOkCancel("", name + " 氏の個人コードを " + std::to_string(*from) + " から " +
                                       std::to_string(*to) + " に変更しますか"))
        return;
    // The copy writes the target's files, and the source's stay as they
    // are: no window may save over either afterwards, the one holding what
    // the other held.
    platform::releaseHolders(*company, *from);
    platform::releaseHolders(*company, *to);
    // A change that fails after confirmation is reported through the same mapping and ends without
    // the beep.
    if (refuse(changeEmployeeNumber(yearCode(), *company, *from, *to)))
        return;
    platform::host().beep();
}

} // namespace registry
