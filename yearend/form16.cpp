/*
 * Loads, recalculates and stores an employee's spouse and housing record for one tax year. The key
 * boxes and yearCode name the employee. declaration_ keeps the keys and file state of the last
 * load, and it gates every calculation and store. The calculate buttons form a chain: pay gives
 * income, income gives the deduction, and each step ends by calling the next, with the last step
 * writing the record. Each step passes byOperator along, and it is false when another handler made
 * the press.
 */
#include "yearend/form16.h"

#include "platform/boxtext.h"
#include "platform/core/host.h"
#include "records/amounts.h"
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

// Titles of the warnings raised while storing and while loading.
const std::string kStoreTitle = "配偶者特別控除・住宅取得控除の登録";
const std::string kLoadTitle = "配偶者特別控除・住宅取得控除のデータ呼出";

// The amount in a box, or a warning naming the box and nothing.
std::optional<Amount> boxAmount(const platform::TextBox& b, const char* field)
{
    // Text that does not parse, or parses to a value outside the stored amount range, gives the
    // warning and no amount, so the caller stops there.
    auto v = records::tryParseAmount(boxText(b));
    if (!v || !records::fitsAmount(*v)) {
        platform::warning(std::string("「") + field + "」が金額として読めません。", kStoreTitle);
        return std::nullopt;
    }
    return static_cast<Amount>(*v);
}

} // namespace

// declaration_ is handed a function rather than keys, so it reads the key boxes and yearCode each
// time it asks, not once here.
Form16::Form16()
    : Form("Form16"),
      declaration_(*this, {records::YearFile::SpouseHousing, "データ", "DATA", kStoreTitle},
                   [this] { return keysIn(Text161.text(), Text162.text(), yearCode); })
{
    layOut();
    Command36.onClick = [this] { yearCode = Text85.text(); };
    Command4.onClick = [this] { Text5.setText(QString()); };
    Command8.onClick = [this] { Text6.setText(QString()); };
    Command6.onClick = [this] { Text2.setText(QString()); };
    Command26.onClick = [this] { Text1.setText(QString()); };
    // The pay button also empties the spouse's income and deduction, since the calculation fills
    // them from the pay.
    Command2.onClick = [this] {
        for (platform::TextBox* b : {&Text4, &Text2, &Text3})
            b->setText(QString());
    };
    // pressedByAnotherHandler() decides byOperator: a press made from within another handler
    // passes false down the whole chain.
    Command7.onClick = [this] { incomeFromPay(!platform::pressedByAnotherHandler()); };
    Command1.onClick = [this] { deductionFromIncome(!platform::pressedByAnotherHandler()); };
    Command3.onClick = [this] { store(!platform::pressedByAnotherHandler()); };
    Command5.onClick = [this] { load(); };
    Command10.onClick = [this] { clear(); };
}

// Empties every entry box and the declaration's binding; the key boxes and yearCode keep their
// text.
void Form16::clear()
{
    for (platform::TextBox* b : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6})
        b->setText(QString());
    declaration_.clear();
}

void Form16::load()
{
    // The previous binding and reserved amounts go first, so a failed read leaves neither behind.
    declaration_.release();
    reserved_ = {};
    for (platform::TextBox* b : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6})
        b->setText(QString());
    const auto keys = keysIn(Text161.text(), Text162.text(), yearCode);
    // With no readable keys or no year, nothing is bound and the window stays empty.
    if (!keys || keys->yearCode.empty())
        return;
    const auto path =
        records::yearFilePath(keys->yearCode, *records::personKey(keys->company, keys->employee),
                              records::YearFile::SpouseHousing);
    auto loaded = readSpouseHousingFile(path);
    // Bound whether or not the file read; the reason, if there is one, goes with the keys.
    declaration_.bind(*keys, loaded.whyUnreadable(), kLoadTitle);
    if (!loaded.ok())
        return;
    const SpouseHousingRecord& r = loaded.record;
    reserved_ = r.reserved;
    Text5.setText(QString::fromStdString(r.spouseFurigana));
    Text6.setText(QString::fromStdString(r.spouseName));
    Text1.setText(amountText(r.housingLoanCredit));
    Text4.setText(amountText(r.spousePayReceived));
    Text2.setText(amountText(r.spouseIncome));
    Text3.setText(amountText(r.spouseSpecialDeduction));
}

void Form16::incomeFromPay(bool byOperator)
{
    // Stops before touching any box when declaration_ refuses the current keys.
    if (!declaration_.holdsKeyBoxes(byOperator))
        return;
    auto pay = boxAmount(Text4, "受取った給与賞与の計");
    if (!pay)
        return;
    // The pay box is rewritten in amount form, then the income is derived from it and the chain
    // goes on to the deduction and the store.
    Text4.setText(amountText(*pay));
    Text2.setText(amountText(spouseIncomeFromPay(*pay)));
    deductionFromIncome(byOperator);
}

void Form16::deductionFromIncome(bool byOperator)
{
    if (!declaration_.holdsKeyBoxes(byOperator))
        return;
    auto income = boxAmount(Text2, "配偶者の所得金額");
    if (!income)
        return;
    // The income box is replaced by its total income, while the deduction is worked out from the
    // amount as read, the same way store does it.
    Text2.setText(amountText(spouseTotalIncome(*income)));
    Text3.setText(amountText(spouseSpecialDeduction(*income)));
    store(byOperator);
}

void Form16::store(bool byOperator)
{
    // Both checks come before any box is read, so a refused store shows no amount warning.
    if (!declaration_.holdsKeyBoxes(byOperator) || !declaration_.mayReplace(byOperator))
        return;
    SpouseHousingRecord r;
    auto credit = boxAmount(Text1, "住宅取得控除金額");
    // Each box is read only if the one before it gave an amount, so at most one warning appears,
    // and a null income means one of the three boxes failed.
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
    r.reserved = reserved_;
    // The record's texts are checked before anything is shown or saved; a failed check leaves the
    // boxes as they were typed.
    const auto writer = spouseHousingRecord(r);
    if (!records::checkRecordTexts(writer, kStoreTitle))
        return;
    Text1.setText(amountText(r.housingLoanCredit));
    Text2.setText(amountText(r.spouseIncome));
    Text3.setText(amountText(r.spouseSpecialDeduction));
    // declaration_ learns of the replacement only after the save succeeds.
    if (records::saveRecord(declaration_.path(), writer, kStoreTitle))
        declaration_.replaced();
}

} // namespace yearend
