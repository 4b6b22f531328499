// The ledger's row tools: the calculation hand-offs, copy forward, row
// clears, zeroing, the pay-day presets and the payslip buttons.

#include "ledger/form2.h"
#include "ledger/form2_names.h"
#include "ledger/monthlypay.h"
#include "platform/boxtext.h"
#include "platform/core/files.h"
#include "platform/core/host.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "records/registration.h"

#include <cerrno>

namespace ledger
{

using platform::amountText;

void Form2::connectRowTools()
{
    for (int m = 1; m <= kMonths; ++m) {
        button(kMonthCalcButtons[m - 1]).onClick = [this, m] { monthHandOff(m); };
        button(kCopyForwardButtons[m - 1]).onClick = [this, m] { copyForward(m); };
        button(kRowClearButtons[m - 1]).onClick = [this, m] { clearRow(m); };
        button(kPayslipButtons[m - 1]).onClick = [this, m] { showPayslip(m); };
        const int calc = kMonthCalcButtons[m - 1];
        box(monthBase(m)).onKeyPress = [this, calc](int& key) {
            if (key == 13)
                button(calc).press();
        };
    }
    for (int n = 1; n <= kBonuses; ++n) {
        const int calc = kBonusCalcButtons[n - 1];
        button(calc).onClick = [this, n] { bonusHandOff(n); };
        box(bonusBase(n)).onKeyPress = [this, calc](int& key) {
            if (key == 13)
                button(calc).press();
        };
    }
    button(59).onClick = [this] { zeroLedger(); };
    button(60).onClick = [this] { nextPayDayPreset(); };
}

bool Form2::keyBoxesNameBoundLedger()
{
    if (!bound_) {
        refuseUnbound();
        return false;
    }
    const bool same = bound_ &&
                      records::parseCompanyCode(cellText(kCompanyBox)) == bound_->company &&
                      records::parseEmployeeNumber(cellText(kEmployeeBox)) == bound_->employee &&
                      cellText(kYearBox) == bound_->yearCode;
    if (!same)
        platform::host().beep();
    return same;
}

void Form2::monthHandOff(int month)
{
    if (!keyBoxesNameBoundLedger())
        return;
    // A typo must not reach the calculation as a zero month over real pay.
    auto pay = parseCellAmount(cellText(monthBase(month)));
    if (!pay) {
        refuseBadAmount(cellName(true, month, 0));
        return;
    }
    boundRow()->at(month, GrossPay) = *pay;
    yearCode = QString::fromStdString(bound_->yearCode);

    platform::press("Form8.Command7");
    platform::showForm("Form8");
    platform::setText("Form8.Label3", amountText(*pay));
    platform::setText("Form8.Text3", QString::number(month));
    platform::setText("Form8.Text11", yearCode);
    platform::setText("Form8.Text161", QString::number(bound_->company));
    platform::setText("Form8.Text162", QString::number(bound_->employee));
}

void Form2::bonusHandOff(int bonus)
{
    if (!keyBoxesNameBoundLedger())
        return;
    auto amount = parseCellAmount(cellText(bonusBase(bonus)));
    if (!amount) {
        refuseBadAmount(cellName(false, bonus, 0));
        return;
    }
    boundRow()->at(bonusRow(bonus), GrossPay) = *amount;

    platform::press("Form9.Command10");
    platform::showForm("Form9");
    platform::setText("Form9.Label3", amountText(*amount));
    platform::setText("Form9.Text3", QString::number(bonus));
    // Form9 takes this ledger's employee as the one it posts for when its
    // row box is written: written afresh even for the same row.
    platform::setText("Form9.Text28", QString());
    platform::setText("Form9.Text28", QString::number(bonus));
}

void Form2::copyForward(int month)
{
    if (month >= kMonths || !keyBoxesNameBoundLedger())
        return;
    LedgerRow source = *boundRow();
    // "1" takes January's pay after insurance from its cell, "3" March's pay.
    const int readCell = month == 1 ? monthBase(1) + 2 : month == 3 ? monthBase(3) : 0;
    if (readCell) {
        auto v = parseCellAmount(cellText(readCell));
        if (!v) {
            refuseBadAmount(cellName(true, month, month == 1 ? 2 : 0));
            return;
        }
        source.at(month, month == 1 ? PayAfterSocialInsurance : GrossPay) = *v;
    }
    const LedgerRow copied = copiedForward(source, month);

    // The totals that follow read the cells this copy writes; a year that
    // would not fit is refused before anything changes.
    const int firstShown = month == 1 ? 2 : month;
    auto cells = monthCells();
    for (int m = firstShown; m <= kMonths; ++m)
        cells[m - 1] = {std::to_string(copied.at(m, SocialInsuranceWithheld)),
                        std::to_string(copied.at(m, PayAfterSocialInsurance)),
                        std::to_string(copied.at(m, DependantCount)),
                        std::to_string(copied.at(m, WithholdingTax))};
    if (!withMonthTotals(copied, cells)) {
        ++refusals_;
        platform::warning("オーバーフローしました。合計が扱える金額を超えています。", "源泉徴収簿");
        return;
    }
    *boundRow() = copied;
    for (int m = firstShown; m <= kMonths; ++m)
        showMonthRow(copied, m);
    button(17).press();
    button(22).press();
}

void Form2::clearRow(int month)
{
    const int b = monthBase(month);
    for (int k = -1; k <= 6; ++k)
        box(b + k).setText(QString());
}

void Form2::zeroLedger()
{
    if (!keyBoxesNameBoundLedger())
        return;
    if (!platform::askOkCancel("本当に源泉徴収簿のデータを削除しますか ？", "源泉徴収簿データ削除"))
        return;
    platform::host().beep();
    // Each step must end in a save; the zeroing stops at the first that does not.
    auto saved = [this](auto&& step) {
        const int refusals = refusals_, saves = saves_;
        step();
        return refusals_ == refusals && saves_ > saves;
    };

    clearDisplay();
    // January is computed from a pay of 0 by the monthly window, which
    // posts the dependants count of its choice ("５人以上" asks for it) and
    // writes January's payslip record as zeros; the copy forward then gives
    // every month the same. A step that does not end in a save (the
    // question cancelled, a refusal) stops the zeroing, and the ledger is
    // shown again as its file stands.
    const auto stopped = [this] {
        if (bound_)
            load();
    };
    if (!saved([this] {
            button(kMonthCalcButtons[0]).press();
            platform::press("Form8.Command1");
        }))
        return stopped();
    if (!saved([this] { button(kCopyForwardButtons[0]).press(); }))
        return stopped();
    for (int n = 1; n <= kBonuses; ++n)
        if (!saved([this, n] {
                button(kBonusCalcButtons[n - 1]).press();
                platform::press("Form9.Command4");
            }))
            return stopped();
}

void Form2::nextPayDayPreset()
{
    const int preset = nextPreset(cellText(kPresetStateBox));
    box(kPresetStateBox).setText(QString::number(preset));
    const auto& days = payDayPreset(preset);
    for (int m = 1; m <= kMonths; ++m)
        box(monthBase(m) - 1).setText(QString::fromStdString(days[m - 1]));
}

void Form2::showPayslip(int month)
{
    const std::string title = std::to_string(month) + "月分のデータは保存されていません";
    if (!bound_) {
        platform::warning("源泉徴収簿が呼び出されていません。", title);
        return;
    }
    yearCode = QString::fromStdString(bound_->yearCode);
    const auto path = records::monthlyPayPath(bound_->yearCode, bound_->personKey, month);
    const records::Load<MonthlyPay> loaded = readMonthlyPayFile(path);
    if (!loaded.ok()) {
        platform::warning(loaded.missing()
                              ? platform::missingFileDescription()
                              : records::damagedMonthlyPay(bound_->yearCode, bound_->personKey,
                                                           month, loaded.failure),
                          title);
        return;
    }
    const MonthlyPay& pay = loaded.record;
    if (!payslipMatchesLedger(pay, *boundRow(), month)) {
        platform::host().messageBox("給与データが変更されました。", "", platform::Buttons::OK,
                                    platform::Icon::None);
        return;
    }
    const Amount amounts[] = {
        pay.grossPay,       pay.healthPremium,   pay.pensionPremium, pay.employmentPremium,
        pay.withholdingTax, pay.totalDeductions, pay.netPay};
    for (int i = 0; i < 7; ++i)
        platform::setText("Form10.Text" + std::to_string(i + 1), amountText(amounts[i]));
    platform::setText("Form10.Text15", QString::number(month));
    platform::showForm("Form10");
}

} // namespace ledger
