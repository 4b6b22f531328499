#pragma once
// The insurance declaration of one employee and tax year: the policies and
// premiums of the life, individual pension and non-life insurance, their
// totals and deductions, the mutual aid premium and the social insurance
// that the employee paid himself. 64 fields, then "予備2".."予備12".

#include "records/recordtext.h"

#include <array>
#include <cstdint>
#include <string>

namespace yearend
{

using Amount = std::int32_t;

inline constexpr int kInsuranceFileLines = 75;
inline constexpr int kInsuranceDataLines = 64;

inline constexpr int kLifeRows = 3, kPensionRows = 2, kNonLifeRows = 2;
// The text columns of a life or pension policy row.
enum PolicyColumn : int {
    Company,
    Kind,
    Period,
    Contractor,
    Beneficiary,
    Relation,
    kPolicyColumns
};
// The text columns of a non-life policy row.
enum NonLifeColumn : int {
    NonLifeCompany,
    NonLifeKind,
    NonLifePeriod,
    NonLifeContractor,
    NonLifeResident,
    NonLifeRelation,
    NonLifeMaturity,
    kNonLifeColumns
};

// The texts are kept column by column as the file holds them: the
// companies of all rows, then their kinds, and so on.
constexpr int policyTextIndex(int column, int row, int rows)
{
    return column * rows + (row - 1);
}

struct InsuranceRecord {
    std::array<std::string, kPolicyColumns * kLifeRows> lifeTexts;
    std::array<std::string, kPolicyColumns * kPensionRows> pensionTexts;
    std::array<Amount, kLifeRows> lifePremium{};
    Amount lifePremiumTotal = 0;
    Amount lifeDeduction = 0;
    std::array<Amount, kPensionRows> pensionPremium{};
    Amount pensionPremiumTotal = 0;
    Amount pensionDeduction = 0;
    Amount lifeDeductionTotal = 0; // general life and pension together
    std::array<std::string, kNonLifeColumns * kNonLifeRows> nonLifeTexts;
    std::array<Amount, kNonLifeRows> nonLifePremium{}; // stored only, computed with nowhere
    Amount longTermPremium = 0;
    Amount shortTermPremium = 0;
    Amount longTermDeduction = 0;
    Amount shortTermDeduction = 0;
    Amount nonLifeDeductionTotal = 0;
    Amount mutualAidPremium = 0;
    Amount declaredSocialInsurance = 0;
    Amount nationalPensionPremium = 0; // the national pension part of the line above

    std::string& lifeText(PolicyColumn c, int row)
    {
        return lifeTexts[policyTextIndex(c, row, kLifeRows)];
    }
    std::string& pensionText(PolicyColumn c, int row)
    {
        return pensionTexts[policyTextIndex(c, row, kPensionRows)];
    }
    std::string& nonLifeText(NonLifeColumn c, int row)
    {
        return nonLifeTexts[policyTextIndex(c, row, kNonLifeRows)];
    }
    bool operator==(const InsuranceRecord&) const = default;
};

// Works out the premium totals and the deductions from the premiums the
// record holds. False, with the record unchanged, when a total does not fit
// a 32-bit amount.
bool computeInsuranceDeductions(InsuranceRecord& record);

// The names a refusal warning gives the texts: "生命保険1の種類",
// "個人年金2の受取人", "損害保険1の満期".
std::string lifeTextField(PolicyColumn c, int row);
std::string pensionTextField(PolicyColumn c, int row);
std::string nonLifeTextField(NonLifeColumn c, int row);

records::RecordWriter insuranceRecord(const InsuranceRecord& record);

// A file that ends right after its 63rd line is whole: its national pension
// part is the declared social insurance, as every file written holds it.
records::Load<InsuranceRecord> readInsuranceFile(const std::filesystem::path& path);

} // namespace yearend
