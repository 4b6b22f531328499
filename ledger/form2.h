#pragma once
// The withholding ledger of one employee and year.

#include "ledger/ledgertable.h"
#include "platform/form.h"
#include "platform/holding.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform
{
class SaveTogether;
}

namespace ledger
{

class Form2 : public platform::Form
{
  public:
    Form2();
    void Form_Load() override;

    // The grid's boxes and the window's buttons, by their number.
    platform::TextBox& box(int number) const;
    platform::CommandButton& button(int number) const;

    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;

  private:
    // The ledger shown: the company, employee and year of the last load
    // that succeeded. Nothing is saved or posted for any other.
    struct Binding {
        int company = 0;
        int employee = 0;
        std::string yearCode;
        std::int32_t personKey = 0;
    };

    void layOut();
    void connectHandlers();
    void connectRowTools();

    // "データ呼出", "登録実行", the two total buttons and "データ表示クリア".
    // By the key boxes; or again the ledger of this binding.
    void load(std::optional<Binding> again = std::nullopt);
    void save();
    void monthTotals();
    void bonusTotals();
    void clearDisplay();
    void hideCalculations();
    void blankCells();

    // The calculation hand-offs, copy forward, row clear, zeroing, presets
    // and payslip.
    void monthHandOff(int month);
    void bonusHandOff(int bonus);
    void copyForward(int month);
    void clearRow(int month);
    void zeroLedger();
    void nextPayDayPreset();
    void showPayslip(int month);

    // True when the key boxes still name the bound ledger; otherwise says
    // why (a cleared display must be called up again) or beeps.
    bool keyBoxesNameBoundLedger();
    void refuseUnbound();
    // Lets go of the ledger shown: Form12 deletes or renumbers its employee.
    void release();

    // What the totals read from the cells, through a reader of cell texts
    // (the cells as they are, or as a posting would leave them).
    using CellReader = std::function<std::string(int)>;
    // The same reader, each cell read at most once.
    static CellReader readOnce(CellReader read);
    std::array<RowCells, kMonths> monthCells(const CellReader& text) const;
    std::array<RowCells, kBonuses> bonusCells(const CellReader& text) const;
    // The name a warning gives a month's (or bonus's) cell: column 0 is the
    // pay, 1 to 4 the cells after it.
    static std::string cellName(bool months, int row, int column);
    // Refuses a cell that holds no amount, naming it.
    void refuseBadAmount(const std::string& cell);
    // The first cell that the month (or bonus) totals read and that holds
    // no amount, by the name the warning gives it.
    std::optional<std::string> badAmountCell(const CellReader& text, bool months) const;
    // Why a posting of these cells, with the totals and the save after it,
    // would be refused; nothing when it would go through.
    std::optional<std::string> postingProblem(const platform::PostedCells& cells);
    // The row of the bound ledger; nullptr when nothing is bound.
    LedgerRow* boundRow();
    bool holdsBoundLedger(const char* formName, const char* yearBox) const;
    // The window holds the ledger's employee and year by its own load, not
    // merely by what its key and year boxes say.
    bool holdsByItsOwnLoad(const char* formName) const;
    void postToYearEnd(const char* boxPath, Amount value);
    // The save's part in the insurance and dependants windows that hold
    // this ledger: the social insurance and December's head count posted,
    // their stores pressed, each write joining `save`. Taken back, each
    // window shows again what it showed before, when the save did not go
    // through.
    void pressDeclarations(const LedgerRow& row, const platform::SaveTogether& save);
    void takeBackDeclarations();

    void showAmount(int cell, Amount value);
    void showLedger(const LedgerRow& row, const PayDayStrings& days);
    void showMonthRow(const LedgerRow& row, int month);
    enum class CountShown { AsAmount, AsNumber };
    void showDataRow(const LedgerRow& row, int tableRow, int base,
                     CountShown count = CountShown::AsAmount);
    void showTotalRow(const LedgerRow& row, int tableRow);
    std::string cellText(int cell) const;
    std::array<RowCells, kMonths> monthCells() const;
    PayDayStrings payDaysFromCells() const;

    platform::NumberedControls<platform::TextBox> boxes_;
    platform::NumberedControls<platform::CommandButton> buttons_;
    LedgerTable table_;
    PayDayStrings payDays_;
    std::optional<Binding> bound_;
    // What the last save posted into the declaration windows (each box and
    // the text it held) and whose stores it pressed.
    struct PressedDeclarations {
        std::vector<std::pair<std::string, QString>> posted;
        std::vector<std::string> windows;
    };
    PressedDeclarations declarationsPressed_;
    // Saves and totals that were refused, so that the zeroing can stop at
    // the first of its steps that did not go through.
    int refusals_ = 0;
    int saves_ = 0;
};

} // namespace ledger
