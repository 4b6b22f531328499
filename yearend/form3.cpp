/*
 * Runs the year-end adjustment for one employee and tax year and stores its result. load reads the
 * employee's ledger, insurance, dependants and spouse-housing files into the boxes, and it records
 * in loaded_ who was read and whether every file read. adjust and notAdjusted each press the load
 * button first, then go on only if loaded_ still matches the key boxes and year and is complete.
 * They then fill slots_ from the boxes and the rules, show the results and save them with a
 * status. slots_ and slotsOwner_ outlive each load, so results reappear only for the employee they
 * were stored for.
 */
#include "yearend/form3.h"

#include "ledger/ledgerfile.h"
#include "platform/boxtext.h"
#include "platform/core/host.h"
#include "platform/holding.h"
#include "records/amounts.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "records/registration.h"
#include "yearend/rules/adjustment.h"
#include "yearend/rules/dependants.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/insurancefile.h"
#include "yearend/rules/spousehousingfile.h"
#include "yearend/rules/yearendresultfile.h"

namespace yearend
{

using platform::amountText;

namespace
{

// The annual-tax row names the tax year; other year codes leave it as it is.
std::optional<QString> annualTaxCaption(const QString& yearCode)
{
    // Only these year codes have a caption; any other code leaves Text20 as it was.
    static const char* const captions[][2] = {
        {"H13", "平成１３年分年税額"}, {"H14", "平成１４年分年税額"}, {"H15", "平成１５年分年税額"},
        {"H16", "平成１６年分年税額"}, {"H17", "平成１７年分年税額"}, {"H18", "平成１８年分年税額"},
    };
    for (const auto& c : captions)
        if (yearCode == QLatin1String(c[0]))
            return QString::fromUtf8(c[1]);
    return std::nullopt;
}

const std::string kTitle = "年末調整";
const std::string kLimitTitle = "年末調整の判定";

std::int32_t boxAmount(const platform::TextBox& box)
{
    // The boxes hold what the load has just shown, so they always convert;
    // a sum beyond 32 bits cannot come from one.
    const records::Yen v = records::parseAmount(box.text().toStdString());
    return records::fitsAmount(v) ? static_cast<std::int32_t>(v) : 0;
}

} // namespace

Form3::Form3() : Form("Form3")
{
    layOut();
    Command36.onClick = [this] { yearCode = Text16.text(); };
    Command6.onClick = [this] { clearValues(); };
    // The end button closes the whole program with code 0.
    Command9.onClick = [] { platform::host().endProgram(0); };
    Command10.onClick = [this] { load(); };
    Command1.onClick = [this] { adjust(); };
    Command7.onClick = [this] { notAdjusted(); };
    // A deletion or renumbering of the employee shown lets go of him: both
    // actions load from the key boxes before they store, so those go too.
    platform::declareHolder(
        *this,
        [this]() -> std::optional<platform::Holding> {
            // Only a loaded employee is held; before any load, or after a load that found no keys,
            // the window holds nobody.
            if (!loaded_)
                return std::nullopt;
            return platform::Holding{loaded_->company, loaded_->employee, loaded_->yearCode};
        },
        [this] {
            // slotsOwner_ goes as well, so the next load shows no results left from the released
            // employee.
            loaded_.reset();
            slotsOwner_.reset();
            Text161.setText(QString());
            Text162.setText(QString());
            clearValues();
        });
}

// Empties the value boxes only; the key boxes, the status box Text40 and the annual-tax caption
// keep their text.
void Form3::clearValues()
{
    for (auto* b : {&Text2,  &Text22, &Text23, &Text24, &Text25, &Text26, &Text27, &Text29, &Text30,
                    &Text31, &Text32, &Text33, &Text34, &Text35, &Text37, &Text38, &Text45, &Text36,
                    &Text55, &Text57, &Text46, &Text47, &Text49, &Text50, &Text48})
        b->setText(QString());
}

std::optional<Form3::Loaded> Form3::loadedEmployee()
{
    auto company = records::parseCompanyCode(Text161.text().toStdString());
    auto employee = records::parseEmployeeNumber(Text162.text().toStdString());
    // A key box that no longer parses gives an empty value, which never equals the loaded one, so
    // the check fails with a beep.
    if (!loaded_ || company != loaded_->company || employee != loaded_->employee ||
        yearCode.toStdString() != loaded_->yearCode) {
        platform::host().beep();
        return std::nullopt;
    }
    return loaded_;
}

void Form3::load()
{
    // Reset first, so any early return leaves no employee loaded.
    loaded_.reset();
    auto company = records::parseCompanyCode(Text161.text().toStdString());
    auto employee = records::parseEmployeeNumber(Text162.text().toStdString());
    auto key = company && employee ? records::personKey(*company, *employee) : std::nullopt;
    if (!key) {
        // The window names no employee any more: it shows none.
        clearValues();
        return;
    }
    // Pressing the nenGO button copies the year box into yearCode, so the files read belong to the
    // year shown now.
    Command36.press();
    if (auto c = annualTaxCaption(yearCode))
        Text20.setText(*c);

    // Built in a local and assigned to loaded_ only at the end.
    Loaded l;
    l.company = *company;
    l.employee = *employee;
    l.personKey = *key;
    l.yearCode = yearCode.toStdString();
    // Every file path comes from the same year code and person key.
    auto path = [&](records::YearFile f) { return records::yearFilePath(l.yearCode, *key, f); };
    std::vector<std::string> unreadable;
    // Collects one line for each file that did not read, naming the file and the reason.
    auto note = [&](std::optional<records::ReadFailure> why, records::YearFile f) {
        if (why)
            unreadable.push_back(
                records::unreadableLine(records::yearFileName(l.yearCode, *key, f), *why));
    };

    const auto ledgerLoad = ledger::readLedgerFile(path(records::YearFile::Ledger));
    note(ledgerLoad.whyUnreadable(), records::YearFile::Ledger);
    const auto insurance = readInsuranceFile(path(records::YearFile::Insurance));
    note(insurance.whyUnreadable(), records::YearFile::Insurance);
    const auto dependants =
        readDependantsFile(path(records::YearFile::Dependants), DependantsReader::YearEndLoad);
    note(dependants.whyUnreadable(), records::YearFile::Dependants);
    // A missing dependants declaration is kept apart from unreadable files, because adjust refuses
    // it with its own message.
    l.dependantsMissing = dependants.missing();
    const auto spouse = readSpouseHousingFile(path(records::YearFile::SpouseHousing));
    note(spouse.whyUnreadable(), records::YearFile::SpouseHousing);

    // A record that did not load whole holds zeros here.
    const ledger::LedgerRow& row = ledgerLoad.record.row;
    auto show = [](platform::TextBox& b, std::int64_t v) { b.setText(amountText(v)); };
    show(Text2, row.at(ledger::kMonthTotalRow, ledger::GrossPay));
    show(Text22, row.at(ledger::kMonthTotalRow, ledger::WithholdingTax));
    show(Text23, row.at(ledger::kBonusTotalRow, ledger::GrossPay));
    show(Text24, row.at(ledger::kBonusTotalRow, ledger::WithholdingTax));
    show(Text25, row.at(ledger::kGrandTotalRow, ledger::GrossPay));
    show(Text26, row.at(ledger::kGrandTotalRow, ledger::WithholdingTax));
    show(Text29, row.at(ledger::kGrandTotalRow, ledger::SocialInsuranceWithheld));
    show(Text30, insurance.record.declaredSocialInsurance);
    show(Text31, insurance.record.mutualAidPremium);
    show(Text32, insurance.record.lifeDeductionTotal);
    show(Text36, insurance.record.pensionPremiumTotal);
    show(Text33, insurance.record.nonLifeDeductionTotal);
    show(Text55, insurance.record.longTermPremium);
    // Text57 has no source here, so it is always emptied.
    Text57.setText(QString());
    show(Text34, spouse.record.spouseSpecialDeduction);
    show(Text35, dependants.record.amounts[kTotalAmount]);
    show(Text46, spouse.record.housingLoanCredit);

    // The results shown are this employee's last ones, never another's.
    const bool ownResults = slotsOwner_ == std::pair(l.personKey, l.yearCode);
    show(Text27, ownResults ? slots_[7] : 0);
    show(Text37, ownResults ? slots_[16] : 0);
    show(Text38, ownResults ? slots_[17] : 0);
    show(Text45, ownResults ? slots_[21] : 0);
    show(Text47, ownResults ? slots_[23] : 0);
    if (!ownResults) {
        for (auto* b : {&Text49, &Text50, &Text48})
            b->setText(QString());
        Text13.hide();
        Text18.hide();
    }

    // Compared with the status box as it stands before this load; notAdjusted writes that status
    // only after a successful save.
    if (Text40.text() == QString::fromUtf8(kStatusNotAdjusted))
        for (auto* b : {&Text30, &Text31, &Text32, &Text33, &Text34, &Text35})
            b->setText(QString());

    // Any unreadable file marks the load incomplete, so adjust and notAdjusted stop without
    // computing or storing, though the employee is still recorded as loaded.
    if (!unreadable.empty()) {
        l.complete = false;
        std::string names;
        for (const auto& n : unreadable)
            names += "\n" + n;
        platform::warning(
            "次のファイルを読み取れないため、年末調整は計算も登録もしません。" + names, kTitle);
    }
    loaded_ = l;
}

// Copies slots into the result record field by field; a slot with no field here, such as 4, is not
// written.
YearEndResultRecord Form3::resultRecord(const char* status) const
{
    YearEndResultRecord r;
    r.salaryPaid = slots_[1];
    r.bonusPaid = slots_[2];
    r.totalPaid = slots_[3];
    r.bonusTax = slots_[5];
    r.taxWithheld = slots_[6];
    r.incomeAfterEmploymentDeduction = slots_[7];
    r.socialInsuranceWithheld = slots_[8];
    r.declaredSocialInsurance = slots_[9];
    r.mutualAid = slots_[10];
    r.lifeInsuranceDeduction = slots_[11];
    r.nonLifeInsuranceDeduction = slots_[12];
    r.spouseSpecialDeduction = slots_[13];
    r.basicAndDependantsDeduction = slots_[14];
    r.deductionsTotal = slots_[16];
    r.taxableIncome = slots_[17];
    r.computedAnnualTax = slots_[21];
    r.housingLoanCredit = slots_[22];
    r.taxAfterHousingCredit = slots_[23];
    r.difference = slots_[24];
    r.roundedTotalPay = slots_[25];
    r.fixedRateReduction = slots_[29];
    r.annualTaxDue = slots_[30];
    r.status = status;
    return r;
}

bool Form3::store(const Loaded& l, const char* status)
{
    // Set before saving, so the slots count as this employee's whether or not the save succeeds.
    slotsOwner_ = std::pair(l.personKey, l.yearCode);
    const auto path =
        records::yearFilePath(l.yearCode, l.personKey, records::YearFile::YearEndResult);
    return records::saveRecord(path, yearEndResultRecord(resultRecord(status)), kTitle);
}

void Form3::readPayBoxes()
{
    // The pay and withholding slots come from the boxes the load has just filled from the ledger.
    slots_[1] = boxAmount(Text2);
    slots_[2] = boxAmount(Text23);
    slots_[3] = boxAmount(Text25);
    slots_[4] = boxAmount(Text22);
    slots_[5] = boxAmount(Text24);
    slots_[6] = boxAmount(Text26);
    slots_[8] = boxAmount(Text29);
}

void Form3::adjust()
{
    // The load shows the declared deductions only while the status reads adjusted.
    Text40.setText(QString::fromUtf8(kStatusAdjusted));
    // Loading again makes the boxes hold this employee's file values, not anything typed over
    // them.
    Command10.press();
    auto l = loadedEmployee();
    // Stops if the key boxes or year changed since the load, or if any file failed to read.
    if (!l || !l->complete)
        return;

    readPayBoxes();
    slots_[9] = boxAmount(Text30);
    slots_[10] = boxAmount(Text31);
    slots_[11] = boxAmount(Text32);
    slots_[12] = boxAmount(Text33);
    slots_[13] = boxAmount(Text34);
    slots_[14] = boxAmount(Text35);
    slots_[22] = boxAmount(Text46);

    AdjustmentInput in;
    in.totalPaid = slots_[3];
    in.taxWithheld = slots_[6];
    in.socialInsuranceWithheld = slots_[8];
    in.declaredSocialInsurance = slots_[9];
    in.mutualAid = slots_[10];
    in.lifeInsuranceDeduction = slots_[11];
    in.nonLifeInsuranceDeduction = slots_[12];
    in.spouseSpecialDeduction = slots_[13];
    in.basicAndDependantsDeduction = slots_[14];
    in.housingLoanCredit = slots_[22];
    const Adjustment a = computeAdjustment(in);

    // Over a limit, the case is shown as an error and recorded as not adjusted. atLimit_ is set
    // only around that press, so the record it writes carries no rounded pay.
    auto beyondLimit = [this](const char* message) {
        platform::host().messageBox(message, kLimitTitle, platform::Buttons::OK,
                                    platform::Icon::Critical);
        atLimit_ = true;
        Command7.press();
        atLimit_ = false;
    };
    // The checks run in this order: the pay limit first, even ahead of a missing dependants
    // declaration, then the range check, then the taxable-income limit.
    if (a.outcome == AdjustmentOutcome::OverPayLimit) {
        beyondLimit("２０００万円を超える所得のために年末調整は出来ません。");
        return;
    }
    if (l->dependantsMissing) {
        // Without the declaration even the basic deduction would be left out.
        platform::warning("扶養控除等申告書のデータがありません。扶養控除等の画面で"
                          "「計算実行」をしてから、年末調整を実行して下さい。",
                          kTitle);
        return;
    }
    if (a.outcome == AdjustmentOutcome::OutOfRange) {
        platform::warning("金額が扱える範囲を超えているため、年末調整は出来ません。", kTitle);
        return;
    }
    if (a.outcome == AdjustmentOutcome::OverIncomeLimit) {
        beyondLimit("課税所得１６９２万円を超えるものは年末調整は出来ません。");
        return;
    }

    // Results go back into slots_, overwriting the declared amounts read above with the values the
    // computation settled on.
    slots_[7] = static_cast<std::int32_t>(a.incomeAfterEmploymentDeduction);
    slots_[9] = static_cast<std::int32_t>(a.declaredSocialInsurance);
    slots_[10] = static_cast<std::int32_t>(a.mutualAid);
    slots_[13] = static_cast<std::int32_t>(a.spouseSpecialDeduction);
    slots_[16] = static_cast<std::int32_t>(a.deductionsTotal);
    slots_[17] = static_cast<std::int32_t>(a.taxableIncome);
    slots_[21] = static_cast<std::int32_t>(a.computedAnnualTax);
    slots_[22] = static_cast<std::int32_t>(a.housingLoanCredit);
    slots_[23] = static_cast<std::int32_t>(a.taxAfterHousingCredit);
    slots_[24] = static_cast<std::int32_t>(a.difference);
    slots_[25] = static_cast<std::int32_t>(a.roundedTotalPay);
    slots_[29] = static_cast<std::int32_t>(a.fixedRateReduction);
    slots_[30] = static_cast<std::int32_t>(a.annualTaxDue);

    Text27.setText(amountText(slots_[7]));
    Text34.setText(amountText(slots_[13]));
    Text37.setText(amountText(slots_[16]));
    // A difference of zero or less counts as a refund. For a difference of -12000, Text18 shows,
    // Text13 hides, and Text48 shows 12000 as a positive amount.
    const bool refund = slots_[24] <= 0;
    Text18.setVisible(refund);
    Text13.setVisible(!refund);
    Text38.setText(amountText(slots_[17]));
    Text45.setText(amountText(slots_[21]));
    Text47.setText(amountText(slots_[23]));
    Text49.setText(amountText(slots_[29]));
    Text50.setText(amountText(slots_[30]));
    Text48.setText(amountText(refund ? -std::int64_t(slots_[24]) : slots_[24]));

    // Form7's label is updated only after the record saves.
    if (!store(*l, kStatusAdjusted))
        return;
    platform::setCaption("Form7.Label24", amountText(slots_[22]));
}

void Form3::notAdjusted()
{
    // Whatever the window showed before, the record is made from this
    // employee's own files.
    Command10.press();
    auto l = loadedEmployee();
    if (!l || !l->complete)
        return;

    readPayBoxes();
    const auto rounded = roundedTotalPay(slots_[3]);
    // Employment income follows the rounded total pay; when rounding gives nothing, both slots are
    // 0.
    slots_[7] = rounded ? static_cast<std::int32_t>(employmentIncome(*rounded)) : 0;
    // A case that the computation stopped at a limit records no rounded pay.
    slots_[25] = rounded && !atLimit_ ? static_cast<std::int32_t>(*rounded) : 0;
    // Every deduction and computed slot is zeroed, so the record carries pay only.
    for (int s : {9, 10, 11, 12, 13, 14, 16, 17, 21, 22, 23, 24, 29})
        slots_[s] = 0;
    // With no adjustment, the tax due is the tax already withheld.
    slots_[30] = slots_[6];

    for (auto* b : {&Text30, &Text31, &Text32, &Text33, &Text34, &Text35, &Text37, &Text38, &Text45,
                    &Text47, &Text49, &Text50, &Text48, &Text36, &Text57, &Text55})
        b->setText(QString());
    Text27.setText(amountText(slots_[7]));

    if (!store(*l, kStatusNotAdjusted))
        return;
    // The status and Form7's labels change only after a successful save.
    Text40.setText(QString::fromUtf8(kStatusNotAdjusted));
    for (const char* label : {"Form7.Label25", "Form7.Label26", "Form7.Label27"})
        platform::setCaption(label, QString());
}

} // namespace yearend
