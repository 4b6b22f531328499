#include "payroll/ledgerlink.h"

#include "platform/form.h"
#include "platform/holding.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "records/registration.h"

namespace payroll
{

namespace
{

constexpr const char* kLedger = "Form2";

} // namespace

bool ledgerHolds(int companyCode, int employeeNumber, const std::string& yearCode)
{
    // The ledger's binding, not its key boxes: those still name the
    // employee after "データ表示クリア" has let go of the ledger.
    return platform::heldBy(kLedger) == platform::Holding{companyCode, employeeNumber, yearCode};
}

std::optional<std::string> ledgerRefuses(int amountCell, const LedgerRowValues& values)
{
    platform::PostedCells cells;
    for (const LedgerCell& cell : ledgerRowCells(amountCell, values))
        cells.emplace_back(cell.control, QString::fromStdString(cell.text));
    return platform::checkPosting(kLedger, cells);
}

namespace
{

void postToLedger(int amountCell, const LedgerRowValues& values, LedgerTotals totals)
{
    const std::string prefix = std::string(kLedger) + ".";
    for (const LedgerCell& cell : ledgerRowCells(amountCell, values))
        platform::setText(prefix + cell.control, QString::fromStdString(cell.text));
    // The totals must stand before the save writes them. The month totals
    // end with the ledger's own save; saving again would only write the
    // same file a second time.
    if (totals == LedgerTotals::Months) {
        platform::press(prefix + "Command17");
        return;
    }
    platform::press(prefix + "Command21");
    platform::press(prefix + "Command22");
}

} // namespace

LedgerPosting::LedgerPosting(std::int32_t personKey, const std::string& yearCode,
                             const std::string& what, std::string title)
    : title_(std::move(title)),
      save_(records::dataTree(), records::employeeSave(personKey, what),
            records::yearFilePath(yearCode, personKey, records::YearFile::Ledger))
{
}

bool LedgerPosting::post(int amountCell, const LedgerRowValues& values, LedgerTotals totals)
{
    try {
        {
            const platform::PostingUnderWay underWay(title_);
            postToLedger(amountCell, values, totals);
        }
        records::commitSave(save_, title_);
    } catch (...) {
        // What the files hold decides, whatever was cut short after the
        // commit.
        if (!save_.committed())
            platform::undoPosting(kLedger);
        throw;
    }
    if (!save_.committed())
        platform::undoPosting(kLedger);
    return save_.committed();
}

} // namespace payroll
