#include "ledger/form2.h"

#include "ledger/form2_names.h"
#include "ledger/ledgerfile.h"
#include "platform/boxtext.h"
#include "platform/core/files.h"
#include "platform/core/host.h"
#include "platform/core/savetogether.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "records/registration.h"
#include "records/toldonce.h"

#include <cerrno>

namespace ledger
{

using platform::amountText;

namespace
{

const std::string kSaveTitle = "メモリー不足により登録不可";
// The ledger's save as the clerk knows it.
const std::string kSaveAction = "源泉徴収簿の登録";
const std::string kLoadTitle = "データ呼出";
const std::string kOverflow = "オーバーフローしました。合計が扱える金額を超えています。";

// The pay-day cells of the eighteen PayDayStrings: the twelve month days,
// then month and day of each bonus.
int payDayCell(int index)
{
    if (index < kMonths)
        return monthBase(index + 1) - 1;
    const int bonus = (index - kMonths) / 2 + 1;
    return bonusBase(bonus) - 2 + (index - kMonths) % 2;
}

// Every failure of the save has the one title, but a refusal because
// another holds the data tree, which the clerk can wait out: that one is
// titled by what he pressed, as the program's other saves are, the posting
// under way or else the ledger's own save.
std::string saveFailureTitle(const platform::FileResult& r)
{
    if (!records::refusedForLock(r))
        return kSaveTitle;
    return platform::PostingUnderWay::title().value_or(kSaveAction);
}

} // namespace

Form2::Form2() : Form("Form2")
{
    layOut();
    connectHandlers();
    connectRowTools();
    platform::declareHolder(
        *this,
        [this]() -> std::optional<platform::Holding> {
            if (!bound_)
                return std::nullopt;
            return platform::Holding{bound_->company, bound_->employee, bound_->yearCode};
        },
        [this] { release(); });
    platform::declarePostingCheck(
        *this, [this](const platform::PostedCells& cells) { return postingProblem(cells); });
    // A posting whose save failed leaves in the cells and totals what no
    // file holds: the ledger shows its file again. The posting was not
    // saved, so the zeroing stops there.
    platform::declarePostingUndo(*this, [this] {
        ++refusals_;
        takeBackDeclarations();
        if (bound_)
            load(*bound_);
    });
}

void Form2::release()
{
    bound_.reset();
    clearDisplay();
    if (auto* payslip = platform::existingForm("Form10"))
        payslip->hideForm();
}

void Form2::refuseUnbound()
{
    ++refusals_;
    platform::warning("源泉徴収簿が呼び出されていません。"
                      "「データ呼出」で呼び出してから操作してください。",
                      "源泉徴収簿");
}

std::string Form2::cellName(bool months, int row, int column)
{
    static const char* const kColumns[] = {"給与支給額", "社会保険料等", "差引金額",
                                           "扶養親族等の数", "税額"};
    return (months ? std::to_string(row) + "月" : "賞与" + std::to_string(row)) + "の" +
           kColumns[column];
}

void Form2::refuseBadAmount(const std::string& cell)
{
    ++refusals_;
    platform::warning("「" + cell + "」の金額を数字で入力してください。", "源泉徴収簿");
}

std::optional<std::string> Form2::badAmountCell(const CellReader& text, bool months) const
{
    const int rows = months ? kMonths : kBonuses;
    for (int r = 1; r <= rows; ++r) {
        const int b = months ? monthBase(r) : bonusBase(r);
        for (int k = 1; k <= 4; ++k) {
            if (isBadAmount(text(b + k)))
                return cellName(months, r, k);
        }
    }
    return std::nullopt;
}

std::optional<std::string> Form2::postingProblem(const platform::PostedCells& cells)
{
    if (!boundRow())
        return std::string("源泉徴収簿が呼び出されていません。"
                           "「データ呼出」で呼び出してからやり直してください。");
    const CellReader text = readOnce([&](int cell) {
        const std::string name = "Text" + std::to_string(cell);
        for (const auto& [control, value] : cells)
            if (control == name)
                return value.toStdString();
        return cellText(cell);
    });
    for (bool months : {true, false})
        if (auto bad = badAmountCell(text, months))
            return "源泉徴収簿の「" + *bad + "」が数字ではありません。";
    auto months = withMonthTotals(*boundRow(), monthCells(text));
    auto bonuses = months ? withBonusTotals(*months, bonusCells(text)) : std::nullopt;
    if (!bonuses || !withGrandTotal(*bonuses))
        return kOverflow;
    return std::nullopt;
}

void Form2::Form_Load()
{
    button(36).press();
}

platform::TextBox& Form2::box(int number) const
{
    return boxes_.at(number);
}
platform::CommandButton& Form2::button(int number) const
{
    return buttons_.at(number);
}

std::string Form2::cellText(int cell) const
{
    return box(cell).text().toStdString();
}

void Form2::connectHandlers()
{
    button(36).onClick = [this] { yearCode = box(kYearBox).text(); };
    button(37).onClick = [] {
        platform::host().beep();
        platform::host().endProgram(0);
    };
    // Once the grid is blank it no longer shows the file: a posting would
    // total blank cells with the stored pay and save zeros over the other
    // months' deductions. Only a reload binds the ledger again.
    button(3).onClick = [this] {
        bound_.reset();
        clearDisplay();
    };
    button(2).onClick = [this] { load(); };
    button(22).onClick = [this] { save(); };
    button(17).onClick = [this] { monthTotals(); };
    button(21).onClick = [this] { bonusTotals(); };
}

LedgerRow* Form2::boundRow()
{
    return bound_ ? table_.row(bound_->employee) : nullptr;
}

void Form2::clearDisplay()
{
    hideCalculations();
    blankCells();
}

void Form2::hideCalculations()
{
    // A calculation still open for the ledger shown must not post into
    // whatever the ledger shows next.
    for (const char* calc : {"Form8", "Form9"})
        if (auto* f = platform::existingForm(calc))
            f->hideForm();
}

void Form2::blankCells()
{
    auto blank = [this](int cell) { box(cell).setText(QString()); };
    for (int m = 1; m <= kMonths; ++m) {
        const int b = monthBase(m);
        for (int k : {-1, 0, 1, 2, 3, 4, 6})
            blank(b + k);
    }
    for (int n = 1; n <= kBonuses; ++n) {
        const int b = bonusBase(n);
        for (int k : {-2, -1, 0, 1, 2, 3, 4, 6})
            blank(b + k);
    }
    for (int base : {kMonthTotalBase, kBonusTotalBase, kGrandTotalBase})
        for (int k : {0, 1, 2, 4, 6})
            blank(base + k);
}

void Form2::showAmount(int cell, Amount value)
{
    box(cell).setText(amountText(value));
}

void Form2::showMonthRow(const LedgerRow& row, int month)
{
    showDataRow(row, month, monthBase(month));
}

void Form2::showDataRow(const LedgerRow& row, int tableRow, int base, CountShown count)
{
    showAmount(base, row.at(tableRow, GrossPay));
    showAmount(base + 1, row.at(tableRow, SocialInsuranceWithheld));
    showAmount(base + 2, row.at(tableRow, PayAfterSocialInsurance));
    if (count == CountShown::AsNumber)
        box(base + 3).setText(QString::number(row.at(tableRow, DependantCount)));
    else
        showAmount(base + 3, row.at(tableRow, DependantCount));
    showAmount(base + 4, row.at(tableRow, WithholdingTax));
    showAmount(base + 6, row.at(tableRow, WithholdingTax));
}

void Form2::showTotalRow(const LedgerRow& row, int tableRow)
{
    const int base = tableRow == kMonthTotalRow   ? kMonthTotalBase
                     : tableRow == kBonusTotalRow ? kBonusTotalBase
                                                  : kGrandTotalBase;
    showAmount(base, row.at(tableRow, GrossPay));
    showAmount(base + 1, row.at(tableRow, SocialInsuranceWithheld));
    showAmount(base + 2, row.at(tableRow, PayAfterSocialInsurance));
    showAmount(base + 4, row.at(tableRow, WithholdingTax));
    showAmount(base + 6, row.at(tableRow, WithholdingTax));
}

void Form2::showLedger(const LedgerRow& row, const PayDayStrings& days)
{
    // Every cell that blankCells() empties is written here, each once.
    for (int i = 0; i < kPayDayCount; ++i)
        box(payDayCell(i)).setText(QString::fromStdString(days[i]));
    // The load shows a count of none as "0", unlike the amounts.
    for (int m = 1; m <= kMonths; ++m)
        showDataRow(row, m, monthBase(m), CountShown::AsNumber);
    for (int n = 1; n <= kBonuses; ++n)
        showDataRow(row, bonusRow(n), bonusBase(n), CountShown::AsNumber);
    for (int r : {kMonthTotalRow, kBonusTotalRow, kGrandTotalRow})
        showTotalRow(row, r);
}

std::array<RowCells, kMonths> Form2::monthCells() const
{
    return monthCells([this](int cell) { return cellText(cell); });
}

Form2::CellReader Form2::readOnce(CellReader read)
{
    // The checks and the totals ask for the same cells; a box's text costs
    // far more than a copy of it.
    auto texts = std::make_shared<std::vector<std::optional<std::string>>>();
    return [texts, read = std::move(read)](int cell) {
        auto& seen = *texts;
        const auto at = static_cast<std::size_t>(cell);
        if (at >= seen.size())
            seen.resize(at + 1);
        if (!seen[at])
            seen[at] = read(cell);
        return *seen[at];
    };
}

std::array<RowCells, kMonths> Form2::monthCells(const CellReader& text) const
{
    std::array<RowCells, kMonths> cells;
    for (int m = 1; m <= kMonths; ++m) {
        const int b = monthBase(m);
        cells[m - 1] = {text(b + 1), text(b + 2), text(b + 3), text(b + 4)};
    }
    return cells;
}

std::array<RowCells, kBonuses> Form2::bonusCells(const CellReader& text) const
{
    std::array<RowCells, kBonuses> cells;
    for (int n = 1; n <= kBonuses; ++n) {
        const int b = bonusBase(n);
        cells[n - 1] = {text(b + 1), text(b + 2), text(b + 3), text(b + 4)};
    }
    return cells;
}

PayDayStrings Form2::payDaysFromCells() const
{
    PayDayStrings days;
    for (int i = 0; i < kPayDayCount; ++i)
        days[i] = cellText(payDayCell(i));
    return days;
}

bool Form2::holdsBoundLedger(const char* formName, const char* yearBox) const
{
    if (!bound_)
        return false;
    platform::Form* f = platform::existingForm(formName);
    if (!f)
        return false;
    auto textOf = [f](const char* name) -> std::optional<std::string> {
        auto* t = dynamic_cast<platform::TextBox*>(f->control(name));
        return t ? std::optional(t->text().toStdString()) : std::nullopt;
    };
    auto company = textOf("Text161"), employee = textOf("Text162"), year = textOf(yearBox);
    return company && employee && year && records::parseCompanyCode(*company) == bound_->company &&
           records::parseEmployeeNumber(*employee) == bound_->employee && *year == bound_->yearCode;
}

bool Form2::holdsByItsOwnLoad(const char* formName) const
{
    platform::Form* f = bound_ ? platform::existingForm(formName) : nullptr;
    const auto held = f ? platform::heldBy(formName) : std::nullopt;
    if (!held || held->company != bound_->company || held->employee != bound_->employee ||
        held->yearCode != bound_->yearCode)
        return false;
    // Its key boxes must still name it too, or it would refuse to store.
    auto numberIn = [f](const char* name) -> std::optional<int> {
        auto* t = dynamic_cast<platform::TextBox*>(f->control(name));
        return t ? records::parseEmployeeNumber(t->text().toStdString()) : std::nullopt;
    };
    auto* companyBox = dynamic_cast<platform::TextBox*>(f->control("Text161"));
    return companyBox &&
           records::parseCompanyCode(companyBox->text().toStdString()) == bound_->company &&
           numberIn("Text162") == bound_->employee;
}

void Form2::postToYearEnd(const char* boxPath, Amount value)
{
    platform::setText(boxPath, amountText(value));
}

void Form2::load(std::optional<Binding> again)
{
    // Whatever happens below, the ledger shown before is gone: its grid is
    // blanked (or every cell written anew) and nothing is saved under the
    // new selection from it.
    bound_.reset();
    hideCalculations();
    // The payslip names no one: left beside another employee's ledger it
    // would read as that employee's.
    if (auto* payslip = platform::existingForm("Form10"))
        payslip->hideForm();

    auto company = again ? again->company : records::parseCompanyCode(cellText(kCompanyBox));
    auto employee = again ? again->employee : records::parseEmployeeNumber(cellText(kEmployeeBox));
    auto key = company && employee ? records::personKey(*company, *employee) : std::nullopt;
    LedgerRow* row = key ? table_.row(*employee) : nullptr;
    if (!row) {
        blankCells();
        ++refusals_;
        platform::host().beep();
        return;
    }
    const std::string year = again ? again->yearCode : yearCode.toStdString();
    const auto path = records::yearFilePath(year, *key, records::YearFile::Ledger);
    const records::Load<LedgerRecord> loaded = readLedgerFile(path);
    *row = loaded.record.row;
    payDays_ = loaded.record.payDays;
    if (!loaded.ok())
        blankCells();
    // Told once per file and content in a run, whichever window met it
    // first (the print window lists it among the files that did not read).
    if (loaded.unreadable()) {
        records::warnWhatItIsOnce(
            path, records::damagedYearFile(year, *key, records::YearFile::Ledger, loaded.failure),
            kLoadTitle);
        return;
    }
    bound_ = Binding{*company, *employee, year, *key};
    if (loaded.missing())
        return; // a new ledger: the grid stays blank
    showLedger(*row, payDays_);
    if (holdsBoundLedger("Form3", "Text16")) {
        postToYearEnd("Form3.Text2", row->at(kMonthTotalRow, GrossPay));
        postToYearEnd("Form3.Text22", row->at(kMonthTotalRow, WithholdingTax));
        postToYearEnd("Form3.Text23", row->at(kBonusTotalRow, GrossPay));
        postToYearEnd("Form3.Text24", row->at(kBonusTotalRow, WithholdingTax));
        postToYearEnd("Form3.Text25", row->at(kGrandTotalRow, GrossPay));
        postToYearEnd("Form3.Text26", row->at(kGrandTotalRow, WithholdingTax));
        postToYearEnd("Form3.Text29", row->at(kGrandTotalRow, SocialInsuranceWithheld));
    }
}

void Form2::save()
{
    // Only this save's presses are taken back should it not go through.
    declarationsPressed_ = {};
    LedgerRow* row = boundRow();
    if (!row) {
        ++refusals_;
        platform::warning("源泉徴収簿が呼び出されていないため、登録できません。", kSaveTitle);
        return;
    }
    // Everything is checked before anything changes, so a refused save
    // leaves the screen, the year-end windows and the file as they were.
    auto totalled = withGrandTotal(*row);
    if (!totalled) {
        ++refusals_;
        platform::warning(kOverflow, kSaveTitle);
        return;
    }
    const auto folder = records::yearFolder(bound_->yearCode);
    if (!platform::folderExists(folder)) {
        ++refusals_;
        platform::warning(platform::errorDescription(ENOENT) + "\n" + folder.filename().string(),
                          kSaveTitle);
        return;
    }
    const LedgerRecord record{*totalled, payDaysFromCells()};
    const auto path =
        records::yearFilePath(bound_->yearCode, bound_->personKey, records::YearFile::Ledger);
    // The ledger and the declarations this press rewrites are one save; a
    // posting's payslip joins it, and the posting commits them all.
    platform::SaveTogether together(records::dataTree(),
                                    records::employeeSave(bound_->personKey, kSaveAction));
    const records::TitleOfFailure titleOf = saveFailureTitle;
    if (!records::saveRecord(path, ledgerRecord(record), titleOf)) {
        ++refusals_;
        return;
    }
    bool committed = false;
    try {
        pressDeclarations(record.row, together);
        committed = records::commitSave(together, titleOf);
    } catch (...) {
        // Cut short, the save stored nothing of its own: the windows it
        // pressed show what they showed.
        if (!together.committed())
            takeBackDeclarations();
        throw;
    }
    if (!committed) {
        ++refusals_;
        takeBackDeclarations();
        return;
    }
    ++saves_;

    *row = record.row;
    payDays_ = record.payDays;
    showTotalRow(*row, kGrandTotalRow);

    if (holdsBoundLedger("Form3", "Text16")) {
        postToYearEnd("Form3.Text25", row->at(kGrandTotalRow, GrossPay));
        postToYearEnd("Form3.Text26", row->at(kGrandTotalRow, WithholdingTax));
        postToYearEnd("Form3.Text29", row->at(kGrandTotalRow, SocialInsuranceWithheld));
    }
}

void Form2::pressDeclarations(const LedgerRow& row, const platform::SaveTogether& save)
{
    const bool dependantsWindow = holdsByItsOwnLoad("Form5");
    // December's head count means nothing before December is posted; a
    // zero then would wipe the count the dependants window holds.
    bool decemberPosted = false;
    for (int col = GrossPay; col <= DependantCount; ++col)
        decemberPosted = decemberPosted || row.at(kMonths, col) != 0;
    auto post = [this](const char* boxPath, const QString& text) {
        declarationsPressed_.posted.emplace_back(boxPath, platform::text(boxPath));
        platform::setText(boxPath, text);
    };
    if (dependantsWindow && decemberPosted)
        post("Form5.Text48", QString::number(row.at(kMonths, DependantCount)));
    if (holdsByItsOwnLoad("Form4")) {
        post("Form4.Text91", amountText(row.at(kGrandTotalRow, SocialInsuranceWithheld)));
        declarationsPressed_.windows.push_back("Form4");
        platform::press("Form4.Command1");
    }
    // A declaration whose write failed was told by its window: the save
    // stores nothing, and the next press would only say so again.
    if (dependantsWindow && !save.failed()) {
        declarationsPressed_.windows.push_back("Form5");
        platform::press("Form5.Command3");
    }
}

void Form2::takeBackDeclarations()
{
    // Each window shows again what it showed before the press, the last
    // one first.
    PressedDeclarations pressed = std::exchange(declarationsPressed_, {});
    for (auto w = pressed.windows.rbegin(); w != pressed.windows.rend(); ++w)
        platform::undoPosting(*w);
    for (auto p = pressed.posted.rbegin(); p != pressed.posted.rend(); ++p)
        platform::setText(p->first, p->second);
}

void Form2::monthTotals()
{
    // A posting that the totals refuse takes back no earlier save's presses.
    declarationsPressed_ = {};
    LedgerRow* row = boundRow();
    if (!row) {
        refuseUnbound();
        return;
    }
    const CellReader text = readOnce([this](int c) { return cellText(c); });
    // A cell that holds no amount would be totalled, and saved, as 0.
    if (auto bad = badAmountCell(text, true)) {
        refuseBadAmount(*bad);
        return;
    }
    auto totalled = withMonthTotals(*row, monthCells(text));
    if (!totalled) {
        ++refusals_;
        platform::warning(kOverflow, "源泉徴収簿");
        return;
    }
    *row = *totalled;
    showTotalRow(*row, kMonthTotalRow);
    if (holdsBoundLedger("Form3", "Text16")) {
        postToYearEnd("Form3.Text2", row->at(kMonthTotalRow, GrossPay));
        postToYearEnd("Form3.Text22", row->at(kMonthTotalRow, WithholdingTax));
    }
    button(22).press();
}

void Form2::bonusTotals()
{
    LedgerRow* row = boundRow();
    if (!row) {
        refuseUnbound();
        return;
    }
    const CellReader text = readOnce([this](int c) { return cellText(c); });
    if (auto bad = badAmountCell(text, false)) {
        refuseBadAmount(*bad);
        return;
    }
    auto totalled = withBonusTotals(*row, bonusCells(text));
    if (!totalled) {
        ++refusals_;
        platform::warning(kOverflow, "源泉徴収簿");
        return;
    }
    *row = *totalled;
    showTotalRow(*row, kBonusTotalRow);
    if (holdsBoundLedger("Form3", "Text16")) {
        postToYearEnd("Form3.Text23", row->at(kBonusTotalRow, GrossPay));
        postToYearEnd("Form3.Text24", row->at(kBonusTotalRow, WithholdingTax));
    }
}

} // namespace ledger
