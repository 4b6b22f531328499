/*
 * Builds the captions the print window's on-screen statement shows for one loaded employee, each
 * under its label's name, from the employee's year-end figures, dependants grid, insurance, remark
 * lines and register status slots. `statementPreview` fills every value label in one pass, and
 * `spouseCounts` fills the spouse mark and dependants counts once the spouse flag is known.
 * `statementDeductionTotal` prices what the statement shows, using the same `statementCounts` the
 * captions come from.
 */
#include "printing/statementpreview.h"

#include "records/amounts.h"

namespace printing
{

namespace
{

// Zero comes back empty from `formatAmount`, so a zero figure leaves its label blank rather than
// showing "0".
std::string amount(std::int64_t v)
{
    return records::formatAmount(v);
}

// The condition marks: the status slot, and the label that shows its word.
struct Mark {
    int slot;
    const char* label;
};
// Later entries for the same label win, as the statement has one place for
// joining or leaving.
constexpr Mark kMarks[] = {
    {8, "Label40"},  {9, "Label46"},  {10, "Label48"}, {11, "Label45"},
    {17, "Label47"}, {18, "Label49"}, {12, "Label41"}, {13, "Label41"},
};

// The employee's own conditions (status 1–7) in their one place: each the
// statement marks, in the register's order, so that the screen names what
// the sheet marks (老年者 beside 寡婦 included).
std::string ownConditionWords(const EmployeePrint& e)
{
    // Joins the marked statuses with "・"; with none marked the result is empty.
    std::string words;
    for (int s = 1; s <= yearend::kOwnConditionCount; ++s) {
        if (!statusMarked(e, s))
            continue;
        if (!words.empty())
            words += "・";
        words += registry::kStatusLiteral[std::size_t(s)];
    }
    return words;
}

} // namespace

std::string birthDateText(const registry::EmployeeRecord& r)
{
    // Returns empty only when the era is empty and year, month and day are all zero; a partly held
    // date is still printed, zeros and all.
    if (r.birthEra.empty() && r.birthYear == 0 && r.birthMonth == 0 && r.birthDay == 0)
        return {};
    return r.birthEra + " " + std::to_string(r.birthYear) + "年 " + std::to_string(r.birthMonth) +
           "月 " + std::to_string(r.birthDay) + "日生";
}

StatementPreview statementPreview(const EmployeePrint& e)
{
    StatementPreview p;
    auto& c = p.captions;
    const auto& y = e.yearEnd.y;
    const auto& grid = e.dependants.grid;

    c["Label50"] = birthDateText(e.employee);
    c["Text1"] = e.employee.name;
    c["Label28"] = grid[DependantsPrintValues::cell(1, DependantsPrintValues::Name)];
    const char* names[] = {"Label33", "Label34", "Label35", "Label36", "Label37"};
    // Grid rows 2 to 6 go to Label33 to Label37 in order; row 1 has its own label above.
    for (int row = 2; row <= 6; ++row)
        c[names[row - 2]] = grid[DependantsPrintValues::cell(row, DependantsPrintValues::Name)];

    c["Label25"] = amount(e.dependants.spouseIncome);
    c["Label26"] = amount(e.insurance.pensionPremiumTotal());
    c["Label27"] = amount(e.insurance.longTermNonLifePremium());
    c["Label24"] = amount(e.spouseHousing.housingLoanCredit);

    // The fixed-rate reduction line, and with it the national pension
    // line, shows only for an employee who has the reduction.
    const bool reduction = e.yearEnd.fixedRateReduction() > 0;
    c["Label51"] = reduction ? "年調定率控除額" : "";
    c["Label52"] = reduction ? amount(e.yearEnd.fixedRateReduction()) + "  円" : "";
    c["Label53"] = reduction ? "国民年金保険料等の金額" : "";
    c["Label54"] = reduction ? amount(e.insurance.nationalPensionPremium) + "  円" : "";

    // An empty position shows "役職なし" instead of a blank.
    c["Label31"] = e.employee.position.empty() ? "役職なし" : e.employee.position;

    c["Label6"] = "";
    // Label6 ends up with the last pay kind whose slot holds its own literal, and stays empty when
    // none does.
    for (int k = 1; k <= registry::kPayKindSlots; ++k)
        if (e.employee.payKind[k] == registry::kPayKindLiteral[k])
            c["Label6"] = registry::kPayKindLiteral[k];

    c["Label7"] = amount(y[3]);
    c["Label8"] = amount(y[7]);
    c["Label9"] = amount(y[16]);
    c["Label10"] = amount(y[30]);
    c["Label15"] = amount(y[13]);

    c["Label29"] = ownConditionWords(e);
    // Gives every mark label an empty caption first, so that a label whose slots are all unmarked
    // still appears in the map.
    for (const Mark& m : kMarks)
        c.try_emplace(m.label);
    for (const Mark& m : kMarks)
        if (e.employee.status[m.slot] == registry::kStatusLiteral[m.slot])
            c[m.label] = registry::kStatusLiteral[m.slot];

    // The sum is made in 64 bits from the first term on. Label30 then shows the y[10] part of that
    // total.
    c["Label21"] = amount(std::int64_t{y[8]} + y[9] + y[10]);
    c["Label30"] = "内 " + amount(y[10]);
    c["Label22"] = amount(y[11]);
    c["Label23"] = amount(y[12]);

    const std::int64_t difference = e.yearEnd.difference();
    p.shortfall = difference > 0;
    c["Label38"] = p.shortfall ? "不 足 額" : "還 付 額";
    // Shows the magnitude, and Label38 carries the sign: a difference of -3,000 gives "還 付 額" and
    // "3,000". A zero difference counts as no shortfall and leaves the amount blank.
    c["Label32"] = amount(difference < 0 ? -difference : difference);

    c["Label42"] = e.remarks.line1;
    c["Label43"] = e.remarks.line2;

    p.spousePresent = e.dependants.declaresSpouse();
    return p;
}

std::int64_t statementDeductionTotal(const EmployeePrint& e, bool spouseCounted)
{
    using namespace yearend;
    const DependantsReading& r = e.dependants.reading;
    const StatementCounts n = statementCounts(r, spouseCounted);
    const auto person = [](int row) { return std::int64_t{kPerHeadAmount} + rowRate(row); };
    // Starts from the employee's own basic deduction. A counted spouse adds one more per-head
    // amount, plus the elderly-spouse amount when her 老人 mark is set.
    std::int64_t yen = kPerHeadAmount;
    if (spouseCounted)
        yen += kPerHeadAmount + (spouseElderlyMark(r, true) ? kElderlySpouseAmount : 0);
    // The statement counts 同居老親等 among 老人, and 同居特別障害者 among
    // 特別障害者: each is worth its own row's rate.
    const std::int64_t livingParents = r.typed[kRowLivingParents];
    // The spouse joins the 同居特別障害者 count only when counted and her amounts put her in that row.
    const std::int64_t livingSpecial =
        std::int64_t{r.typed[kRowLivingSpecialDisabled]} +
        (spouseCounted && spouseConditionByAmount(r.amounts, kRowLivingSpecialDisabled) ? 1 : 0);
    // `n.elderly` and `n.specialDisabled` already include the living-together persons. They are
    // subtracted so that each such person is priced once, at the living-together row's rate
    // instead of the plain row's.
    yen += n.specific * person(kRowSpecific) + (n.elderly - livingParents) * person(kRowElderly) +
           livingParents * person(kRowLivingParents) + n.other * kPerHeadAmount;
    yen += (n.specialDisabled - livingSpecial) * rowRate(kRowSpecialDisabled) +
           livingSpecial * rowRate(kRowLivingSpecialDisabled) +
           n.otherDisabled * rowRate(kRowDisabled);
    // His own conditions by their register status; 老年者 is worth nothing here.
    static constexpr std::int32_t kOwnWorth[kOwnConditionCount + 1] = {0,
                                                                       kSpecialDisabledAmount,
                                                                       kDisabledAmount,
                                                                       0,
                                                                       kDisabledAmount,
                                                                       kSpecialWidowAmount,
                                                                       kDisabledAmount,
                                                                       kDisabledAmount};
    // Adds the worth of each status slot 1 to `kOwnConditionCount` that the register marks.
    for (int s = 1; s <= kOwnConditionCount; ++s)
        if (statusMarked(e, s))
            yen += kOwnWorth[s];
    return yen;
}

SpouseCounts spouseCounts(const DependantsPrintValues& d, std::int32_t spouseFlag)
{
    SpouseCounts s;
    // The counts include the spouse only when the flag is exactly 1, while Label14 says "有" for
    // any nonzero flag.
    const yearend::StatementCounts n = yearend::statementCounts(d.reading, spouseFlag == 1);
    s.captions["Label14"] = spouseFlag ? "有" : "無";
    s.captions["Label16"] = amount(n.specific);
    s.captions["Label17"] = amount(n.elderly);
    s.captions["Label18"] = amount(n.other);
    s.captions["Label19"] = amount(n.specialDisabled);
    s.captions["Label20"] = amount(n.otherDisabled);
    return s;
}

} // namespace printing
