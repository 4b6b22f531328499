#pragma once
// The stored year-end adjustment of one employee and tax year: the year's
// pay and tax, the deductions, the computed taxes and the adjustment
// status. 25 amounts, the status, then "予備2".."予備12" (the status takes
// the place of the first of them). The tax withheld on the monthly pay is
// not stored.

#include "records/recordtext.h"

#include <cstdint>
#include <string>

namespace yearend
{

using Amount = std::int32_t;

inline constexpr int kYearEndResultFileLines = 37;
// The status line, the last that anyone reads.
inline constexpr int kYearEndResultDataLines = 26;

// The two statuses a record carries; any other text counts as no record.
inline constexpr const char* kStatusAdjusted = "年末調整実行";
inline constexpr const char* kStatusNotAdjusted = "年調しない";

struct YearEndResultRecord {
    Amount salaryPaid = 0;
    Amount bonusPaid = 0;
    Amount totalPaid = 0;
    Amount bonusTax = 0;
    Amount taxWithheld = 0;
    Amount incomeAfterEmploymentDeduction = 0;
    Amount socialInsuranceWithheld = 0;
    Amount declaredSocialInsurance = 0;
    Amount mutualAid = 0;
    Amount lifeInsuranceDeduction = 0;
    Amount nonLifeInsuranceDeduction = 0;
    Amount spouseSpecialDeduction = 0;
    Amount basicAndDependantsDeduction = 0;
    Amount deductionsTotal = 0;
    Amount taxableIncome = 0;
    Amount computedAnnualTax = 0;
    Amount housingLoanCredit = 0;
    Amount taxAfterHousingCredit = 0;
    Amount difference = 0; // above 0 a shortfall, 0 or below a refund
    Amount roundedTotalPay = 0;
    // Three lines that are always 0 follow here.
    Amount fixedRateReduction = 0;
    Amount annualTaxDue = 0;
    std::string status;

    bool adjusted() const { return status == kStatusAdjusted; }
    bool notAdjusted() const { return status == kStatusNotAdjusted; }
    bool operator==(const YearEndResultRecord&) const = default;
};

records::RecordWriter yearEndResultRecord(const YearEndResultRecord& record);
// Reads the 25 amounts and the status; a file that ends before its status
// line or does not fit its 37 lines is Unreadable.
records::Load<YearEndResultRecord> readYearEndResultFile(const std::filesystem::path& path);

} // namespace yearend
