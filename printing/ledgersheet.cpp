// The withholding ledger sheet over its paper form.

#include "printing/formsheets.h"
#include "printing/pictures/formnames.h"
#include "printing/pictures/ledgerform.h"

#include <array>

namespace printing
{

namespace
{

using namespace ledgerform;

// The boxes of the form each item prints into. Every item here takes no
// x offset, so its cell is the form's box itself.
const Cell kAddress1{kAddressLeft, kNameCaption, "住所(1行目)"};
const Cell kAddress2{kAddressLeft, kNameCaption, "住所(2行目)"};
const Cell kName{kNameLeft, kNumberLeft, "氏名"};
const Cell kReading{kNameLeft, kNumberLeft, "フリガナ"};
// The birth date: each part up to the next one, or to the form's 年, 月, 日.
constexpr int kEraX = 217, kBirthYearX = 224, kBirthMonthX = 231, kBirthDayX = 237;
const Cell kBirthEra{kEraChoicesLeft, kBirthYearX, "生年月日の元号"};
const Cell kBirthYear{kBirthYearX, kYearMark, "生年月日の年"};
const Cell kBirthMonth{kBirthMonthX, kMonthMark, "生年月日の月"};
const Cell kBirthDay{kBirthDayX, kDayMark, "生年月日の日"};

// A row's amounts, left to right, each with its right edge and its column.
struct RowColumn {
    int edge;
    int column;
    double left, right;
    const char* name;
};
constexpr std::array<RowColumn, 6> kRowColumns{{
    {71, ledger::GrossPay, kPay, kInsurance, "総支給金額"},
    {88, ledger::SocialInsuranceWithheld, kInsurance, kAfterInsurance, "社会保険料等の控除額"},
    {108, ledger::PayAfterSocialInsurance, kAfterInsurance, kAfterInsuranceRight,
     "社会保険料等控除後の給与等の金額"},
    {117, ledger::DependantCount, kDependantsLeft, kTax, "扶養親族等の数"},
    {133, ledger::WithholdingTax, kTax, kAdjustment, "算出税額"},
    {163, ledger::WithholdingTax, kNetTax, kTableRight, "差引徴収税額"},
}};

// Each bonus's line within its row of the form, whose rows are 6 mm apart.
constexpr std::array<int, ledger::kBonuses> kBonusY{162, 168, 173};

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
    w.text(115, 12, e.address1, kAddress1);
    w.text(115, 16, e.address2, kAddress2);
    w.text(211, 13, e.name, kName);
    // Between the frame and the name: 6 pt is what the room holds.
    w.setFontSize(6);
    w.text(211, 11, e.furigana, kReading);
    w.setFontSize(9);
    w.text(kEraX, 17, e.birthEra, kBirthEra);
    w.number(kBirthYearX, 17, e.birthYear, kBirthYear);
    w.number(kBirthMonthX, 17, e.birthMonth, kBirthMonth);
    w.number(kBirthDayX, 17, e.birthDay, kBirthDay);
}

// One ledger row's amounts, each ending at its column's edge. The tax is
// printed twice: as computed (算出税額) and as withheld (差引徴収税額).
void rowAmounts(SheetWriter& w, const ledger::LedgerRow& row, int r, int y,
                const std::string& rowName)
{
    for (const RowColumn& c : kRowColumns)
        w.amountRightFixedEdge(c.edge, y, row.at(r, c.column),
                               {c.left, c.right, rowName + "の" + c.name});
}

std::string monthName(int m)
{
    return std::to_string(m) + "月";
}

void payTable(SheetWriter& w, const EmployeePrint& d)
{
    w.setFontSize(11);
    for (int m = 1; m <= ledger::kMonths; ++m) {
        const int y = 23 + 10 * m;
        w.number(m <= 9 ? 42 : 41, y, m);
        w.text(48, y, d.payDays[std::size_t(m - 1)],
               {kDayRule, kPayDay, monthName(m) + "の支給日"});
    }
    for (int b = 0; b < ledger::kBonuses; ++b) {
        const int y = kBonusY[std::size_t(b)];
        const std::string bonus = "賞与" + std::to_string(b + 1);
        w.text(43, y, d.payDays[std::size_t(12 + 2 * b)], {kMonth, kDayRule, bonus + "の支給月"});
        w.text(48, y, d.payDays[std::size_t(13 + 2 * b)], {kDayRule, kPayDay, bonus + "の支給日"});
    }
    for (int m = 1; m <= ledger::kMonths; ++m)
        rowAmounts(w, d.ledger, m, 23 + 10 * m, monthName(m));
    rowAmounts(w, d.ledger, ledger::kMonthTotalRow, 156, "給料・手当等の計");
    for (int b = 1; b <= ledger::kBonuses; ++b)
        rowAmounts(w, d.ledger, ledger::bonusRow(b), kBonusY[std::size_t(b - 1)],
                   "賞与" + std::to_string(b));
    rowAmounts(w, d.ledger, ledger::kBonusTotalRow, 193, "賞与等の計");
}

void yearEndBlock(SheetWriter& w, const EmployeePrint& d)
{
    const auto& y = d.yearEnd.y;
    w.setOffsets(0, 7);
    struct Item {
        int slot, top;
        const char* box;
    };
    // The form's rows are 4.9 mm high: from ⑬ on, a millimetre up keeps
    // the amounts' commas above the rule under them.
    constexpr std::array<Item, 13> amounts{{{1, 63, "①"},
                                            {2, 68, "④"},
                                            {3, 73, "⑦"},
                                            {7, 78, "⑨"},
                                            {8, 83, "⑩"},
                                            {9, 88, "⑪"},
                                            {10, 93, "⑫"},
                                            {11, 97, "⑬"},
                                            {12, 102, "⑭"},
                                            {13, 107, "⑮"},
                                            {14, 112, "⑯"},
                                            {16, 118, "⑰"},
                                            {17, 126, "⑱"}}};
    for (const Item& it : amounts)
        w.amountRightFixedEdge(241, it.top, y[std::size_t(it.slot)],
                               {kYeAmountText, kYeTax, it.box});

    w.setOffsetY(6);
    const auto taxCell = [](const char* box) { return Cell{kYeTaxText, kYeRight, box}; };
    w.amountRightFixedEdge(276, 64, d.ledger.at(ledger::kMonthTotalRow, ledger::WithholdingTax),
                           taxCell("③"));
    constexpr std::array<Item, 7> taxes{{{5, 69, "⑥"},
                                         {6, 74, "⑧"},
                                         {21, 127, "⑲"},
                                         {22, 132, "⑳"},
                                         {23, 137, "㉑"},
                                         {29, 142, "㉒"},
                                         {30, 148, "㉓"}}};
    for (const Item& it : taxes)
        w.amountRightFixedEdge(276, it.top, y[std::size_t(it.slot)], taxCell(it.box));
    const std::int64_t difference = d.yearEnd.difference();
    w.amountRightFixedEdge(276, 153, difference < 0 ? -difference : difference, taxCell("㉔"));

    // The word of ㉔ that does not apply is struck out: 超過額 for a
    // shortfall, 不足額 for a refund, both when nothing is left to settle.
    const std::string strike = "＝＝＝＝";
    if (difference > 0) {
        w.mark(186, 153, strike);
    } else if (difference == 0) {
        w.mark(186, 153, strike);
        w.mark(216, 153, strike);
    } else {
        w.mark(216, 153, strike);
    }

    // The notes beside the block. The spouse's total income is the one the
    // dependants declaration carries, as on the withholding statement; a
    // spouse without income leaves the note blank.
    const std::int32_t spouseIncome = d.dependants.spouseIncome;
    const auto note = [](const char* name) { return Cell{kNoteOpenRight, kNoteCloseLeft, name}; };
    w.amountRightFixedEdge(275, 83, spouseIncome > 0 ? spouseIncome : 0,
                           note("配偶者の合計所得金額"));
    w.amountRightFixedEdge(275, 90, d.insurance.pensionPremiumTotal(),
                           note("個人年金保険料支払額"));
    w.amountRightFixedEdge(275, 98, d.insurance.longTermNonLifePremium(),
                           note("長期損害保険料支払額"));
    w.amountRightFixedEdge(275, 109, d.insurance.mutualAidPremium,
                           note("⑩のうち小規模企業共済等掛金の金額"));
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
