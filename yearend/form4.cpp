#include "yearend/form4.h"

#include "yearend/damageddeclaration.h"

#include "ledger/ledgerfile.h"
#include "platform/boxtext.h"
#include "platform/holding.h"
#include "platform/host.h"
#include "records/amounts.h"
#include "records/damage.h"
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
    for (int n : {kLifeTotal, kPensionTotal, kLifeDeduction, kLongTerm, kShortTerm,
                  kNonLifeDeduction, kWithheld, kDeclared, kMutualAid, kNationalPension})
        out.push_back(n);
    return out;
}

} // namespace

Form4::Form4() : Form("Form4")
{
    layOut();
    Command36.onClick = [this] { yearCode = Text85.text(); };
    // A deletion or renumbering of the employee shown lets go of him, so
    // that nothing of his is stored back afterwards.
    platform::declareHolder(
        *this, [this] { return bound_ ? std::optional(bound_->keys) : std::nullopt; },
        [this] { bound_.reset(); });
    Command1.onClick = [this] { store(!platform::pressedByAnotherHandler()); };
    Command2.onClick = [this] { load(); };
    Command3.onClick = [this] { clear(); };
    Command4.onClick = [] { platform::host().endProgram(0); };
    Command5.onClick = [this] { showSocialInsuranceWithheld(); };
    Command6.onClick = [this] { box(kDeclared).setText(QString()); };
    Command7.onClick = [this] { box(kMutualAid).setText(QString()); };
    Command8.onClick = [this] { box(kNationalPension).setText(QString()); };
    Command9.onClick = [this] { copyDeclaredToPension(); };
}

bool Form4::mayReplaceDamaged(bool byOperator)
{
    const std::string name = records::yearFileName(
        bound_->keys.yearCode, *records::personKey(bound_->keys.company, bound_->keys.employee),
        records::YearFile::Insurance);
    return bound_->damage.mayReplace(
        byOperator,
        "保険料控除のファイルを読み取れなかったため、保険料控除は登録して"
        "いません。\n" +
            name,
        "保険料控除のファイルは読み取れなかったままです。表示中の内容で"
        "このファイルを置き換えますか。\n" +
            name,
        kStoreTitle);
}

platform::TextBox& Form4::box(int number) const
{
    return *boxes_.at(number);
}

void Form4::clearBoxes()
{
    for (int n : clearedBoxes())
        box(n).setText(QString());
}

void Form4::clear()
{
    clearBoxes();
    // The operator's clear of a declaration that did not read is how he
    // starts it afresh: what he enters next may replace the file.
    if (bound_ && bound_->damage.clearedByOperator())
        return;
    // Blank boxes are no declaration: nothing may be stored from them
    // until the next load says whose they are.
    bound_.reset();
}

void Form4::load()
{
    // The employee shown before is gone whatever the load finds.
    bound_.reset();
    clearBoxes();
    auto company = records::parseCompanyCode(boxText(Text161));
    auto employee = records::parseEmployeeNumber(boxText(Text162));
    if (!company || !employee)
        return;
    // Before the first "nenGO" the window has no year and so no folder.
    if (yearCode.isEmpty())
        return;
    const std::string year = yearCode.toStdString();
    const std::int32_t key = *records::personKey(*company, *employee);
    const auto path = records::yearFilePath(year, key, records::YearFile::Insurance);
    auto loaded = readInsuranceFile(path);
    const platform::Holding keys{*company, *employee, year};
    bound_ = Binding{keys, DamagedDeclaration(loaded.status == LoadStatus::Unreadable)};
    if (loaded.status == LoadStatus::Unreadable) {
        // Told at the operator's own press, and once for the loads that
        // other windows set off for the same declaration.
        if (!platform::pressedByAnotherHandler() || toldDamage_ != keys) {
            platform::warning(DamagedDeclaration::loadWarning(records::damagedYearFile(
                                  year, key, records::YearFile::Insurance)),
                              kLoadTitle);
            bound_->damage.told();
        }
        toldDamage_ = keys;
    } else {
        toldDamage_.reset();
    }
    if (loaded.status == LoadStatus::Ok)
        showRecord(loaded.record);
    showSocialInsuranceWithheld();
}

void Form4::showRecord(const InsuranceRecord& r)
{
    auto text = [this](int n, const std::string& t) { box(n).setText(QString::fromStdString(t)); };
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
    auto company = records::parseCompanyCode(boxText(Text161));
    auto employee = records::parseEmployeeNumber(boxText(Text162));
    if (!company || !employee || yearCode.isEmpty())
        return;
    const auto path =
        records::yearFilePath(yearCode.toStdString(), *records::personKey(*company, *employee),
                              records::YearFile::Ledger);
    auto ledger = ledger::readLedgerFile(path);
    if (ledger.status == ledger::LedgerLoad::Status::Ok)
        box(kWithheld).setText(amountText(
            ledger.record.row.at(ledger::kGrandTotalRow, ledger::SocialInsuranceWithheld)));
}

void Form4::copyDeclaredToPension()
{
    const records::Yen declared = records::tryParseWhole(boxText(box(kDeclared))).value_or(0);
    box(kDeclared).setText(amountText(declared));
    box(kNationalPension).setText(amountText(declared));
}

std::optional<InsuranceRecord> Form4::recordFromBoxes(std::string& refusedBox) const
{
    InsuranceRecord r;
    bool ok = true;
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
    if (!ok)
        return std::nullopt;
    return r;
}

void Form4::store(bool byOperator)
{
    auto company = records::parseCompanyCode(boxText(Text161));
    auto employee = records::parseEmployeeNumber(boxText(Text162));
    const bool holdsThem = bound_ && company && employee && bound_->keys.company == *company &&
                           bound_->keys.employee == *employee &&
                           bound_->keys.yearCode == yearCode.toStdString();
    if (!holdsThem) {
        if (byOperator)
            platform::warning(bound_ ? "表示中の保険料控除は別の社員または年分のものです。"
                                       "「データ呼出」で呼び出してから計算してください。"
                                     : "保険料控除が呼び出されていないため、登録できません。",
                              kStoreTitle);
        return;
    }
    if (!mayReplaceDamaged(byOperator))
        return;

    std::string refused;
    auto record = recordFromBoxes(refused);
    if (!record) {
        platform::warning("「" + refused + "」が金額として読めません。", kStoreTitle);
        return;
    }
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
    for (auto [n, v] : shown)
        box(n).setText(amountText(v));

    const auto path =
        records::yearFilePath(bound_->keys.yearCode, *records::personKey(*company, *employee),
                              records::YearFile::Insurance);
    // Set off by the ledger's save or the main window, the store writes
    // only a change; the operator's own press always writes.
    const bool saved = byOperator ? records::saveRecord(path, writer, kStoreTitle)
                                  : records::saveRecordIfChanged(path, writer, kStoreTitle);
    if (saved)
        bound_->damage.replaced();
}

} // namespace yearend
