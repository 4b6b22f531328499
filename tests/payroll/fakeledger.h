#pragma once
// A stand-in for the ledger window: its key boxes, the cells of its month
// and bonus rows, and hidden total and save buttons that record their
// presses together with the cells as they stood at each press, and write a
// stand-in ledger file where the month totals and the save write theirs.

#include "platform/form.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace payroll_test
{

class FakeLedger : public platform::Form
{
  public:
    FakeLedger();

    platform::TextBox Text10{this, "Text10"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    platform::CommandButton Command17{this, "Command17"};
    platform::CommandButton Command21{this, "Command21"};
    platform::CommandButton Command22{this, "Command22"};

    struct Press {
        std::string button;
        std::map<std::string, std::string> cells; // every non-empty cell at the press
    };
    std::vector<Press> presses;
    // What the ledger's check answers a posting; nothing takes it.
    std::optional<std::string> refusal;

    std::string cell(int number) const;
    void setCell(int number, const std::string& text);
    std::vector<std::string> pressedButtons() const;
    // The six cells a posting writes, from the amount cell on.
    std::vector<std::string> row(int amountCell) const;

  private:
    std::vector<std::unique_ptr<platform::TextBox>> cells_; // Text11 to Text160
    void record(const std::string& button);
};

// Registers the stand-in as "Form2", in place of the real ledger.
void registerFakeLedger();
FakeLedger& fakeLedger();

} // namespace payroll_test
