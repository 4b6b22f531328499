// The dependants declaration and the insurance and spouse declaration over
// their paper forms.

#include "printing/formsheets.h"
#include "printing/pictures/formnames.h"

#include <array>
#include <cstdint>

namespace printing {

namespace {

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

void drawDependantsDeclaration(SheetWriter& w, const EmployeePrint& d)
{
    w.setOffsets(0, 0);
    w.picture(kDependantsForm, 0, 0, 296, 209);
    formYear(w, 80, 7);

    w.setFontSize(11);
    w.text(79, 31, d.company.companyName);
    w.text(79, 43, d.company.taxPlace);
    w.text(189, 32, d.employee.name);
    w.text(219, 39, d.employee.address1);
    w.text(219, 44, d.employee.address2);
    w.setFontSize(7);
    w.text(189, 28, d.employee.furigana);
    w.setFontSize(11);

    // The grid, 3 mm left of its columns. The spouse row has no
    // relationship, mark or income on the form.
    using G = DependantsPrintValues;
    constexpr std::array<int, 9> columnX{0, 59, 87, 105, 143, 157, 174, 230, 250};
    constexpr std::array<int, 7> rowY{0, 68, 77, 84, 91, 98, 105};
    // "老人" belongs in the form's elderly column (119.0 to 138.5 once
    // moved): centred there rather than in the specific dependants column
    // that the column's x is for.
    constexpr int kElderlyX = 128;
    w.setOffsetX(-3);
    for (int row = 1; row <= G::kGridRows; ++row) {
        for (int column = 1; column <= G::kGridColumns; ++column) {
            if (row == 1 && (column == G::Relationship || column == G::Mark ||
                             column == G::AnnualIncome))
                continue;
            const std::string& s = d.dependants.grid[std::size_t(G::cell(row, column))];
            const int x = column == G::Mark && s == "老人" ? kElderlyX : columnX[std::size_t(column)];
            w.text(x, rowY[std::size_t(row)], s);
        }
    }
}

void drawInsuranceDeclaration(SheetWriter& w, const EmployeePrint& d)
{
    w.setOffsets(0, 0);
    w.picture(kInsuranceForm, 0, 0, 291, 208);
    formYear(w, 45, 8);

    w.setFontSize(11);
    w.setOffsets(-2, -3);
    w.text(74, 21, d.company.companyName);
    w.text(74, 31, d.company.taxPlace);
    w.text(174, 23, d.employee.name);
    w.text(174, 29, d.employee.address1);
    w.text(174, 34, d.employee.address2);
    w.setFontSize(7);
    w.text(174, 19, d.employee.furigana);
    w.text(230, 64, d.spouseHousing.spouseFurigana);
    w.setFontSize(11);
    w.text(230, 68, d.spouseHousing.spouseName);

    // The spouse special deduction in ten-thousands of yen, one digit per box.
    const std::int64_t v = d.spouseHousing.spouseSpecialDeduction;
    const std::int64_t hundredThousands = floorDiv(v, 100000);
    const std::int64_t tenThousands = floorDiv(v - hundredThousands * 100000, 10000);
    w.setFontSize(11);
    w.number(254, 105, hundredThousands);
    w.number(258, 105, tenThousands);

    // Life insurance and individual pensions: six texts per policy, column
    // by column.
    const auto& ins = d.insurance;
    constexpr std::array<int, 6> lifeX{37, 62, 84, 93, 115, 136};
    constexpr std::array<int, 4> lifeY{0, 63, 68, 74};
    w.setFontSize(11);
    for (int c = 0; c < 6; ++c)
        for (int p = 1; p <= 3; ++p)
            w.text(lifeX[std::size_t(c)], lifeY[std::size_t(p)], ins.lifeTexts[std::size_t(c * 3 + p)]);
    for (int p = 1; p <= 3; ++p)
        w.amountRightFixedEdge(163, lifeY[std::size_t(p)], ins.lifePremium[std::size_t(p)]);
    w.amountRightFixedEdge(163, 80, ins.lifePremium[4]);
    constexpr std::array<int, 3> pensionY{0, 84, 90};
    for (int c = 0; c < 6; ++c)
        for (int p = 1; p <= 2; ++p)
            w.text(lifeX[std::size_t(c)], pensionY[std::size_t(p)],
                   ins.pensionTexts[std::size_t(c * 2 + p)]);
    w.amountRightFixedEdge(163, 84, ins.pensionPremium[1]);
    w.amountRightFixedEdge(163, 90, ins.pensionPremium[2]);
    w.amountRightFixedEdge(163, 95, ins.pensionPremiumTotal());
    w.amountRightFixedEdge(179, 113, ins.lifeDeductionTotal);

    // Non-life insurance. The relationship goes into the form's あなたとの
    // 続柄 column (124.5 to 133.3 once moved), where "本人" fits whole.
    constexpr std::array<int, 6> nonLifeX{31, 53, 74, 84, 106, 127};
    constexpr std::array<int, 3> nonLifeY{0, 136, 141};
    for (int c = 0; c < 6; ++c)
        for (int p = 1; p <= 2; ++p)
            w.text(nonLifeX[std::size_t(c)], nonLifeY[std::size_t(p)],
                   ins.nonLifeTexts[std::size_t(c * 2 + p)]);
    w.amountRightFixedEdge(165, 136, ins.nonLifeAmounts[1]);
    w.amountRightFixedEdge(165, 141, ins.nonLifeAmounts[2]);
    w.amountRightFixedEdge(114, 147, ins.nonLifeAmounts[3]);
    w.amountRightFixedEdge(176, 147, ins.nonLifeAmounts[4]);
    w.amountRightFixedEdge(87, 161, ins.nonLifeAmounts[5]);
    w.amountRightFixedEdge(138, 161, ins.nonLifeAmounts[6]);
    w.amountRightFixedEdge(176, 161, ins.nonLifeDeductionTotal);

    // Social insurance: what the pay withheld over the year, what the
    // employee declares paying directly, and their sum.
    const std::int32_t withheld = d.ledger.at(ledger::kGrandTotalRow, ledger::SocialInsuranceWithheld);
    const std::int64_t sum = std::int64_t(withheld) + ins.declaredSocialInsurance;
    if (sum < INT32_MIN || sum > INT32_MAX)
        throw platform::PrintError("社会保険料の合計が大きすぎます。");
    w.text(31, 182, "社会保険料");
    w.amountRightFixedEdge(113, 182, withheld);
    w.text(31, 187, "国民健康保険");
    w.amountRightFixedEdge(113, 187, ins.declaredSocialInsurance);
    w.amountRightFixedEdge(113, 197, sum);
    w.amountRightFixedEdge(178, 197, ins.mutualAidPremium);
}

} // namespace printing
