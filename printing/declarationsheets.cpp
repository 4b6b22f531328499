// The dependants declaration and the insurance and spouse declaration over
// their paper forms.

#include "printing/formsheets.h"
#include "printing/pictures/dependantsform.h"
#include "printing/pictures/formnames.h"
#include "printing/pictures/insuranceform.h"

#include <array>
#include <cstdint>

namespace printing
{

namespace
{

// The era and year printed into a form's blank year field: the forms are
// those of 平成18年, whatever tax year is chosen.
void formYear(SheetWriter& w, int x, int y)
{
    w.setFontSize(12);
    w.text(x, y, "平");
    w.text(x + 5, y, "成");
    w.text(x + 10, y, "18");
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

namespace
{
namespace dep = dependantsform;

// The boxes of the header, which takes no offset. The name stops short of
// the seal mark at its right end.
const Cell kDepPayerName{dep::kPayerLeft, dep::kPayerRight, "給与の支払者の名称"};
const Cell kDepPayerAddress{dep::kPayerLeft, dep::kPayerRight, "給与の支払者の所在地"};
const Cell kDepName{dep::kEmployeeLeft, dep::kSealX - dep::kSealDiameter / 2, "あなたの氏名"};
const Cell kDepReading{dep::kEmployeeLeft, dep::kBirthDateLeft, "フリガナ"};
const Cell kDepAddress1{dep::kEmployeeLeft, dep::kAddressRight, "あなたの住所(1行目)"};
const Cell kDepAddress2{dep::kEmployeeLeft, dep::kAddressRight, "あなたの住所(2行目)"};

// The grid's texts stand 3 mm left of their columns' x; their boxes are
// the form's columns, seen from the texts' own coordinates.
constexpr int kGridOffsetX = -3;
Cell gridCell(std::size_t firstEdge, const std::string& item)
{
    const double left = firstEdge == 2 ? dep::kDateLeft : dep::kGridColumns[firstEdge];
    const bool last = firstEdge + 2 == dep::kGridColumns.size();
    const double right = dep::kGridColumns[firstEdge + 1] - (last ? dep::kGridFrameInset : 0);
    return {left - kGridOffsetX, right - kGridOffsetX, item};
}
} // namespace

void drawDependantsDeclaration(SheetWriter& w, const EmployeePrint& d)
{
    w.setOffsets(0, 0);
    w.picture(kDependantsForm, 0, 0, 296, 209);
    formYear(w, 80, 7);

    w.setFontSize(11);
    w.text(79, 31, d.company.companyName, kDepPayerName);
    w.text(79, 43, d.company.taxPlace, kDepPayerAddress);
    w.text(189, 32, d.employee.name, kDepName);
    w.text(219, 39, d.employee.address1, kDepAddress1);
    w.text(219, 44, d.employee.address2, kDepAddress2);
    w.setFontSize(7);
    w.text(189, 28, d.employee.furigana, kDepReading);
    w.setFontSize(11);

    // The grid, 3 mm left of its columns. The spouse row has no
    // relationship, mark or income on the form.
    using G = DependantsPrintValues;
    struct Column {
        int x;
        std::size_t box; // the form column's left edge in kGridColumns
        const char* name;
    };
    // "老人" belongs in the form's elderly column (119.0 to 138.5 once
    // moved): centred there rather than in the specific dependants column
    // that the column's x is for.
    const std::array<Column, 9> columns{{{0, 0, ""},
                                         {59, 0, "氏名"},
                                         {87, 1, "続柄"},
                                         {105, 2, "生年月日"},
                                         {143, 4, "特定扶養親族"},
                                         {157, 5, "職業"},
                                         {174, 6, "住所又は居所"},
                                         {230, 7, "所得の見積額"},
                                         {250, 8, "異動月日及び事由"}}};
    constexpr Column kElderly{128, 3, "老人"};
    // The last row stands a millimetre higher in its box than the others:
    // under it lies the frame, whose ink reaches further up than a rule's,
    // and a comma of an amount would come within two printer dots of it.
    constexpr std::array<int, 7> rowY{0, 68, 77, 84, 91, 98, 104};
    w.setOffsetX(kGridOffsetX);
    for (int row = 1; row <= G::kGridRows; ++row) {
        const std::string who =
            row == 1 ? std::string("配偶者") : "扶養親族" + std::to_string(row - 1);
        for (int column = 1; column <= G::kGridColumns; ++column) {
            if (row == 1 &&
                (column == G::Relationship || column == G::Mark || column == G::AnnualIncome))
                continue;
            const std::string& s = d.dependants.grid[std::size_t(G::cell(row, column))];
            const Column& c =
                column == G::Mark && s == "老人" ? kElderly : columns[std::size_t(column)];
            w.text(c.x, rowY[std::size_t(row)], s, gridCell(c.box, who + "の" + c.name));
        }
    }
}

namespace
{
namespace ins = insuranceform;

// Every text of this sheet stands 2 mm left of its x; its box is the
// form's, seen from the text's own coordinates. The right-aligned amounts
// take no x offset: their boxes are the form's as they stand.
constexpr int kInsuranceOffsetX = -2;
Cell textCell(double left, double right, const std::string& item)
{
    return {left - kInsuranceOffsetX, right - kInsuranceOffsetX, item};
}
template <std::size_t N>
Cell columnCell(const std::array<double, N>& edges, std::size_t column, const std::string& item)
{
    return textCell(edges[column], edges[column + 1], item);
}
Cell amountCell(double left, double right, const std::string& item)
{
    return {left, right, item};
}

const std::array<const char*, 6> kPolicyColumns{"保険会社等の名称",     "保険等の種類", "保険期間",
                                                "保険等の契約者の氏名", "受取人の氏名", "続柄"};
} // namespace

void drawInsuranceDeclaration(SheetWriter& w, const EmployeePrint& d)
{
    w.setOffsets(0, 0);
    w.picture(kInsuranceForm, 0, 0, 291, 208);
    formYear(w, 45, 8);

    w.setFontSize(11);
    w.setOffsets(kInsuranceOffsetX, -3);
    w.text(74, 21, d.company.companyName,
           textCell(ins::kPayerLeft, ins::kPayerRight, "給与の支払者の名称"));
    w.text(74, 31, d.company.taxPlace,
           textCell(ins::kPayerLeft, ins::kPayerRight, "給与の支払者の所在地"));
    // The name stops short of the seal mark at the box's right end.
    w.text(174, 23, d.employee.name,
           textCell(ins::kEmployeeLeft, ins::kSealX - ins::kSealDiameter / 2, "あなたの氏名"));
    w.text(174, 29, d.employee.address1,
           textCell(ins::kEmployeeLeft, ins::kEmployeeRight, "あなたの住所(1行目)"));
    w.text(174, 34, d.employee.address2,
           textCell(ins::kEmployeeLeft, ins::kEmployeeRight, "あなたの住所(2行目)"));
    w.setFontSize(7);
    w.text(174, 19, d.employee.furigana,
           textCell(ins::kEmployeeLeft, ins::kEmployeeRight, "フリガナ"));
    w.text(230, 64, d.spouseHousing.spouseFurigana,
           textCell(ins::kSpouseValueLeft, ins::kSpouseRight, "配偶者のフリガナ"));
    w.setFontSize(11);
    w.text(230, 68, d.spouseHousing.spouseName,
           textCell(ins::kSpouseValueLeft, ins::kSpouseRight, "配偶者の氏名"));

    // The spouse special deduction in ten-thousands of yen, one digit per box.
    const std::int64_t v = d.spouseHousing.spouseSpecialDeduction;
    const std::int64_t hundredThousands = floorDiv(v, 100000);
    const std::int64_t tenThousands = floorDiv(v - hundredThousands * 100000, 10000);
    w.setFontSize(11);
    w.number(254, 105, hundredThousands,
             textCell(ins::kDigit1Left, ins::kDigit1Right, "配偶者特別控除額"));
    w.number(258, 105, tenThousands,
             textCell(ins::kDigit2Left, ins::kDigit2Right, "配偶者特別控除額"));

    // Life insurance and individual pensions: six texts per policy, column
    // by column.
    const auto& ins = d.insurance;
    constexpr std::array<int, 6> lifeX{37, 62, 84, 93, 115, 136};
    constexpr std::array<int, 4> lifeY{0, 63, 68, 74};
    w.setFontSize(11);
    const auto premium = [](const std::string& item) {
        return amountCell(ins::kLifeColumns[7], ins::kLifeColumns[8], item);
    };
    for (int c = 0; c < 6; ++c)
        for (int p = 1; p <= 3; ++p)
            w.text(
                lifeX[std::size_t(c)], lifeY[std::size_t(p)], ins.lifeTexts[std::size_t(c * 3 + p)],
                columnCell(ins::kLifeColumns, std::size_t(c) + 1,
                           "生命保険" + std::to_string(p) + "の" + kPolicyColumns[std::size_t(c)]));
    for (int p = 1; p <= 3; ++p)
        w.amountRightFixedEdge(163, lifeY[std::size_t(p)], ins.lifePremium[std::size_t(p)],
                               premium("生命保険" + std::to_string(p) + "の保険料"));
    w.amountRightFixedEdge(163, 79, ins.lifePremium[4], premium("一般の生命保険料の合計"));
    constexpr std::array<int, 3> pensionY{0, 84, 90};
    for (int c = 0; c < 6; ++c)
        for (int p = 1; p <= 2; ++p)
            w.text(lifeX[std::size_t(c)], pensionY[std::size_t(p)],
                   ins.pensionTexts[std::size_t(c * 2 + p)],
                   columnCell(ins::kLifeColumns, std::size_t(c) + 1,
                              "個人年金保険" + std::to_string(p) + "の" +
                                  kPolicyColumns[std::size_t(c)]));
    w.amountRightFixedEdge(163, 84, ins.pensionPremium[1], premium("個人年金保険1の保険料"));
    w.amountRightFixedEdge(163, 90, ins.pensionPremium[2], premium("個人年金保険2の保険料"));
    w.amountRightFixedEdge(163, 96, ins.pensionPremiumTotal(), premium("個人年金保険料の合計"));
    w.amountRightFixedEdge(
        179, 113, ins.lifeDeductionTotal,
        amountCell(ins::kLifeDeductionLeft, ins::kLifeDeductionRight, "生命保険料の控除額"));

    // Non-life insurance. The relationship goes into the form's あなたとの
    // 続柄 column (124.5 to 133.3 once moved), where "本人" fits whole. The
    // 保険期間 stands a millimetre into its column: a kanji such as 東
    // inks the left edge of its box, which would come within two printer
    // dots of the column's rule.
    constexpr std::array<int, 6> nonLifeX{31, 53, 75, 84, 106, 127};
    constexpr std::array<int, 3> nonLifeY{0, 136, 141};
    const std::array<const char*, 6> nonLifeColumns{"保険会社等の名称", "保険等の種類",
                                                    "保険期間",         "保険等の契約者の氏名",
                                                    "居住者等の氏名",   "続柄"};
    for (int c = 0; c < 6; ++c)
        for (int p = 1; p <= 2; ++p)
            w.text(
                nonLifeX[std::size_t(c)], nonLifeY[std::size_t(p)],
                ins.nonLifeTexts[std::size_t(c * 2 + p)],
                columnCell(ins::kNonLifeColumns, std::size_t(c),
                           "損害保険" + std::to_string(p) + "の" + nonLifeColumns[std::size_t(c)]));
    const auto nonLifePremium = [](const char* item) {
        return amountCell(ins::kNonLifeColumns[7], ins::kNonLifeColumns[8], item);
    };
    w.amountRightFixedEdge(165, 136, ins.nonLifeAmounts[1], nonLifePremium("損害保険1の保険料"));
    w.amountRightFixedEdge(165, 141, ins.nonLifeAmounts[2], nonLifePremium("損害保険2の保険料"));
    w.amountRightFixedEdge(
        114, 147, ins.nonLifeAmounts[3],
        amountCell(ins::kLongTermLeft, ins::kLongTermRight, "長期損害保険料の合計"));
    w.amountRightFixedEdge(
        176, 147, ins.nonLifeAmounts[4],
        amountCell(ins::kShortTermLeft, ins::kShortTermRight, "短期損害保険料の合計"));
    w.amountRightFixedEdge(
        87, 161, ins.nonLifeAmounts[5],
        amountCell(ins::kLongResultLeft, ins::kLongResultRight, "長期損害保険料の控除額"));
    w.amountRightFixedEdge(
        138, 161, ins.nonLifeAmounts[6],
        amountCell(ins::kShortResultLeft, ins::kShortResultRight, "短期損害保険料の控除額"));
    w.amountRightFixedEdge(
        176, 161, ins.nonLifeDeductionTotal,
        amountCell(ins::kNonLifeTotalLeft, ins::kNonLifeTotalRight, "損害保険料の控除額"));

    // Social insurance: what the pay withheld over the year, what the
    // employee declares paying directly, and their sum.
    const std::int32_t withheld =
        d.ledger.at(ledger::kGrandTotalRow, ledger::SocialInsuranceWithheld);
    const std::int64_t sum = std::int64_t(withheld) + ins.declaredSocialInsurance;
    if (sum < INT32_MIN || sum > INT32_MAX)
        throw platform::PrintError("社会保険料の合計が大きすぎます。");
    const auto& social = ins::kSocialColumns;
    const auto socialPremium = [&](const char* item) {
        return amountCell(social[4], social[5], item);
    };
    w.text(31, 182, "社会保険料", columnCell(social, 0, "社会保険の種類(1行目)"));
    w.amountRightFixedEdge(113, 182, withheld, socialPremium("社会保険料の金額(1行目)"));
    w.text(31, 187, "国民健康保険", columnCell(social, 0, "社会保険の種類(2行目)"));
    w.amountRightFixedEdge(113, 187, ins.declaredSocialInsurance,
                           socialPremium("社会保険料の金額(2行目)"));
    w.amountRightFixedEdge(113, 197, sum, socialPremium("社会保険料の合計"));
    w.amountRightFixedEdge(
        178, 197, ins.mutualAidPremium,
        amountCell(ins::kMutualAidAmountLeft, ins::kMutualAidRight, "小規模企業共済等掛金の合計"));
}

} // namespace printing
