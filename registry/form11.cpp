/*
 * Loads, imports and registers one company record through Form11, whose four visible boxes show
 * code, name, tax place and phone while hidden boxes carry the other record fields. The
 * constructor wires the buttons, and several handlers work by pressing other buttons, so changing
 * one button's action changes every handler that presses it. Loading reads the record for the code
 * in Text1 and fills the boxes through showRecord, or clears them when the read fails.
 * Registration rebuilds a CompanyRecord from the boxes with heldRecord, checks its lines, creates
 * the year's data tree and writes the record, then hands the code to two other windows.
 */
#include "registry/form11.h"

#include "platform/boxtext.h"
#include "platform/core/host.h"
#include "records/amounts.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "records/registration.h"

namespace registry
{

using platform::boxText;

namespace
{

constexpr const char* kRegisterTitle = "会社登録";

QString qstr(const std::string& s)
{
    return QString::fromStdString(s);
}
QString digits(std::int32_t v)
{
    return QString::number(v);
}

// A hidden number box as a whole number; 0 when it holds none.
std::int32_t boxNumber(const platform::TextBox& t)
{
    // Text that parses to a value fitsAmount rejects becomes 0, so heldRecord gets a number for
    // every numeric field and a blank box never stops a registration.
    const records::Yen v = records::parseAmount(boxText(t));
    return records::fitsAmount(v) ? static_cast<std::int32_t>(v) : 0;
}

} // namespace

Form11::Form11() : Form("Form11")
{
    setCaption(QStringLiteral("会社登録"));
    Command9.setCaption(QStringLiteral("会社コード"));
    Command6.setCaption(QStringLiteral("会社呼出"));
    Command7.setCaption(QStringLiteral("DATA"));
    Command11.setCaption(QStringLiteral("法人税ファイルより呼出"));
    Label1.setCaption(QStringLiteral("法人名"));
    Command1.setCaption(QStringLiteral("㈱"));
    Command2.setCaption(QStringLiteral("㈲"));
    Label2.setCaption(QStringLiteral("納税地"));
    Label3.setCaption(QStringLiteral("電話番号"));
    Command10.setCaption(QStringLiteral("menu"));
    Command4.setCaption(QStringLiteral("登録実行"));
    Label4.setCaption(QStringLiteral("個人の場合は、会社を個人に読み替える。"));
    Label5.setCaption(QStringLiteral("は登録必要事項。"));
    Command36.setCaption(QStringLiteral("nenGO"));
    Command12.setCaption(QStringLiteral("個人"));
    Command3.setCaption(QStringLiteral("事業年度"));
    // The fiscal start day of a window that has loaded no record yet.
    Text15.setText(QStringLiteral("1"));
    layOut();

    // The year is cached from Text24 only when something presses this hidden button; until then
    // registerCompany reads Text24 itself.
    Command36.onClick = [this] { yearCode_ = boxText(Text24); };
    // load presses this button when a read fails.
    Command9.onClick = [this] { clearRecordBoxes(); };
    Command6.onClick = [this] { load(); };
    // An unparsable handed-over code empties Text1, so the load that follows finds no code and
    // clears the record boxes.
    Command7.onClick = [this] {
        auto code = records::parseCompanyCode(boxText(Text23));
        Text1.setText(code ? digits(*code) : QString());
        Command6.press();
    };
    // Each of these two buttons replaces the whole name box with its fixed text rather than adding
    // it in front of the name.
    Command1.onClick = [this] { Text3.setText(QStringLiteral("株式会社")); };
    Command2.onClick = [this] { Text3.setText(QStringLiteral("有限会社")); };
    Command10.onClick = [] { platform::showForm("Form1"); };
    Command11.onClick = [this] { importCorporateTax(); };
    Command4.onClick = [this] { registerCompany(); };
    // registerCompany presses this before every write, so the fixed start year and month, and the
    // end date Command3 derives from them, replace whatever period was loaded.
    Command12.onClick = [this] {
        Text13.setText(QStringLiteral("13"));
        Text14.setText(QStringLiteral("1"));
        Command3.press();
    };
    // The period always starts in January here, so it ends on 31 December
    // of the same year.
    Command3.onClick = [this] {
        // The end year is the start year box copied as text, whatever Command12 or a loaded record
        // left there.
        Text17.setText(Text13.text());
        Text18.setText(QStringLiteral("12"));
        Text19.setText(QStringLiteral("31"));
    };
}

// Text23, Text24 and the mark boxes are not in the list, so handed-over keys survive a clear.
void Form11::clearRecordBoxes()
{
    // The fiscal start day is kept: registration writes the last one loaded.
    for (platform::TextBox* t :
         {&Text1, &Text11, &Text2, &Text3, &Text5, &Text6, &Text25, &Text7, &Text8, &Text9, &Text13,
          &Text14, &Text17, &Text18, &Text19, &Text12, &Text21, &Text20, &Text4})
        t->clear();
}

// When withRepresentativeName is false the representative name box keeps its earlier text, as the
// corporate-tax import asks.
void Form11::showRecord(const CompanyRecord& r, bool withRepresentativeName)
{
    Text1.setText(digits(r.companyCode));
    // Registration reads this text back through boxNumber, leading spaces included.
    Text11.setText(QStringLiteral("  ") + qstr(records::formatAmount(r.capital)));
    Text13.setText(digits(r.fiscalStartYear));
    Text14.setText(digits(r.fiscalStartMonth));
    Text15.setText(digits(r.fiscalStartDay));
    Text17.setText(digits(r.fiscalEndYear));
    Text18.setText(digits(r.fiscalEndMonth));
    Text19.setText(digits(r.fiscalEndDay));
    Text2.setText(qstr(r.furigana));
    Text3.setText(qstr(r.companyName));
    Text5.setText(qstr(r.taxPlace));
    Text6.setText(qstr(r.representativeFurigana));
    if (withRepresentativeName)
        Text25.setText(qstr(r.representativeName));
    Text7.setText(qstr(r.representativeAddress));
    Text8.setText(qstr(r.businessType));
    Text9.setText(qstr(r.taxOffice));
    Text12.setText(qstr(r.phone));
    Text21.setText(digits(r.settlementYear));
    Text20.setText(digits(r.settlementMonth));
    Text4.setText(digits(r.settlementDay));
}

bool Form11::showRead(const records::Load<CompanyRecord>& r,
                      const std::function<std::string(records::ReadFailure)>& damaged,
                      const std::string& title, bool withRepresentativeName)
{
    // A code without a record is simply not registered yet; a record that
    // is there but cannot be read is worth a word.
    if (r.unreadable())
        platform::warning(damaged(r.failure), title);
    // A missing and an unreadable record both end here without touching the boxes; each caller
    // decides what to clear.
    if (!r.ok())
        return false;
    showRecord(r.record, withRepresentativeName);
    return true;
}

void Form11::load()
{
    auto code = records::parseCompanyCode(boxText(Text1));
    // A code that does not parse skips the read; either failure presses Command9.
    if (!code || !showRead(
                     readCompanyRecord(records::companyRecordPath(*code)),
                     [&](records::ReadFailure why) { return records::damagedCompany(*code, why); },
                     "会社呼出", true))
        Command9.press();
}

void Form11::importCorporateTax()
{
    auto code = records::parseCompanyCode(boxText(Text1));
    // On failure only the code box is emptied, so the record boxes keep what they showed, unlike
    // load.
    if (!code || !showRead(
                     readCorporateTaxCompany(records::corporateTaxCompanyPath(*code)),
                     [&](records::ReadFailure why) {
                         return records::damagedCorporateTaxCompany(*code, why);
                     },
                     "法人税ファイルより呼出", false))
        Text1.clear();
}

// Text fields are taken as they stand and numeric ones through boxNumber, so nothing in the boxes
// can make this fail.
CompanyRecord Form11::heldRecord(int companyCode) const
{
    CompanyRecord r;
    r.companyCode = companyCode;
    r.capital = boxNumber(Text11);
    r.fiscalStartYear = boxNumber(Text13);
    r.fiscalStartMonth = boxNumber(Text14);
    r.fiscalStartDay = boxNumber(Text15);
    r.fiscalEndYear = boxNumber(Text17);
    r.fiscalEndMonth = boxNumber(Text18);
    r.fiscalEndDay = boxNumber(Text19);
    r.furigana = boxText(Text2);
    r.companyName = boxText(Text3);
    r.taxPlace = boxText(Text5);
    r.representativeFurigana = boxText(Text6);
    r.representativeName = boxText(Text25);
    r.representativeAddress = boxText(Text7);
    r.businessType = boxText(Text8);
    r.taxOffice = boxText(Text9);
    r.phone = boxText(Text12);
    r.settlementYear = boxNumber(Text21);
    r.settlementMonth = boxNumber(Text20);
    r.settlementDay = boxNumber(Text4);
    return r;
}

void Form11::registerCompany()
{
    // A code that is no whole number 1–999 would name no company, or
    // another one: refuse it before anything changes.
    auto code = records::parseCompanyCode(boxText(Text1), records::Fraction::HalfToEven);
    if (!code) {
        platform::warning("会社コードは 1 から 999 までの数字で入力してください。", kRegisterTitle);
        return;
    }
    // The period is reset through Command12, and capital and settlement date are forced to 0
    // before heldRecord reads the boxes, so those values never come from a loaded record.
    Command12.press();
    for (platform::TextBox* t : {&Text11, &Text21, &Text20, &Text4})
        t->setText(QStringLiteral("0"));

    // The same lines are checked and then written; a failed check stops before any folder is
    // created.
    const auto lines = companyRecordLines(registrationValues(heldRecord(*code)));
    if (!records::checkRecordTexts(lines, kRegisterTitle))
        return;
    // A window that was never handed the year by its launcher still has
    // the year the main window wrote into its box.
    const std::string year = yearCode_.empty() ? boxText(Text24) : yearCode_;
    if (auto made = records::createDataTree(year); !made) {
        platform::warning(records::failureText(made), kRegisterTitle);
        return;
    }
    const auto path = records::companyRecordPath(*code);
    // Passed to registrationWrite rather than called here: it rereads the record now at the path
    // and yields a description only when that record exists but cannot be read, nullopt for a
    // missing or readable one.
    const auto damage = [&]() -> std::optional<records::DamagedRecord> {
        const auto standing = readCompanyRecord(path);
        if (!standing.unreadable())
            return std::nullopt;
        return records::DamagedRecord{records::damagedCompany(*code, standing.failure),
                                      standing.failure};
    };
    if (!records::registrationWrite(path, lines, kRegisterTitle, damage))
        return;
    // The heading boxes of the insurance and print windows take the code.
    platform::setText("Form4.Text1", QString::number(*code));
    platform::setText("Form7.Text1", QString::number(*code));
}

} // namespace registry
