#include "yearend/rules/summary.h"

#include "ledger/ledgerfile.h"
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
        const std::int32_t key = *records::personKey(company, employee);

        const auto resultPath =
            records::yearFilePath(yearCode, key, records::YearFile::YearEndResult);
        const auto result = readYearEndResultFile(resultPath);
        if (result.status == LoadStatus::Unreadable)
            s.unreadableFiles.push_back(resultPath.filename().string());
        // A status other than the two is no stored result.
        if (result.status == LoadStatus::Ok &&
            (result.record.adjusted() || result.record.notAdjusted())) {
            s.differenceTotal += result.record.difference;
            ++s.resultsRead;
        }

        const auto ledgerPath = records::yearFilePath(yearCode, key, records::YearFile::Ledger);
        const auto ledger = ledger::readLedgerFile(ledgerPath);
        if (ledger.status == ledger::LedgerLoad::Status::Unreadable)
            s.unreadableFiles.push_back(ledgerPath.filename().string());
        if (ledger.status != ledger::LedgerLoad::Status::Ok)
            continue;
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
    const int from = firstHalf ? 1 : 7;
    for (int month = from; month < from + 6; ++month) {
        t.pay += summary.pay[month];
        t.tax += summary.tax[month];
    }
    return t;
}

} // namespace yearend
