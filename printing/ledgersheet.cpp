// The withholding ledger sheet over its paper form.

#include "printing/formsheets.h"
#include "printing/pictures/formnames.h"

#include <array>

namespace printing {

namespace {

// The year printed into the form's blank year field, whatever the chosen
// tax year: the forms are those of 平成18年.
void ledgerYear(SheetWriter& w)
{
    w.setFontSize(12);
    w.text(24, 29, "平");
    w.text(24, 34, "成");
    w.text(24, 39, "18");
}

void employeeParticulars(SheetWriter& w, const registry::EmployeeRecord& e)
{
    w.setFontSize(11);
    w.text(115, 12, e.address1);
    w.text(115, 16, e.address2);
    w.text(211, 13, e.name);
    w.setFontSize(7);
    w.text(211, 10, e.furigana);
    w.setFontSize(9);
    w.text(217, 17, e.birthEra);
    w.number(224, 17, e.birthYear);
    w.number(231, 17, e.birthMonth);
    w.number(237, 17, e.birthDay);
}

// One ledger row's amounts, each ending at its column's edge. The tax is
// printed twice: as computed (算出税額) and as withheld (差引徴収税額).
void rowAmounts(SheetWriter& w, const ledger::LedgerRow& row, int r, int y)
{
    w.amountRightFixedEdge(71, y, row.at(r, ledger::GrossPay));
    w.amountRightFixedEdge(88, y, row.at(r, ledger::SocialInsuranceWithheld));
    w.amountRightFixedEdge(108, y, row.at(r, ledger::PayAfterSocialInsurance));
    w.amountRightFixedEdge(117, y, row.at(r, ledger::DependantCount));
    w.amountRightFixedEdge(133, y, row.at(r, ledger::WithholdingTax));
    w.amountRightFixedEdge(163, y, row.at(r, ledger::WithholdingTax));
}

void payTable(SheetWriter& w, const EmployeePrint& d)
{
    w.setFontSize(11);
    for (int m = 1; m <= ledger::kMonths; ++m) {
        const int y = 23 + 10 * m;
        w.number(m <= 9 ? 42 : 41, y, m);
        w.text(48, y, d.payDays[std::size_t(m - 1)]);
    }
    for (int b = 0; b < ledger::kBonuses; ++b) {
        const int y = 163 + 5 * b;
        w.text(43, y, d.payDays[std::size_t(12 + 2 * b)]);
        w.text(48, y, d.payDays[std::size_t(13 + 2 * b)]);
    }
    for (int m = 1; m <= ledger::kMonths; ++m)
        rowAmounts(w, d.ledger, m, 23 + 10 * m);
    w.setOffsetY(3);
    rowAmounts(w, d.ledger, ledger::kMonthTotalRow, 153);
    w.setOffsetY(5);
    for (int b = 1; b <= ledger::kBonuses; ++b) {
        const int r = ledger::bonusRow(b);
        rowAmounts(w, d.ledger, r, 88 + 5 * r);
    }
    w.setOffsetY(-1);
    rowAmounts(w, d.ledger, ledger::kBonusTotalRow, 194);
}

void yearEndBlock(SheetWriter& w, const EmployeePrint& d)
{
    const auto& y = d.yearEnd.y;
    w.setOffsets(0, 7);
    struct Item {
        int slot, top;
    };
    constexpr std::array<Item, 13> amounts{{{1, 63},
                                            {2, 68},
                                            {3, 73},
                                            {7, 78},
                                            {8, 83},
                                            {9, 88},
                                            {10, 93},
                                            {11, 98},
                                            {12, 103},
                                            {13, 108},
                                            {14, 113},
                                            {16, 118},
                                            {17, 126}}};
    for (const Item& it : amounts)
        w.amountRightFixedEdge(241, it.top, y[std::size_t(it.slot)]);

    w.setOffsetY(6);
    w.amountRightFixedEdge(276, 65, d.ledger.at(ledger::kMonthTotalRow, ledger::WithholdingTax));
    constexpr std::array<Item, 7> taxes{
        {{5, 69}, {6, 74}, {21, 127}, {22, 132}, {23, 137}, {29, 142}, {30, 148}}};
    for (const Item& it : taxes)
        w.amountRightFixedEdge(276, it.top, y[std::size_t(it.slot)]);
    const std::int64_t difference = d.yearEnd.difference();
    w.amountRightFixedEdge(276, 154, difference < 0 ? -difference : difference);

    // The word of ㉔ that does not apply is struck out: 超過額 for a
    // shortfall, 不足額 for a refund, both when nothing is left to settle.
    const std::string strike = "＝＝＝＝";
    if (difference > 0) {
        w.text(186, 153, strike);
    } else if (difference == 0) {
        w.text(186, 153, strike);
        w.text(216, 153, strike);
    } else {
        w.text(216, 153, strike);
    }

    // The notes beside the block. The spouse's total income is the one the
    // dependants declaration carries, as on the withholding statement; a
    // spouse without income leaves the note blank.
    const std::int32_t spouseIncome = d.dependants.reservedZero[1];
    w.amountRightFixedEdge(275, 83, spouseIncome > 0 ? spouseIncome : 0);
    w.amountRightFixedEdge(275, 90, d.insurance.pensionPremiumTotal());
    w.amountRightFixedEdge(275, 98, d.insurance.longTermNonLifePremium());
    w.amountRightFixedEdge(275, 109, d.insurance.mutualAidPremium);
}

} // namespace

void drawLedgerSheet(SheetWriter& w, const EmployeePrint& d)
{
    w.setOffsets(0, 0);
    w.picture(kLedgerForm, 0, 0, 296, 209);
    ledgerYear(w);
    employeeParticulars(w, d.employee);
    payTable(w, d);
    yearEndBlock(w, d);
}

} // namespace printing
