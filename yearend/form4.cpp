/*
 * Runs the insurance window. The constructor wires the buttons, load reads the employee's
 * insurance file into the boxes, and store turns the boxes back into a record, computes its
 * deductions and writes it. Both take their keys from the hidden key boxes and yearCode.
 * declaration_ holds whose declaration is shown, whether its file failed to read and whether a
 * store may replace it. The social insurance withheld is read from the ledger file each time and
 * is never stored. When another window's press sets off the store, the texts it overwrites are
 * kept so that the posting undo can show them again.
 */
#include "yearend/form4.h"

#include "ledger/ledgerfile.h"
#include "platform/boxtext.h"
#include "platform/core/host.h"
#include "platform/holding.h"
#include "records/amounts.h"
#include "records/keys.h"
#include "records/paths.h"
#include "records/registration.h"
#include "yearend/form4_names.h"

namespace yearend
{

using namespace form4;

using platform::amountText;
using platform::boxText;

namespace
{

const std::string kStoreTitle = "保険料控除の計算実行";
const std::string kLoadTitle = "保険料控除のデータ呼出";

// The numbers of every box that the clear empties: the policy texts and
// premiums, the totals and deductions, and the four amounts below.
std::vector<int> clearedBoxes()
{
    std::vector<int> out;
    // Every number from a row's base to base plus the premium offset is cleared, which takes in
    // the row's texts and its premium.
    auto policyRows = [&](const int* bases, int rows) {
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k <= kPolicyPremiumOffset; ++k)
                out.push_back(bases[r] + k);
    };
    policyRows(kLifeBase, kLifeRows);
    policyRows(kPensionBase, kPensionRows);
    for (int base : kNonLifeBase)
        for (int k = 0; k <= kNonLifePremiumOffset; ++k)
            out.push_back(base + k);
    // The withheld figure is cleared with the rest, although store never writes it.
    for (int n : {kLifeTotal, kPensionTotal, kLifeDeduction, kLongTerm, kShortTerm,
                  kNonLifeDeduction, kWithheld, kDeclared, kMutualAid, kNationalPension})
        out.push_back(n);
    return out;
}

} // namespace

Form4::Form4()
    : Form("Form4"),
      declaration_(*this, {records::YearFile::Insurance, "保険料控除", "データ呼出", kStoreTitle},
                   [this] { return keysIn(Text161.text(), Text162.text(), yearCode); })
{
    // layOut must come first: it creates the numbered boxes that box() looks up, and the handlers
    // below reach those boxes only through box().
    layOut();
    // Until "nenGO" copies the year box, yearCode is empty, so load and the withheld figure return
    // early and fill nothing.
    Command36.onClick = [this] { yearCode = Text85.text(); };
    // Other windows also press this button; a press from another handler becomes a store that
    // writes only a change and that may be taken back.
    Command1.onClick = [this] { store(!platform::pressedByAnotherHandler()); };
    Command2.onClick = [this] { load(); };
    Command3.onClick = [this] { clear(); };
    Command4.onClick = [] { platform::host().endProgram(0); };
    Command5.onClick = [this] { showSocialInsuranceWithheld(); };
    Command6.onClick = [this] { box(kDeclared).setText(QString()); };
    Command7.onClick = [this] { box(kMutualAid).setText(QString()); };
    Command8.onClick = [this] { box(kNationalPension).setText(QString()); };
    Command9.onClick = [this] { copyDeclaredToPension(); };
    // The undo puts back the texts saved by the last store that another window set off, then
    // forgets them, so a second undo changes nothing.
    platform::declarePostingUndo(*this, [this] {
        for (const auto& [n, text] : shownBeforePress_)
            box(n).setText(text);
        shownBeforePress_.clear();
    });
}

platform::TextBox& Form4::box(int number) const
{
    return boxes_.at(number);
}

void Form4::clearBoxes()
{
    for (int n : clearedBoxes())
        box(n).setText(QString());
}

void Form4::clear()
{
    clearBoxes();
    declaration_.clear();
}

void Form4::load()
{
    // The employee shown before is gone whatever the load finds.
    declaration_.release();
    clearBoxes();
    const auto keys = keysIn(Text161.text(), Text162.text(), yearCode);
    // Before the first "nenGO" the window has no year and so no folder.
    if (!keys || keys->yearCode.empty())
        return;
    const auto path =
        records::yearFilePath(keys->yearCode, *records::personKey(keys->company, keys->employee),
                              records::YearFile::Insurance);
    auto loaded = readInsuranceFile(path);
    // The declaration is bound to these keys whether or not the file read, together with the
    // reason it did not; the boxes are filled only from a good read and stay empty otherwise.
    declaration_.bind(*keys, loaded.whyUnreadable(), kLoadTitle);
    if (loaded.ok())
        showRecord(loaded.record);
    // The withheld figure is shown whether or not the insurance file read.
    showSocialInsuranceWithheld();
}

