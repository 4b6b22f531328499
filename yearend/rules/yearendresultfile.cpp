/*
 * Maps the file's 25 amount lines to record fields through one table of member pointers that both
 * the writer and the reader walk, so the two always agree on the order. A null entry is written as
 * 0 and read but discarded. The status text follows the amounts in both directions.
 */
#include "yearend/rules/yearendresultfile.h"

namespace yearend
{

namespace
{

// Lines 1 to 25 in file order; the empty entries are the three lines that
// are always 0.
using Field = Amount YearEndResultRecord::*;
// Table position is the file line minus one; inserting or removing an entry shifts every later
// amount and the status line with it.
constexpr Field kAmountLines[] = {
    &YearEndResultRecord::salaryPaid,
    &YearEndResultRecord::bonusPaid,
    &YearEndResultRecord::totalPaid,
    &YearEndResultRecord::bonusTax,
    &YearEndResultRecord::taxWithheld,
    &YearEndResultRecord::incomeAfterEmploymentDeduction,
    &YearEndResultRecord::socialInsuranceWithheld,
    &YearEndResultRecord::declaredSocialInsurance,
    &YearEndResultRecord::mutualAid,
    &YearEndResultRecord::lifeInsuranceDeduction,
    &YearEndResultRecord::nonLifeInsuranceDeduction,
    &YearEndResultRecord::spouseSpecialDeduction,
    &YearEndResultRecord::basicAndDependantsDeduction,
    &YearEndResultRecord::deductionsTotal,
    &YearEndResultRecord::taxableIncome,
    &YearEndResultRecord::computedAnnualTax,
    &YearEndResultRecord::housingLoanCredit,
    &YearEndResultRecord::taxAfterHousingCredit,
    &YearEndResultRecord::difference,
    &YearEndResultRecord::roundedTotalPay,
    nullptr,
    nullptr,
    nullptr,
    &YearEndResultRecord::fixedRateReduction,
    &YearEndResultRecord::annualTaxDue,
};

} // namespace

records::RecordWriter yearEndResultRecord(const YearEndResultRecord& record)
{
    records::RecordWriter w;
    for (Field field : kAmountLines)
        w.number(field ? record.*field : 0);
    w.text(record.status, "状態");
    w.placeholders(2);
    return w;
}

records::Load<YearEndResultRecord> readYearEndResultFile(const std::filesystem::path& path)
{
    return records::readRecordFile<YearEndResultRecord>(
        path, kYearEndResultFileLines, [](records::RecordReader& r, YearEndResultRecord& rec) {
            for (Field field : kAmountLines) {
                // Read even for a null entry so the reader stays aligned with the following lines.
                Amount v = r.number();
                if (field)
                    rec.*field = v;
            }
            // Read after all 25 amounts; adjusted() and notAdjusted() compare this text exactly
            // against the two status strings.
            rec.status = r.text();
        });
}

} // namespace yearend
