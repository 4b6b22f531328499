#include "yearend/form16.h"

#include "yearend/damageddeclaration.h"

#include "platform/boxtext.h"
#include "platform/holding.h"
#include "platform/host.h"
#include "records/amounts.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "records/registration.h"
#include "yearend/rules/deductions.h"

namespace yearend
{

using platform::amountText;
using platform::boxText;

namespace
{

const std::string kStoreTitle = "配偶者特別控除・住宅取得控除の登録";
const std::string kLoadTitle = "配偶者特別控除・住宅取得控除のデータ呼出";

// The amount in a box, or a warning naming the box and nothing.
std::optional<Amount> boxAmount(const platform::TextBox& b, const char* field)
{
    auto v = records::tryParseAmount(boxText(b));
    if (!v || !records::fitsAmount(*v)) {
        platform::warning(std::string("「") + field + "」が金額として読めません。", kStoreTitle);
        return std::nullopt;
    }
    return static_cast<Amount>(*v);
}

} // namespace

Form16::Form16() : Form("Form16")
{
    layOut();
    Command36.onClick = [this] { yearCode = Text85.text(); };
    // A deletion or renumbering of the employee shown lets go of him, so
    // that nothing of his is stored back afterwards.
    platform::declareHolder(
        *this, [this] { return bound_ ? std::optional(bound_->keys) : std::nullopt; },
        [this] { bound_.reset(); });
    Command4.onClick = [this] { Text5.setText(QString()); };
    Command8.onClick = [this] { Text6.setText(QString()); };
    Command6.onClick = [this] { Text2.setText(QString()); };
    Command26.onClick = [this] { Text1.setText(QString()); };
    Command2.onClick = [this] {
        for (platform::TextBox* b : {&Text4, &Text2, &Text3})
            b->setText(QString());
    };
    Command7.onClick = [this] { incomeFromPay(!platform::pressedByAnotherHandler()); };
    Command1.onClick = [this] { deductionFromIncome(!platform::pressedByAnotherHandler()); };
    Command3.onClick = [this] { store(!platform::pressedByAnotherHandler()); };
    Command5.onClick = [this] { load(); };
    Command10.onClick = [this] { clear(); };
}

void Form16::clear()
{
    for (platform::TextBox* b : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6})
        b->setText(QString());
    // The operator's clear of a declaration that did not read is how he
    // starts it afresh: what he enters next may replace the file.
    if (bound_ && bound_->damage.clearedByOperator())
        return;
    // Blank boxes are nobody's record: nothing is stored from them until
    // the next "DATA" says whose they are.
    bound_.reset();
}

bool Form16::mayReplaceDamaged(bool byOperator)
{
    const std::string name = records::yearFileName(
        bound_->keys.yearCode, *records::personKey(bound_->keys.company, bound_->keys.employee),
        records::YearFile::SpouseHousing);
    return bound_->damage.mayReplace(
        byOperator,
        "配偶者特別控除・住宅取得控除のファイルを読み取れなかったため、"
        "登録していません。\n" +
            name,
        "配偶者特別控除・住宅取得控除のファイルは読み取れなかったままです。"
        "表示中の内容でこのファイルを置き換えますか。\n" +
            name,
        kStoreTitle);
}

