#pragma once
// The bonus withholding window: one bonus of one employee, handed over by
// the ledger, computed from the bonus rate table or typed by hand, and
// posted back into the ledger's bonus row.

#include "payroll/ledgerrow.h"
#include "payroll/rules/bonus.h"
#include "platform/form.h"
#include "platform/holding.h"

#include <cstdint>
#include <optional>

namespace payroll
{

class Form9 : public platform::Form
{
  public:
    Form9();

    platform::Label Label1{this, "Label1"};
    platform::Label Label3{this, "Label3"};
    platform::Label Label4{this, "Label4"};
    platform::TextBox Text1{this, "Text1"};
    platform::CommandButton Command2{this, "Command2"};
    platform::TextBox Text3{this, "Text3"};
    platform::TextBox Text28{this, "Text28"};

    platform::CheckBox chkKenkou{this, "chkKenkou"};
    platform::CheckBox chkKoho{this, "chkKoho"};
    platform::Frame Frame1{this, "Frame1"};
    platform::OptionButton optFu0{this, "optFu0", &Frame1};
    platform::OptionButton optFu1{this, "optFu1", &Frame1};
    platform::OptionButton optFu2{this, "optFu2", &Frame1};
    platform::OptionButton optFu3{this, "optFu3", &Frame1};
    platform::OptionButton optFu4{this, "optFu4", &Frame1};
    platform::OptionButton Option1{this, "Option1", &Frame1};
    platform::OptionButton Option2{this, "Option2", &Frame1};
    platform::OptionButton optFu5{this, "optFu5", &Frame1};
    platform::CommandButton Command1{this, "Command1"};

    platform::Frame Frame3{this, "Frame3"};
    platform::CommandButton Command8{this, "Command8", &Frame3};
    platform::TextBox Text8{this, "Text8", &Frame3};
    platform::CommandButton Command9{this, "Command9", &Frame3};
    platform::TextBox Text2{this, "Text2", &Frame3};
    platform::CommandButton Command6{this, "Command6", &Frame3};
    platform::CommandButton Command7{this, "Command7", &Frame3};
    platform::TextBox Text7{this, "Text7", &Frame3};
    platform::CommandButton Command10{this, "Command10", &Frame3};
    platform::CommandButton Command4{this, "Command4", &Frame3};

    platform::Label Label2{this, "Label2"};
    platform::CommandButton Command3{this, "Command3"};

    // Set only by the dependants options; 7 stands for seven or more.
    int dependants = 0;
    // The last automatic calculation.
    std::optional<BonusResult> lastCalculation;

  private:
    void layOut();
    void Command1_Click();
    void Command4_Click();
    // The hand-off still stands and the ledger takes the row: the key of
    // the employee whose ledger it goes into.
    std::optional<std::int32_t> postable(int row, const LedgerRowValues& values);
    // Hides the window and posts the row into that employee's ledger; true
    // when the ledger saved it.
    bool post(std::int32_t personKey, int row, const LedgerRowValues& values);
    // The ledger's employee and year when it handed the bonus over.
    std::optional<platform::Holding> handedOff_;
};

} // namespace payroll