void Form4::showRecord(const InsuranceRecord& r)
{
    auto text = [this](int n, const std::string& t) { box(n).setText(QString::fromStdString(t)); };
    // Texts go through policyTextIndex, which maps a column and a 1-based row into the record's
    // text array, while premiums are indexed by a 0-based row; both reach the same row's boxes,
    // through kLifeBase[row − 1] and kLifeBase[row].
    for (int row = 1; row <= kLifeRows; ++row)
        for (int c = 0; c < kPolicyColumns; ++c)
            text(kLifeBase[row - 1] + kPolicyOffset[c],
                 r.lifeTexts[policyTextIndex(c, row, kLifeRows)]);
    for (int row = 1; row <= kPensionRows; ++row)
        for (int c = 0; c < kPolicyColumns; ++c)
            text(kPensionBase[row - 1] + kPolicyOffset[c],
                 r.pensionTexts[policyTextIndex(c, row, kPensionRows)]);
    for (int row = 1; row <= kNonLifeRows; ++row)
        for (int c = 0; c < kNonLifeColumns; ++c)
            text(kNonLifeBase[row - 1] + kNonLifeOffset[c],
                 r.nonLifeTexts[policyTextIndex(c, row, kNonLifeRows)]);
    for (int row = 0; row < kLifeRows; ++row)
        box(kLifeBase[row] + kPolicyPremiumOffset).setText(amountText(r.lifePremium[row]));
    for (int row = 0; row < kPensionRows; ++row)
        box(kPensionBase[row] + kPolicyPremiumOffset).setText(amountText(r.pensionPremium[row]));
    for (int row = 0; row < kNonLifeRows; ++row)
        box(kNonLifeBase[row] + kNonLifePremiumOffset).setText(amountText(r.nonLifePremium[row]));
    const std::pair<int, Amount> amounts[] = {
        {kLifeTotal, r.lifePremiumTotal},
        {kPensionTotal, r.pensionPremiumTotal},
        {kLifeDeduction, r.lifeDeductionTotal},
        {kLongTerm, r.longTermPremium},
        {kShortTerm, r.shortTermPremium},
        {kNonLifeDeduction, r.nonLifeDeductionTotal},
        {kMutualAid, r.mutualAidPremium},
        {kDeclared, r.declaredSocialInsurance},
        {kNationalPension, r.nationalPensionPremium},
    };
    for (auto [n, v] : amounts)
        box(n).setText(amountText(v));
}

void Form4::showSocialInsuranceWithheld()
{
    // Shown only, never stored; a figure that cannot be read must not
    // stand beside this employee as the one before's.
    box(kWithheld).setText(QString());
    const auto keys = keysIn(Text161.text(), Text162.text(), yearCode);
    if (!keys || keys->yearCode.empty())
        return;
    const auto path =
        records::yearFilePath(keys->yearCode, *records::personKey(keys->company, keys->employee),
                              records::YearFile::Ledger);
    auto ledger = ledger::readLedgerFile(path);
    // Only a good read fills the box, with the grand total row's withheld social insurance column.
    if (ledger.ok())
        box(kWithheld).setText(amountText(
            ledger.record.row.at(ledger::kGrandTotalRow, ledger::SocialInsuranceWithheld)));
}

void Form4::copyDeclaredToPension()
{
    // A blank or unreadable declared amount counts as 0, so both boxes then show 0; otherwise the
    // declared box is rewritten in the amount format and the same text goes to the national
    // pension box.
    const records::Yen declared = records::tryParseWhole(boxText(box(kDeclared))).value_or(0);
    box(kDeclared).setText(amountText(declared));
    box(kNationalPension).setText(amountText(declared));
}

