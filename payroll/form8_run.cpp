// The monthly window's postings. Everything is read and checked first;
// then the payslip file and the ledger are saved as one, so a failure
// leaves the ledger and the files as they were, and the ledger shows what
// its file holds.

#include "payroll/form8.h"
#include "payroll/ledgerlink.h"
#include "payroll/ledgerrow.h"
#include "platform/core/files.h"
#include "platform/core/host.h"
#include "records/amounts.h"
#include "records/keys.h"
#include "records/registration.h"

#include <exception>
#include <stdexcept>

namespace payroll
{

namespace
{

constexpr const char* kTitle = "給与計算";
constexpr const char* kNothingSaved = "給与データも源泉徴収簿も保存していません。";

void refuse(const std::string& text)
{
    platform::warning(text, kTitle);
}

// What a posting of the month is called should its save be cut short.
std::string savedAs(int month)
{
    return std::to_string(month) + "月分の給与計算";
}

// An exception that cut the posting short goes on to the box that tells
// it; where it came before the commit (no memory left, say), the box also
// says that nothing was saved.
[[noreturn]] void rethrowCutShort(const std::exception_ptr& cutShort, bool committed)
{
    if (committed)
        std::rethrow_exception(cutShort);
    try {
        std::rethrow_exception(cutShort);
    } catch (const std::exception& e) {
        throw std::runtime_error(platform::failureDescription(e) + "\n" + kNothingSaved);
    }
}

} // namespace

Yen Form8::grossPay() const
{
    // An empty caption is the ledger's zero pay, posted as a month of zeros.
    return records::parseAmount(Label3.caption().toStdString());
}

std::optional<Form8::Target> Form8::postingTarget()
{
    Target target;
    const std::optional<int> month = parseWholeNumber(Text3.text().toStdString(), 1, 12);
    if (!month) {
        refuse("月は 1 から 12 までの数で入力してください。");
        return std::nullopt;
    }
    target.month = *month;

    const std::optional<int> company = records::parseCompanyCode(Text161.text().toStdString());
    const std::optional<int> employee = records::parseEmployeeNumber(Text162.text().toStdString());
    const std::optional<std::int32_t> key =
        company && employee ? records::personKey(*company, *employee) : std::nullopt;
    target.yearCode = Text11.text().toStdString();
    if (!key || !isYearCode(target.yearCode)) {
        refuse("社員が選ばれていません。源泉徴収簿の「計算実行」から計算してください。");
        return std::nullopt;
    }
    target.companyCode = *company;
    target.employeeNumber = *employee;
    target.personKey = *key;

    if (!ledgerHolds(target.companyCode, target.employeeNumber, target.yearCode)) {
        refuse("源泉徴収簿に表示されている社員または年分が、この計算の社員と違います。"
               "源泉徴収簿の「計算実行」からやり直してください。");
        return std::nullopt;
    }
    return target;
}

std::optional<int> Form8::chosenDependants()
{
    const platform::OptionButton* const counted[] = {&optFu0, &optFu1, &optFu2, &optFu3, &optFu4};
    for (int count = 0; count < 5; ++count) {
        if (counted[count]->value())
            return count;
    }
    if (!optFu5.value())
        return 0;
    // Asked at every run: the answer is not remembered.
    for (;;) {
        const std::optional<std::string> answer = platform::host().inputBox(
            "扶養家族は何人ですか(配偶者を含む）？", std::string(), std::string());
        if (!answer)
            return std::nullopt;
        if (const std::optional<int> count = parseWholeNumber(*answer, 0, kMaxDependants))
            return count;
    }
}

void Form8::runAutomatic(bool withNursingCare)
{
    const Yen pay = grossPay();
    const std::optional<Target> target = postingTarget();
    if (!target)
        return;
    const std::optional<int> dependants = chosenDependants();
    if (!dependants)
        return;

    const std::optional<MonthlyPay> month = calculateMonthlyPay({
        .grossPay = pay,
        .withNursingCare = withNursingCare,
        .chargeHealth = chkKenkou.value() == 0,
        .chargePension = chkNenkin.value() == 0,
        .chargeEmployment = chkKoho.value() != 0,
        .dependants = *dependants,
    });
    if (!month) {
        refuse("金額が大きすぎて計算できません。");
        return;
    }

    const LedgerRowValues row{
        .pay = month->grossPay,
        .socialInsurance = month->premiums.socialInsurance,
        .payAfterInsurance = month->tax.payAfterInsurance,
        .dependants = month->dependants,
        .withholdingTax = month->tax.withholdingTax,
    };
    // Everything the ledger will do with the row is checked before the
    // payslip file or any cell is written.
    if (auto problem = ledgerRefuses(ledgerMonthCell(target->month), row)) {
        refuse(*problem);
        return;
    }
    const MonthlyPayRecord payslip = monthlyPayRecord(target->month, *month);
    // The payslip, the ledger and the declarations the ledger's save
    // rewrites are saved as one: each write only prepares its file, and the
    // commit after the ledger's save replaces them all, or none, and tells
    // the clerk which. A ledger that refused the posting saved nothing, and
    // the commit replaces nothing.
    LedgerPosting posting(target->personKey, target->yearCode, savedAs(target->month), kTitle);
    if (!records::saveRecord(monthlyPayFilePath(target->yearCode, target->personKey, target->month),
                             monthlyPayFileRecord(payslip), kTitle))
        return;

    hideForm();
    std::exception_ptr cutShort;
    try {
        posting.post(ledgerMonthCell(target->month), row, LedgerTotals::Months);
    } catch (...) {
        cutShort = std::current_exception();
    }
    // What the files hold decides, whatever was cut short after the commit.
    const bool saved = posting.committed();
    if (saved) {
        lastCalculation = *month;
        monthlyPayTable[static_cast<std::size_t>(target->month)] = payslip;
    }
    if (cutShort)
        rethrowCutShort(cutShort, saved);
}

void Form8::Command2_Click()
{
    const Yen pay = grossPay();
    const std::optional<Target> target = postingTarget();
    if (!target)
        return;
    const ManualPosting posting =
        manualPosting(pay, {
                               .socialInsurance = Text1.text().toStdString(),
                               .withholdingTax = Text2.text().toStdString(),
                               .dependants = Text7.text().toStdString(),
                           });
    if (!posting.values) {
        refuse(posting.problem);
        return;
    }
    if (auto problem = ledgerRefuses(ledgerMonthCell(target->month), *posting.values)) {
        refuse(*problem);
        return;
    }

    hideForm();
    LedgerPosting saving(target->personKey, target->yearCode, savedAs(target->month), kTitle);
    // Amounts typed for a posting that was not saved stay in their boxes.
    if (saving.post(ledgerMonthCell(target->month), *posting.values, LedgerTotals::Months))
        Command7.press();
}

} // namespace payroll
