#include "app/form1.h"

#include "app/links.h"
#include "platform/core/files.h"
#include "platform/core/host.h"
#include "platform/core/treefiles.h"
#include "records/amounts.h"
#include "records/damage.h"
#include "records/paths.h"
#include "records/recordtext.h"
#include "records/toldonce.h"
#include "registry/listitem.h"
#include "registry/maintenance.h"

namespace app
{

namespace
{

// The ten boxes through which the work windows learn the tax year.
constexpr const char* kYearBoxes[] = {
    "Form2.Text10", "Form3.Text16",  "Form4.Text85",  "Form5.Text73",  "Form6.Text3",
    "Form7.Text10", "Form11.Text24", "Form12.Text10", "Form13.Text10", "Form16.Text85",
};
constexpr const char* kStartUpHidden[] = {"Form2", "Form3", "Form4",  "Form5",  "Form6", "Form7",
                                          "Form8", "Form9", "Form16", "Form17", "Form18"};
// A change of year also hides the payslip and the spouse and housing
// window, so that neither keeps showing the other year's data.
constexpr const char* kYearChangeHidden[] = {"Form2", "Form3", "Form4", "Form5",  "Form6",
                                             "Form7", "Form8", "Form9", "Form10", "Form16"};

} // namespace

Form1::Form1() : Form("Form1")
{
    Command10.setCaption(QStringLiteral("C"));
    Command12.setCaption(QStringLiteral("法人名"));
    Command9.setCaption(QStringLiteral("C"));
    Command11.setCaption(QStringLiteral("個人名"));
    Command14.setCaption(QStringLiteral("次の人"));
    Command15.setCaption(QStringLiteral("前の人"));
    Command17.setCaption(QStringLiteral("初期画面"));
    Command1.setCaption(QStringLiteral("源泉徴収簿"));
    Command3.setCaption(QStringLiteral("保険等"));
    Command4.setCaption(QStringLiteral("扶養控除等"));
    Command21.setCaption(QStringLiteral("配偶者特別控除住宅取得控除"));
    Command2.setCaption(QStringLiteral("年末調整"));
    Command24.setCaption(QStringLiteral("次の人"));
    Command23.setCaption(QStringLiteral("前の人"));
    Command6.setCaption(QStringLiteral("印     刷"));
    Command20.setCaption(QStringLiteral("集計表"));
    Command5.setCaption(QStringLiteral("会社登録"));
    Command13.setCaption(QStringLiteral("個人登録"));
    Command16.setCaption(QStringLiteral("データ"));
    Command8.setCaption(QStringLiteral("終　　了"));
    Command18.setCaption(QStringLiteral("初期画面"));
    Command25.setCaption(QStringLiteral(
        "           個人名全員表示                (とび番個人コードを有する時使用)"));
    Frame1.setCaption(QStringLiteral("平成"));
    Option1.setCaption(QStringLiteral("１３年"));
    Option2.setCaption(QStringLiteral("１４年"));
    Option3.setCaption(QStringLiteral("１５年"));
    Option4.setCaption(QStringLiteral("１６年"));
    Option5.setCaption(QStringLiteral("１７年"));
    Option6.setCaption(QStringLiteral("１８年"));
    Option6.setChecked(true);
    Command30.setCaption(QStringLiteral("プリンターの変更"));
    Frame2.setCaption(QStringLiteral("インターネット接続"));
    Command28.setCaption(QStringLiteral("サポートセンターへ接続"));
    Command27.setCaption(QStringLiteral("メールを出す"));
    Command26.setCaption(QStringLiteral("Mervoのホームページ"));
    Label4.setCaption(QStringLiteral("税率・計算式は平成13年分を使用しています。"));
    Command7.setCaption(QStringLiteral("ファイル閉鎖"));
    Command19.setCaption(QStringLiteral("表示"));
    layOut();

    // Every record is opened and closed inside its own handler, so there is
    // never a file left open for this button to close.
    Command7.onClick = [] {};
    Command8.onClick = [] {
        platform::host().beep();
        platform::host().endProgram(0);
    };
    Command19.onClick = [this] { companyListScan(); };
    Option1.onClick = [this] { applyYear(QStringLiteral("H13"), YearTrigger::Option); };
    Option2.onClick = [this] { applyYear(QStringLiteral("H14"), YearTrigger::Option); };
    Option6.onClick = [this] { applyYear(QStringLiteral("H18"), YearTrigger::Option); };
    // These years switch nothing: ticked, they would show one year while the
    // windows work in another.
    for (platform::OptionButton* o : {&Option3, &Option4, &Option5})
        o->setEnabled(false);
    wireSelection();
    wireLaunchers();
    Command26.onClick = [] { links::openHomePage(); };
    Command27.onClick = [] { links::openQuestionMail(); };
    Command28.onClick = [] { links::openSupportForum(); };
}

void Form1::Form_Load()
{
    // The year hand-over loads the data window, which lists the companies
    // too: one reading of the register serves both lists.
    registry::SharedCompanyRegister oneReading;
    applyYear(QStringLiteral("H18"), YearTrigger::StartUp);
}

void Form1::Form_QueryUnload(int& cancel, int reason)
{
    (void)cancel;
    if (reason == 0) {
        platform::host().beep();
        platform::host().endProgram(0);
    }
}

void Form1::applyYear(const QString& yearCode, YearTrigger trigger)
{
    Command7.press();
    yearCode_ = yearCode;
    const QString digits = yearCode.right(2);
    platform::setText("Form6.Text12", digits);
    platform::setText("Form7.Text9", digits);
    setCaption(QStringLiteral("平成 ") + digits + QStringLiteral(" 年分のラクモア"));
    Label1.setCaption(QStringLiteral("平成 ") + digits + QStringLiteral(" 年分"));

    // Only the year's own folder, and only under an existing data root: the
    // root itself comes with the first registration.
    const auto folder = records::yearFolder(yearCode.toStdString());
    if (platform::folderExists(records::dataRoot()) && !platform::folderExists(folder))
        platform::createTreeFolder(records::dataTree(), folder);

    for (const char* box : kYearBoxes)
        platform::setText(box, yearCode);
    if (trigger == YearTrigger::StartUp) {
        for (const char* f : kStartUpHidden)
            platform::hideForm(f);
    } else {
        for (const char* f : kYearChangeHidden)
            platform::hideForm(f);
    }
    Command19.press();
}

void Form1::companyListScan()
{
    Command7.press();
    List1.clear();
    const registry::CompanyRegister reg = registry::scanCompanyRegister();
    for (const registry::CompanyHeading& heading : reg.companies)
        List1.addItem(QString::fromStdString(registry::listItem(heading.code, heading.name)));
    // The list is filled again at every return to this window: a company
    // that does not read is told once per content in a run, not each time.
    if (const auto untold = records::untoldCompanies(reg.unreadable); !untold.empty())
        platform::warning(records::unreadableCompanies(untold), "会社一覧");
}

} // namespace app
