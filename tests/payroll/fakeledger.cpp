#include "tests/payroll/fakeledger.h"

#include "platform/core/files.h"
#include "platform/holding.h"
#include "records/keys.h"
#include "records/paths.h"

namespace payroll_test
{

FakeLedger::FakeLedger() : Form("Form2")
{
    for (int number = 11; number <= 160; ++number)
        cells_.push_back(
            std::make_unique<platform::TextBox>(this, "Text" + std::to_string(number)));
    Command17.onClick = [this] { record("Command17"); };
    Command21.onClick = [this] { record("Command21"); };
    Command22.onClick = [this] { record("Command22"); };
    // Holds the employee its key boxes name, as the real ledger holds the
    // one it loaded; with empty boxes it holds "someone" all the same.
    platform::declareHolder(*this,
                            [this] {
                                return platform::Holding{Text161.text().toInt(),
                                                         Text162.text().toInt(),
                                                         Text10.text().toStdString()};
                            },
                            {});
    platform::declarePostingCheck(*this, [this](const platform::PostedCells&) { return refusal; });
}

std::string FakeLedger::cell(int number) const
{
    return cells_.at(static_cast<std::size_t>(number - 11))->text().toStdString();
}

void FakeLedger::setCell(int number, const std::string& text)
{
    cells_.at(static_cast<std::size_t>(number - 11))->setText(QString::fromStdString(text));
}

std::vector<std::string> FakeLedger::pressedButtons() const
{
    std::vector<std::string> out;
    for (const Press& p : presses)
        out.push_back(p.button);
    return out;
}

std::vector<std::string> FakeLedger::row(int amountCell) const
{
    return {cell(amountCell),     cell(amountCell + 1), cell(amountCell + 2),
            cell(amountCell + 3), cell(amountCell + 4), cell(amountCell + 6)};
}

void FakeLedger::record(const std::string& button)
{
    Press press{button, {}};
    for (const auto& box : cells_) {
        if (!box->text().isEmpty())
            press.cells[box->name()] = box->text().toStdString();
    }
    presses.push_back(std::move(press));
    // The month totals save, as the real ledger's do, and so does the save:
    // a posting's payslip is replaced together with this file.
    const auto key = records::personKey(Text161.text().toInt(), Text162.text().toInt());
    if (key && (button == "Command17" || button == "Command22"))
        platform::writeWhole(
            records::yearFilePath(Text10.text().toStdString(), *key, records::YearFile::Ledger),
            "ledger");
}

void registerFakeLedger()
{
    platform::registerForm("Form2", [] { return std::make_unique<FakeLedger>(); });
}

FakeLedger& fakeLedger()
{
    return platform::formAs<FakeLedger>("Form2");
}

} // namespace payroll_test
