// The bonus window's postings. Everything is read and checked before the
// ledger is touched: a failure shows a warning and leaves the ledger, the
// window and its boxes as they were.

#include "payroll/form9.h"
#include "payroll/ledgerlink.h"
#include "payroll/ledgerrow.h"
#include "platform/core/host.h"
#include "platform/holding.h"
#include "records/amounts.h"
#include "records/keys.h"

namespace payroll
{

namespace
{

constexpr const char* kTitle = "賞与計算";

void refuse(const std::string& text)
{
    platform::warning(text, kTitle);
}

// The ledger writes the row into its hidden boxes at every hand-off.
std::optional<int> bonusRow(const platform::TextBox& box)
{
    const std::optional<int> row = parseWholeNumber(box.text().toStdString(), 1, 3);
    if (!row)
        refuse("賞与の行がわかりません。源泉徴収簿の賞与の「計算実行」からやり直してください。");
    return row;
}

// An empty caption is the ledger's zero bonus.
Yen bonusAmount(const platform::Label& label)
{
    return records::parseAmount(label.caption().toStdString());
}

} // namespace

std::optional<std::int32_t> Form9::postable(int row, const LedgerRowValues& values)
{
    // The bonus belongs to the employee and year the ledger held when it
    // handed the bonus over; a ledger reloaded since holds someone else.
    const std::optional<std::int32_t> key =
        handedOff_ ? records::personKey(handedOff_->company, handedOff_->employee) : std::nullopt;
    if (!key || platform::heldBy("Form2") != handedOff_) {
        refuse("源泉徴収簿に表示されている社員または年分が、この賞与を渡した時と違います。"
               "源泉徴収簿の賞与の「計算実行」からやり直してください。");
        return std::nullopt;
    }
    if (auto problem = ledgerRefuses(ledgerBonusCell(row), values)) {
        refuse(*problem);
        return std::nullopt;
    }
    return key;
}

bool Form9::post(std::int32_t personKey, int row, const LedgerRowValues& values)
{
    hideForm();
    LedgerPosting posting(personKey, handedOff_->yearCode, "賞与" + std::to_string(row) + "の計算",
                          kTitle);
    return posting.post(ledgerBonusCell(row), values, LedgerTotals::Bonuses);
}

void Form9::Command1_Click()
{
    const Yen bonus = bonusAmount(Label3);
    const std::optional<int> row = bonusRow(Text3);
    if (!row)
        return;
    // The rate depends on it: an empty or unreadable box would quietly
    // withhold nothing.
    const std::string typed = Text1.text().toStdString();
    const std::optional<Yen> previousPay =
        records::parseWhole(typed, records::Fraction::HalfToEven);
    if (!previousPay || !fitsInt32(*previousPay)) {
        refuse("前月給与額を数字で入力してください。");
        return;
    }

    const std::optional<BonusResult> result = calculateBonus({
        .bonusAmount = bonus,
        .previousPay = *previousPay,
        .chargeHealth = chkKenkou.value() != 0,
        .chargeEmployment = chkKoho.value() != 0,
        .dependants = dependants,
    });
    if (!result) {
        refuse("金額が大きすぎて計算できません。");
        return;
    }

    const LedgerRowValues posted{
        .pay = result->bonusAmount,
        .socialInsurance = result->socialInsurance,
        .payAfterInsurance = result->payAfterInsurance,
        .dependants = dependants,
        .withholdingTax = result->withholdingTax,
    };
    const std::optional<std::int32_t> key = postable(*row, posted);
    if (!key)
        return;
    // A typed 0 stays visible, so that the next bonus is not refused for it.
    Text1.setText(*previousPay == 0 ? QStringLiteral("0")
                                    : QString::fromStdString(records::formatAmount(*previousPay)));
    if (post(*key, *row, posted))
        lastCalculation = *result;
}

void Form9::Command4_Click()
{
    const Yen bonus = bonusAmount(Label3);
    const std::optional<int> row = bonusRow(Text28);
    if (!row)
        return;
    const ManualPosting posting =
        manualPosting(bonus, {
                                 .socialInsurance = Text8.text().toStdString(),
                                 .withholdingTax = Text2.text().toStdString(),
                                 .dependants = Text7.text().toStdString(),
                             });
    if (!posting.values) {
        refuse(posting.problem);
        return;
    }
    const std::optional<std::int32_t> key = postable(*row, *posting.values);
    if (!key)
        return;
    // The typed amounts stay in their boxes until the next hand-off.
    post(*key, *row, *posting.values);
}

} // namespace payroll
