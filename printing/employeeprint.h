#pragma once
// Everything the print window holds of one loaded employee: the records of
// the company, the employee and the tax year, as the sheets and the
// on-screen statement print them. Plain C++, no windows and no files: the
// window's load fills it, every sheet only reads it.
//
// Numbered slots keep the numbers the forms and the records use: index 0
// of every such array is unused, so that status slot s is status[s],
// result slot Y24 is yearEnd.y[24] and dependants grid cell 9 is grid[9].
// A load always starts from a default-constructed value, so nothing of a
// previously loaded employee can show or print for another one.

#include "ledger/ledgertable.h"
#include "registry/companyrecord.h"
#include "registry/employeerecord.h"
#include "registry/remarks.h"
#include "yearend/rules/dependants.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/dependantsreading.h"
#include "yearend/rules/employeeconditions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace printing
{

// The insurance and mutual-aid declaration of the year (the "...1.txt" file).
struct InsurancePrintValues {
    // Three life policies, six columns each, stored by column then policy:
    // company 1–3, kind 4–6, period 7–9, contractor 10–12, beneficiary
    // 13–15, relationship 16–18. Text of column c (0–5), policy p (1–3) is
    // lifeTexts[c * 3 + p].
    std::array<std::string, 18 + 1> lifeTexts{};
    // Two individual pension policies, the same six columns: text of column
    // c (0–5), policy p (1–2) is pensionTexts[c * 2 + p].
    std::array<std::string, 12 + 1> pensionTexts{};
    // Premiums of life policies 1–3, [4] their total, [5] the life deduction.
    std::array<std::int32_t, 5 + 1> lifePremium{};
    // Premiums of pension policies 1–2, [3] their total, [4] the pension deduction.
    std::array<std::int32_t, 4 + 1> pensionPremium{};
    // The life insurance deduction, life and pension together.
    std::int32_t lifeDeductionTotal = 0;
    // Two non-life policies, seven columns: company 1–2, kind 3–4, period
    // 5–6, contractor 7–8, resident or insured person 9–10, relationship
    // 11–12, maturity 13–14. Column c (0–6), policy p (1–2): nonLifeTexts[c * 2 + p].
    std::array<std::string, 14 + 1> nonLifeTexts{};
    // [1], [2] premiums of non-life policies 1 and 2, [3] the long-term
    // premium, [4] the short-term premium, [5] the long-term deduction,
    // [6] the short-term deduction.
    std::array<std::int32_t, 6 + 1> nonLifeAmounts{};
    std::int32_t nonLifeDeductionTotal = 0;
    // Small-enterprise mutual aid premiums.
    std::int32_t mutualAidPremium = 0;
    // Social insurance the employee declares as paid directly.
    std::int32_t declaredSocialInsurance = 0;
    std::int32_t nationalPensionPremium = 0;

    std::int32_t pensionPremiumTotal() const { return pensionPremium[3]; }
    std::int32_t longTermNonLifePremium() const { return nonLifeAmounts[3]; }
    bool operator==(const InsurancePrintValues&) const = default;
};

// The dependants declaration of the year (the "...2.txt" file).
struct DependantsPrintValues {
    static constexpr int kGridColumns = 8;
    static constexpr int kGridRows = 6; // row 1 the spouse, rows 2–6 dependants 1–5
    // Grid columns, 1-based.
    enum GridColumn : int {
        Name = 1,
        Relationship = 2,
        BirthDate = 3,
        Mark = 4, // "老人", "特定" or empty
        Occupation = 5,
        Address = 6,
        AnnualIncome = 7,
        Other = 8,
    };
    static constexpr int cell(int row, int column) { return (row - 1) * kGridColumns + column; }

    // Cells 1–48, cell(row, column); cell 7 (the spouse's annual income) is
    // not stored and stays empty.
    std::array<std::string, kGridRows * kGridColumns + 1> grid{};
    // The spouse's annual income (line 73), shown and printed as her total
    // income.
    std::int32_t spouseIncome = 0;

    // The file as the dependants window interprets it on opening, the
    // employee's register conditions first: read once by the load, and
    // what every statement counts and marks.
    yearend::DependantsReading reading;
    // A declaration was read: its reading, not the register, says which of
    // the employee's own conditions the statement marks.
    bool declared = false;

    const std::string& spouseName() const { return grid[cell(1, Name)]; }
    // The statement declares a spouse (配偶者 有) by her name or by a
    // condition of hers that counts.
    bool declaresSpouse() const { return yearend::declaresSpouse(reading); }
    bool operator==(const DependantsPrintValues&) const = default;
};

// The stored year-end result (the "...3.txt" file): slots Y1–Y30 as the
// year-end window numbers them. The file holds Y1, Y2, Y3, Y5–Y14, Y16,
// Y17, Y21–Y30; Y4, Y15 and Y18–Y20 stay 0. Y3 is the pay in total, Y7 the
// pay after the employment income deduction, Y13 the spouse special
// deduction, Y16 the deductions in total, Y24 the difference (above 0 a
// shortfall, below 0 a refund), Y29 the fixed-rate reduction, Y30 the tax
// withheld as the statement shows it.
struct YearEndPrintValues {
    std::array<std::int32_t, 30 + 1> y{};

    std::int32_t difference() const { return y[24]; }
    std::int32_t fixedRateReduction() const { return y[29]; }
    bool operator==(const YearEndPrintValues&) const = default;
};

// The spouse special deduction and housing loan credit (the "...5.txt" file).
struct SpouseHousingPrintValues {
    std::int32_t housingLoanCredit = 0;
    std::int32_t spousePayReceived = 0;
    std::int32_t spouseIncome = 0;
    std::int32_t spouseSpecialDeduction = 0;
    std::string spouseFurigana, spouseName;
    std::array<std::int32_t, 4 + 1> unused{};
    bool operator==(const SpouseHousingPrintValues&) const = default;
};

// One employee of one company in one tax year, as the print window loaded it.
struct EmployeePrint {
    // Keys of the load: the company and employee numbers that name the
    // files read, the person key (0 when nothing is loaded) and the tax
    // year code ("H18"). employee.employeeNumber is what the record holds.
    int companyCode = 0;
    int employeeNumber = 0;
    std::int32_t personKey = 0;
    std::string yearCode;

    registry::CompanyRecord company;
    registry::EmployeeRecord employee; // status[1..18], payKind[1..4]
    registry::Remarks remarks;         // the statement's two remark lines

    // The employee's ledger: rows 1–12 months, 13 month total, 14–16
    // bonuses, 17 bonus total, 18 grand total; ledger::Column columns.
    // Rows 13, 17 and 18 hold no dependants count.
    ledger::LedgerRow ledger;
    // Pay days of months 1–12 (payDays[0..11]), then month and day of
    // bonuses 1–3 (payDays[12..17]), as typed in the ledger.
    ledger::PayDayStrings payDays{};

    InsurancePrintValues insurance;
    DependantsPrintValues dependants;
    YearEndPrintValues yearEnd;
    SpouseHousingPrintValues spouseHousing;

    // Set by the statement preview's spouse decision: 1 when the
    // declaration declares a spouse (DependantsPrintValues::declaresSpouse),
    // else 0.
    std::int32_t spouseFlag = 0;
};

// Whether the statement marks a status of the employee (slot 1–18 of the
// register): his register holds its word; but his own conditions that the
// deduction counts (status 1, 2 and 4–7) are marked, where a dependants
// declaration was read, exactly while it counts them.
bool statusMarked(const EmployeePrint& e, int slot);

// The dependants part of the state from the stored file: its values, and
// the one interpretation of it with the employee's register conditions.
DependantsPrintValues dependantsPrintValues(const yearend::DependantsRecord& stored,
                                            const yearend::OwnConditions& own);
// The register's conditions (status 1–7) of an employee record.
yearend::OwnConditions ownConditionsOf(const registry::EmployeeRecord& employee);

// A shift box of the statement prints (millimetres): blank is 0, a fraction
// rounds to the nearest whole number (a half to the even one); nothing for
// text that is not a number or lies outside -32768 to 32767.
std::optional<int> parsePrintShift(const std::string& text);

} // namespace printing
