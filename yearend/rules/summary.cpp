/*
 * Walks every employee number of a valid company and reads two files for each from the year's
 * folder: the stored year-end result, whose difference is added in, and the ledger, whose pay and
 * tax are summed row by row. A file that reads as unreadable is recorded with its reason and adds
 * nothing. halfYearTotals then sums six month rows of the finished summary.
 */
#include "yearend/rules/summary.h"

#include "ledger/ledgerfile.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "yearend/rules/yearendresultfile.h"

namespace yearend
{

CompanySummary summariseCompany(const std::string& yearCode, int company)
{
    CompanySummary s;
    if (!records::validCompany(company))
        return s;
    for (int employee = records::kMinEmployee; employee <= records::kMaxEmployee; ++employee) {
        // Dereferenced without a check; the company passed validCompany above and the employee
        // stays within kMinEmployee..kMaxEmployee.
        const std::int32_t key = *records::personKey(company, employee);

        const auto unreadable = [&](records::YearFile f, records::ReadFailure why) {
            s.unreadableFiles.push_back({records::yearFileName(yearCode, key, f), why});
        };
        const auto result = readYearEndResultFile(
            records::yearFilePath(yearCode, key, records::YearFile::YearEndResult));
        // The result and the ledger are read independently, so a bad result file still lets the
        // same employee's ledger count.
        if (result.unreadable())
            unreadable(records::YearFile::YearEndResult, result.failure);
        // A status other than the two is no stored result.
        if (result.ok() && (result.record.adjusted() || result.record.notAdjusted())) {
            // Signed sum, so refunds offset shortfalls: differences of 3000 and -5000 give -2000.
            s.differenceTotal += result.record.difference;
            ++s.resultsRead;
        }

        const auto ledger =
            ledger::readLedgerFile(records::yearFilePath(yearCode, key, records::YearFile::Ledger));
        if (ledger.unreadable())
            unreadable(records::YearFile::Ledger, ledger.failure);
        // Skips only the ledger sums; this employee's result was already counted.
        if (!ledger.ok())
            continue;
        // Total rows are summed like month rows, so adding rows together here would count amounts
        // twice.
        for (int row = 1; row <= ledger::kGrandTotalRow; ++row) {
            s.pay[row] += ledger.record.row.at(row, ledger::GrossPay);
            s.tax[row] += ledger.record.row.at(row, ledger::WithholdingTax);
        }
    }
    return s;
}

HalfYearTotals halfYearTotals(const CompanySummary& summary, bool firstHalf)
{
    HalfYearTotals t;
    // firstHalf false gives from = 7, so the loop covers rows 7 to 12.
    const int from = firstHalf ? 1 : 7;
    for (int month = from; month < from + 6; ++month) {
        t.pay += summary.pay[month];
        t.tax += summary.tax[month];
    }
    return t;
}

} // namespace yearend
