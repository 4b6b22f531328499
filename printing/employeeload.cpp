/*
 * Loads one employee's records for one tax year into the print window's state. The company record
 * is read first, then the employee record under the person key, then the ledger, insurance,
 * dependants, year-end result and spouse-housing files. Each reader's result either fills its part
 * of the state, or, when the file exists but did not read, adds a warning line and its path. A
 * missing file does neither and leaves its part as constructed. The dependants file is read after
 * the employee record because its interpretation uses his registered conditions; the remaining
 * functions turn a held declaration or the unreadable list into the window's words.
 */
#include "printing/employeeload.h"

#include "ledger/ledgerfile.h"
#include "printing/statementpreview.h"
#include "records/amounts.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/insurancefile.h"
#include "yearend/rules/spousehousingfile.h"
#include "yearend/rules/yearendresultfile.h"

namespace printing
{

namespace
{

// A year file that did not read is listed under the name every warning gives it.
std::string yearFileLine(const std::string& yearCode, std::int32_t key, records::YearFile f,
                         records::ReadFailure why)
{
    // Builds the year file's name from the same code, key and file kind as the path that was read,
    // so every warning names the file the same way.
    return records::unreadableLine(records::yearFileName(yearCode, key, f), why);
}

// The state numbers its slots from 1, as the forms do; the records count
// their arrays from 0.
template <std::size_t N, std::size_t M, class T>
void fromZeroBased(std::array<T, N>& slots, const std::array<T, M>& values)
{
    // The slot array must be exactly one longer than the record's array: values[0] goes to
    // slots[1], and slots[0] is never written.
    static_assert(N == M + 1);
    for (std::size_t i = 0; i < M; ++i)
        slots[i + 1] = values[i];
}

// The premium arrays are built by hand rather than shifted: lifePremium holds the three policies
// in slots 1–3, the total in 4 and the deduction in 5; pensionPremium holds two policies, then the
// total and the deduction; slot 0 of each is 0.
InsurancePrintValues insuranceValues(const yearend::InsuranceRecord& r)
{
    InsurancePrintValues v;
    fromZeroBased(v.lifeTexts, r.lifeTexts);
    fromZeroBased(v.pensionTexts, r.pensionTexts);
    v.lifePremium = {0,
                     r.lifePremium[0],
                     r.lifePremium[1],
                     r.lifePremium[2],
                     r.lifePremiumTotal,
                     r.lifeDeduction};
    v.pensionPremium = {0, r.pensionPremium[0], r.pensionPremium[1], r.pensionPremiumTotal,
                        r.pensionDeduction};
    v.lifeDeductionTotal = r.lifeDeductionTotal;
    fromZeroBased(v.nonLifeTexts, r.nonLifeTexts);
    v.nonLifeAmounts = {0,
                        r.nonLifePremium[0],
                        r.nonLifePremium[1],
                        r.longTermPremium,
                        r.shortTermPremium,
                        r.longTermDeduction,
                        r.shortTermDeduction};
    v.nonLifeDeductionTotal = r.nonLifeDeductionTotal;
    v.mutualAidPremium = r.mutualAidPremium;
    v.declaredSocialInsurance = r.declaredSocialInsurance;
    v.nationalPensionPremium = r.nationalPensionPremium;
    return v;
}

// Only the listed slots are filled; indexes 4, 15, 18–20 and 26–28 keep whatever
// YearEndPrintValues starts with.
YearEndPrintValues yearEndValues(const yearend::YearEndResultRecord& r)
{
    YearEndPrintValues v;
    auto& y = v.y;
    y[1] = r.salaryPaid;
    y[2] = r.bonusPaid;
    y[3] = r.totalPaid;
    y[5] = r.bonusTax;
    y[6] = r.taxWithheld;
    y[7] = r.incomeAfterEmploymentDeduction;
    y[8] = r.socialInsuranceWithheld;
    y[9] = r.declaredSocialInsurance;
    y[10] = r.mutualAid;
    y[11] = r.lifeInsuranceDeduction;
    y[12] = r.nonLifeInsuranceDeduction;
    y[13] = r.spouseSpecialDeduction;
    y[14] = r.basicAndDependantsDeduction;
    y[16] = r.deductionsTotal;
    y[17] = r.taxableIncome;
    y[21] = r.computedAnnualTax;
    y[22] = r.housingLoanCredit;
    y[23] = r.taxAfterHousingCredit;
    y[24] = r.difference;
    y[25] = r.roundedTotalPay;
    y[29] = r.fixedRateReduction;
    y[30] = r.annualTaxDue;
    return v;
}

SpouseHousingPrintValues spouseHousingValues(const yearend::SpouseHousingRecord& r)
{
    SpouseHousingPrintValues v;
    v.housingLoanCredit = r.housingLoanCredit;
    v.spousePayReceived = r.spousePayReceived;
    v.spouseIncome = r.spouseIncome;
    v.spouseSpecialDeduction = r.spouseSpecialDeduction;
    v.spouseFurigana = r.spouseFurigana;
    v.spouseName = r.spouseName;
    fromZeroBased(v.unused, r.reserved);
    return v;
}

} // namespace

EmployeePrintLoad loadEmployeePrint(const std::string& yearCode, int company, int employee)
{
    EmployeePrintLoad out;
    EmployeePrint& s = out.state;
    s.companyCode = company;
    s.employeeNumber = employee;
    // A company and employee number that make no key give 0. The load then returns with only the
    // identifying fields set: nothing is read and nothing is listed as unreadable.
    s.personKey = records::personKey(company, employee).value_or(0);
    s.yearCode = yearCode;
    if (s.personKey == 0)
        return out;

    // The else-if matters: a missing company file is neither ok nor unreadable, so it leaves the
    // default record and no warning.
    if (auto r = registry::readCompanyRecord(records::companyRecordPath(company)); r.ok())
        s.company = r.record;
    else if (r.unreadable()) {
        out.unreadable.push_back(
            records::unreadableLine(records::companyRecordName(company), r.failure));
        out.unreadablePaths.push_back(records::companyRecordPath(company));
    }

    // This must come before the dependants file below, whose interpretation and held check take
    // their conditions from s.employee. An unreadable employee record leaves those conditions as a
    // default record gives them.
    if (auto r = registry::readEmployeeRecord(records::employeeRecordPath(s.personKey)); r.ok())
        s.employee = r.record;
    else if (r.unreadable()) {
        out.unreadable.push_back(
            records::unreadableLine(records::employeeRecordName(s.personKey), r.failure));
        out.unreadablePaths.push_back(records::employeeRecordPath(s.personKey));
    }

    using records::YearFile;
    const auto path = [&](YearFile f) { return records::yearFilePath(yearCode, s.personKey, f); };
    // Pushes to both lists in one place so that unreadablePaths stays in the order of unreadable.
    const auto unreadable = [&](YearFile f, records::ReadFailure why) {
        out.unreadable.push_back(yearFileLine(yearCode, s.personKey, f, why));
        out.unreadablePaths.push_back(path(f));
    };
    // A readable ledger supplies both the rows and the pay days; an unreadable one leaves both
    // empty.
    if (auto r = ledger::readLedgerFile(path(YearFile::Ledger)); r.ok()) {
        s.ledger = r.record.row;
        s.payDays = r.record.payDays;
    } else if (r.unreadable()) {
        unreadable(YearFile::Ledger, r.failure);
    }

    if (auto r = yearend::readInsuranceFile(path(YearFile::Insurance)); r.ok())
        s.insurance = insuranceValues(r.record);
    else if (r.unreadable())
        unreadable(YearFile::Insurance, r.failure);

    // Read once and interpreted here, with the register's conditions read
    // above: every sheet prints from what this leaves.
    if (auto r = yearend::readDependantsFile(path(YearFile::Dependants),
                                             yearend::DependantsReader::WholeDeclaration);
        r.ok()) {
        s.dependants = dependantsPrintValues(r.record, ownConditionsOf(s.employee));
        if (yearend::openingHolds(r.record, ownConditionsOf(s.employee)))
            out.heldDeclaration =
                HeldDeclaration{records::yearFileName(yearCode, s.personKey, YearFile::Dependants),
                                r.record.amounts[yearend::kTotalAmount],
                                statementDeductionTotal(s, s.dependants.declaresSpouse())};
    } else if (r.unreadable())
        unreadable(YearFile::Dependants, r.failure);

    if (auto r = yearend::readYearEndResultFile(path(YearFile::YearEndResult)); r.ok())
        s.yearEnd = yearEndValues(r.record);
    else if (r.unreadable())
        unreadable(YearFile::YearEndResult, r.failure);

    if (auto r = yearend::readSpouseHousingFile(path(YearFile::SpouseHousing)); r.ok())
        s.spouseHousing = spouseHousingValues(r.record);
    else if (r.unreadable())
        unreadable(YearFile::SpouseHousing, r.failure);
    return out;
}

// Reads only the remarks file. An unreadable file adds a named line but, unlike the main load, no
// path.
PrintRemarksLoad readPrintRemarks(const std::string& yearCode, std::int32_t personKey)
{
    PrintRemarksLoad out;
    const auto path = records::yearFilePath(yearCode, personKey, records::YearFile::Remarks);
    if (auto r = registry::readRemarks(path); r.ok())
        out.remarks = r.record;
    else if (r.unreadable())
        out.unreadable.push_back(
            yearFileLine(yearCode, personKey, records::YearFile::Remarks, r.failure));
    return out;
}

namespace
{
const std::string kHeldLead =
    "扶養控除等の申告は、画面で開くと記録された合計のまま保留されるファイルです。";
} // namespace

// The choice rests on whether the statement's worth equals the stored total. For example, with
// 380000 recorded and 380000 computed, the words say the statement prints as recorded and asks is
// false. With 380000 recorded and 760000 computed, both figures are given, with the question to
// print anyway, and asks is true.
HeldStatementWords heldStatementWords(const HeldDeclaration& held)
{
    if (held.statementAsRecorded())
        return {kHeldLead +
                    "源泉徴収票は記録のとおりに印刷します。扶養控除等の画面で確かめてください。\n" +
                    held.file,
                false};
    return {kHeldLead + "源泉徴収票は記録のとおりではありません。記録されている扶養控除額合計は " +
                records::yenWords(held.recordedTotal) +
                " ですが、源泉徴収票に印刷する人数と〇の控除額は " +
                records::yenWords(held.statementTotal) +
                " です。扶養控除等の画面で確かめ、正しく登録してから印刷してください。\n" +
                held.file + "\nこのまま印刷しますか。",
            true};
}

// The same comparison as heldStatementWords, but the text never asks: for the window's notice it
// says the declaration is shown and printed as recorded, or gives both figures.
std::string heldDeclarationMessage(const HeldDeclaration& held)
{
    const std::string& lead = kHeldLead;
    if (held.statementAsRecorded())
        return lead + "記録のとおりに表示し、印刷します。扶養控除等の画面で確かめてください。\n" +
               held.file;
    return lead + "源泉徴収票は記録のとおりになりません。記録されている扶養控除額合計は " +
           records::yenWords(held.recordedTotal) +
           " ですが、源泉徴収票に表示し印刷する人数と〇の控除額は " +
           records::yenWords(held.statementTotal) +
           " です。扶養控除等の画面で確かめ、正しく登録してから印刷してください。\n" + held.file;
}

// Each file follows the lead-in on its own line; an empty list returns the lead-in alone.
std::string unreadableMessage(const std::vector<std::string>& files)
{
    std::string text = "次のファイルが読み取れません。その内容は空のままです。";
    for (const std::string& f : files)
        text += "\n" + f;
    return text;
}

} // namespace printing