void Form16::load()
{
    bound_.reset();
    for (platform::TextBox* b : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6})
        b->setText(QString());
    auto company = records::parseCompanyCode(boxText(Text161));
    auto employee = records::parseEmployeeNumber(boxText(Text162));
    if (!company || !employee)
        return;
    if (yearCode.isEmpty())
        return;
    const std::string year = yearCode.toStdString();
    const auto path = records::yearFilePath(year, *records::personKey(*company, *employee),
                                            records::YearFile::SpouseHousing);
    auto loaded = readSpouseHousingFile(path);
    bound_ = Binding{{*company, *employee, year},
                     DamagedDeclaration(loaded.status == LoadStatus::Unreadable),
                     {}};
    if (loaded.status == LoadStatus::Unreadable) {
        platform::warning(
            DamagedDeclaration::loadWarning(records::damagedYearFile(
                year, *records::personKey(*company, *employee), records::YearFile::SpouseHousing)),
            kLoadTitle);
        bound_->damage.told();
        return;
    }
    if (loaded.status != LoadStatus::Ok)
        return;
    const SpouseHousingRecord& r = loaded.record;
    bound_->reserved = r.reserved;
    Text5.setText(QString::fromStdString(r.spouseFurigana));
    Text6.setText(QString::fromStdString(r.spouseName));
    Text1.setText(amountText(r.housingLoanCredit));
    Text4.setText(amountText(r.spousePayReceived));
    Text2.setText(amountText(r.spouseIncome));
    Text3.setText(amountText(r.spouseSpecialDeduction));
}

bool Form16::holdsKeyBoxes(bool byOperator) const
{
    auto company = records::parseCompanyCode(boxText(Text161));
    auto employee = records::parseEmployeeNumber(boxText(Text162));
    const bool holds = bound_ && company && employee && bound_->keys.company == *company &&
                       bound_->keys.employee == *employee &&
                       bound_->keys.yearCode == yearCode.toStdString();
    if (!holds && byOperator)
        platform::warning(bound_ ? "表示中のデータは別の社員または年分のものです。"
                                   "「DATA」で呼び出してから計算してください。"
                                 : "データが呼び出されていないため、登録できません。",
                          kStoreTitle);
    return holds;
}

void Form16::incomeFromPay(bool byOperator)
{
    if (!holdsKeyBoxes(byOperator))
        return;
    auto pay = boxAmount(Text4, "受取った給与賞与の計");
    if (!pay)
        return;
    Text4.setText(amountText(*pay));
    Text2.setText(amountText(spouseIncomeFromPay(*pay)));
    deductionFromIncome(byOperator);
}

void Form16::deductionFromIncome(bool byOperator)
{
    if (!holdsKeyBoxes(byOperator))
        return;
    auto income = boxAmount(Text2, "配偶者の所得金額");
    if (!income)
        return;
    Text2.setText(amountText(spouseTotalIncome(*income)));
    Text3.setText(amountText(spouseSpecialDeduction(*income)));
    store(byOperator);
}

void Form16::store(bool byOperator)
{
    if (!holdsKeyBoxes(byOperator))
        return;
    if (!mayReplaceDamaged(byOperator))
        return;
    SpouseHousingRecord r;
    auto credit = boxAmount(Text1, "住宅取得控除金額");
    auto pay = credit ? boxAmount(Text4, "受取った給与賞与の計") : std::nullopt;
    auto income = pay ? boxAmount(Text2, "配偶者の所得金額") : std::nullopt;
    if (!income)
        return;
    r.housingLoanCredit = *credit;
    r.spousePayReceived = *pay;
    r.spouseIncome = static_cast<Amount>(spouseTotalIncome(*income));
    // The deduction always follows the income stored beside it, whatever
    // its box was left holding.
    r.spouseSpecialDeduction = static_cast<Amount>(spouseSpecialDeduction(*income));
    r.spouseFurigana = boxText(Text5);
    r.spouseName = boxText(Text6);
    r.reserved = bound_->reserved;
    const auto writer = spouseHousingRecord(r);
    if (!records::checkRecordTexts(writer, kStoreTitle))
        return;
    Text1.setText(amountText(r.housingLoanCredit));
    Text2.setText(amountText(r.spouseIncome));
    Text3.setText(amountText(r.spouseSpecialDeduction));
    const auto path = records::yearFilePath(
        bound_->keys.yearCode, *records::personKey(bound_->keys.company, bound_->keys.employee),
        records::YearFile::SpouseHousing);
    if (records::saveRecord(path, writer, kStoreTitle))
        bound_->damage.replaced();
}

} // namespace yearend