std::optional<InsuranceRecord> Form4::recordFromBoxes(std::string& refusedBox) const
{
    InsuranceRecord r;
    bool ok = true;
    // After the first refusal ok stays false and every later amount is skipped, so refusedBox
    // names the first refused box in reading order. fitsAmount rejects a whole number outside the
    // record's amount type before the cast. Texts are still copied after a refusal, but the record
    // is then dropped.
    auto amount = [&](int n, const std::string& field, Amount& out) {
        if (!ok)
            return;
        auto v = records::tryParseWhole(boxText(box(n)));
        if (!v || !records::fitsAmount(*v)) {
            ok = false;
            refusedBox = field;
            return;
        }
        out = static_cast<Amount>(*v);
    };
    for (int row = 1; row <= kLifeRows; ++row) {
        const int base = kLifeBase[row - 1];
        for (int c = 0; c < kPolicyColumns; ++c)
            r.lifeTexts[policyTextIndex(c, row, kLifeRows)] = boxText(box(base + kPolicyOffset[c]));
        amount(base + kPolicyPremiumOffset, "生命保険" + std::to_string(row) + "の支払金額",
               r.lifePremium[row - 1]);
    }
    for (int row = 1; row <= kPensionRows; ++row) {
        const int base = kPensionBase[row - 1];
        for (int c = 0; c < kPolicyColumns; ++c)
            r.pensionTexts[policyTextIndex(c, row, kPensionRows)] =
                boxText(box(base + kPolicyOffset[c]));
        amount(base + kPolicyPremiumOffset, "個人年金" + std::to_string(row) + "の支払金額",
               r.pensionPremium[row - 1]);
    }
    for (int row = 1; row <= kNonLifeRows; ++row) {
        const int base = kNonLifeBase[row - 1];
        for (int c = 0; c < kNonLifeColumns; ++c)
            r.nonLifeTexts[policyTextIndex(c, row, kNonLifeRows)] =
                boxText(box(base + kNonLifeOffset[c]));
        amount(base + kNonLifePremiumOffset, "損害保険" + std::to_string(row) + "の保険料",
               r.nonLifePremium[row - 1]);
    }
    amount(kLongTerm, "長期保険料", r.longTermPremium);
    amount(kShortTerm, "短期保険料", r.shortTermPremium);
    amount(kMutualAid, "小規模共済掛金", r.mutualAidPremium);
    amount(kDeclared, "申告社会保険料等", r.declaredSocialInsurance);
    // The national pension part is a share of the declared social
    // insurance: kept as typed, the declared amount when left empty.
    if (records::isBlank(boxText(box(kNationalPension))))
        r.nationalPensionPremium = r.declaredSocialInsurance;
    else
        amount(kNationalPension, "うち国民年金保険料の額", r.nationalPensionPremium);
    // If the declared amount was refused, ok is already false here, so a blank national pension
    // box's copy of it is never used.
    if (!ok)
        return std::nullopt;
    return r;
}

void Form4::store(bool byOperator)
{
    // Cleared first so that an undo can only restore what this store overwrote.
    shownBeforePress_.clear();
    // Short-circuits: mayReplace is asked only once the key boxes are held.
    if (!declaration_.holdsKeyBoxes(byOperator) || !declaration_.mayReplace(byOperator))
        return;

    std::string refused;
    auto record = recordFromBoxes(refused);
    if (!record) {
        platform::warning("「" + refused + "」が金額として読めません。", kStoreTitle);
        return;
    }
    // Every check runs before any box is touched, so a refused store leaves the boxes as typed; a
    // national pension part of 120000 against 100000 declared, for example, is refused and nothing
    // is written.
    if (record->nationalPensionPremium > record->declaredSocialInsurance) {
        platform::warning("「うち国民年金保険料の額」が「申告社会保険料等」を超えています。",
                          kStoreTitle);
        return;
    }
    if (!computeInsuranceDeductions(*record)) {
        platform::warning("保険料の合計が大きすぎて計算できません。", kStoreTitle);
        return;
    }
    const auto writer = insuranceRecord(*record);
    if (!records::checkRecordTexts(writer, kStoreTitle))
        return;

    const std::pair<int, Amount> shown[] = {
        {kLifeTotal, record->lifePremiumTotal},
        {kPensionTotal, record->pensionPremiumTotal},
        {kLifeDeduction, record->lifeDeductionTotal},
        {kLongTerm, record->longTermPremium},
        {kShortTerm, record->shortTermPremium},
        {kNonLifeDeduction, record->nonLifeDeductionTotal},
        {kMutualAid, record->mutualAidPremium},
        {kDeclared, record->declaredSocialInsurance},
        {kNationalPension, record->nationalPensionPremium},
    };
    // Another window's press may be taken back when the save its store
    // joined does not go through: the boxes show again what they showed.
    if (!byOperator)
        for (auto [n, v] : shown)
            shownBeforePress_.emplace_back(n, box(n).text());
    // The typed long-term, short-term, mutual aid and declared amounts are written back too, in
    // the amount format of their parsed values.
    for (auto [n, v] : shown)
        box(n).setText(amountText(v));

    const auto path = declaration_.path();
    // Set off by the ledger's save or the main window, the store writes
    // only a change; the operator's own press always writes.
    const bool saved = byOperator ? records::saveRecord(path, writer, kStoreTitle)
                                  : records::saveRecordIfChanged(path, writer, kStoreTitle);
    // The declaration is marked replaced only when the save returns true.
    if (saved)
        declaration_.replaced();
}

} // namespace yearend
