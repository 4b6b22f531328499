#pragma once
// How the calculation windows reach the withholding ledger window: only
// through its cells and its hidden total and save buttons.

#include "payroll/ledgerrow.h"
#include "platform/core/savetogether.h"

#include <cstdint>
#include <optional>
#include <string>

namespace payroll
{

// True when the ledger window holds, by its own last load, this employee of
// this tax year, so that what is posted lands in that employee's ledger file.
bool ledgerHolds(int companyCode, int employeeNumber, const std::string& yearCode);

// Why the ledger would refuse these values in that row (a cell it totals
// that holds no amount, totals beyond 32 bits, no ledger called up);
// nothing when the posting, its totals and its save would go through.
std::optional<std::string> ledgerRefuses(int amountCell, const LedgerRowValues& values);

enum class LedgerTotals { Months, Bonuses };

// A posting saved as one save: the ledger's file, which the ledger's own
// save writes, with whatever the poster writes into the save before it
// posts (the monthly payslip). Opened over the ledger file of the employee
// and year that the ledger holds (`personKey`, `yearCode`); `what` names it
// to the clerk should it be cut short, `title` heads what it tells.
class LedgerPosting
{
  public:
    LedgerPosting(std::int32_t personKey, const std::string& yearCode, const std::string& what,
                  std::string title);

    // Writes the row's six cells, has the ledger total and save them (once:
    // the month totals, Command17, end with the ledger's save; the bonus
    // totals, Command21, are followed by the save button, Command22), and
    // commits the save. Where the save did not go through (refused,
    // failed, or cut short by an exception, which goes on), the ledger
    // takes back what the posting wrote into it, so that no later save
    // stores what the clerk was told is not saved. True when saved.
    bool post(int amountCell, const LedgerRowValues& values, LedgerTotals totals);
    // Whether the save replaced its files.
    bool committed() const { return save_.committed(); }

  private:
    std::string title_;
    platform::SaveTogether save_;
};

} // namespace payroll
