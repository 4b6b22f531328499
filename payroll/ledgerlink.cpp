#include "payroll/ledgerlink.h"

#include "platform/form.h"
#include "records/keys.h"

namespace payroll
{

namespace
{

constexpr const char* kLedger = "Form2";

std::string ledgerBoxText(const platform::Form& ledger, const std::string& name)
{
    const auto* box = dynamic_cast<const platform::TextBox*>(ledger.control(name));
    return box ? box->text().toStdString() : std::string();
}

} // namespace

bool ledgerHolds(int companyCode, int employeeNumber, const std::string& yearCode)
{
    const platform::Form* ledger = platform::existingForm(kLedger);
    if (!ledger)
        return false;
    return records::parseCompanyCode(ledgerBoxText(*ledger, "Text161")) == companyCode &&
           records::parseEmployeeNumber(ledgerBoxText(*ledger, "Text162")) == employeeNumber &&
           ledgerBoxText(*ledger, "Text10") == yearCode;
}

void postToLedger(int amountCell, const LedgerRowValues& values, const std::string& totalButton)
{
    const std::string prefix = std::string(kLedger) + ".";
    for (const LedgerCell& cell : ledgerRowCells(amountCell, values))
        platform::setText(prefix + cell.control, QString::fromStdString(cell.text));
    // The totals must stand before the save writes them.
    platform::press(prefix + totalButton);
    platform::press(prefix + "Command22");
}

} // namespace payroll
