#include "yearend/rules/deductions.h"

#include <algorithm>

namespace yearend
{

namespace
{

// Up to `whole` the premium counts in full, up to `half` half of it plus a
// constant that joins the bands, and from there the cap.
struct PremiumTable {
    Yen whole, halfBelow, halfPlus;
    Yen quarterBelow, quarterPlus; // 0 when the table has no quarter band
    Yen cap;
};

Yen deductionOf(Yen x, const PremiumTable& t)
{
    if (x <= 0)
        return 0;
    if (x <= t.whole)
        return x;
    if (x < t.halfBelow)
        return x / 2 + t.halfPlus;
    if (x < t.quarterBelow)
        return x / 4 + t.quarterPlus;
    return t.cap;
}

} // namespace

Yen lifePremiumDeduction(Yen total)
{
    return deductionOf(total, {25'000, 50'000, 12'500, 100'000, 25'000, 50'000});
}

Yen longTermNonLifeDeduction(Yen premium)
{
    return deductionOf(premium, {10'000, 20'000, 5'000, 0, 0, 15'000});
}

Yen shortTermNonLifeDeduction(Yen premium)
{
    return deductionOf(premium, {2'000, 4'000, 1'000, 0, 0, 3'000});
}

Yen nonLifeDeduction(Yen longTermPremium, Yen shortTermPremium)
{
    return std::min(kNonLifeDeductionCap, longTermNonLifeDeduction(longTermPremium) +
                                              shortTermNonLifeDeduction(shortTermPremium));
}

Yen spouseTotalIncome(Yen income)
{
    return std::max<Yen>(0, income);
}

Yen spouseIncomeFromPay(Yen pay)
{
    return spouseTotalIncome(pay - 650'000);
}

Yen spouseSpecialDeduction(Yen income)
{
    struct Band {
        Yen from, deduction;
    };
    // Each band runs from its `from` up to the next band's.
    static constexpr Band bands[] = {
        {760'000, 0},       {750'000, 30'000},  {700'000, 60'000},  {650'000, 110'000},
        {600'000, 160'000}, {550'000, 210'000}, {500'000, 260'000}, {450'000, 310'000},
        {400'000, 360'000}, {380'001, 380'000},
    };
    for (const Band& b : bands)
        if (income >= b.from)
            return b.deduction;
    return 0;
}

} // namespace yearend
