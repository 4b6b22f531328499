#pragma once
// The deduction tables of the year-end declarations: life and individual
// pension insurance, long-term and short-term non-life insurance, and the
// spouse special deduction. Plain functions of whole yen.

#include "records/amounts.h"

namespace yearend
{

using records::Yen;

inline constexpr Yen kNonLifeDeductionCap = 15'000;

// The deduction of one category's premium total for the year (general life
// or individual pension), at most 50,000 yen. A total of 0 or less gives 0:
// a refund of premiums can never turn into a negative deduction.
Yen lifePremiumDeduction(Yen total);
// Long-term non-life premiums: at most 15,000 yen; 0 for a total of 0 or less.
Yen longTermNonLifeDeduction(Yen premium);
// Short-term non-life premiums: at most 3,000 yen; 0 for a total of 0 or less.
Yen shortTermNonLifeDeduction(Yen premium);
// Long-term and short-term together, at most 15,000 yen.
Yen nonLifeDeduction(Yen longTermPremium, Yen shortTermPremium);

// The spouse's total income as it is kept: a loss gives no income, so
// nothing below 0.
Yen spouseTotalIncome(Yen income);
// The spouse's total income from the pay and bonuses received: the pay less
// 650,000 yen, never below 0.
Yen spouseIncomeFromPay(Yen pay);
// The spouse special deduction for the spouse's total income: 0 up to
// 380,000 yen and from 760,000 yen on, falling in steps between.
Yen spouseSpecialDeduction(Yen spouseIncome);

} // namespace yearend
