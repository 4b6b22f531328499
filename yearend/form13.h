#pragma once
// The company summary table: a company's pay and withholding tax by month
// and bonus, the half-year subtotals and the net of its year-end differences.

#include "platform/form.h"
#include "yearend/rules/summary.h"

namespace yearend
{

class Form13 : public platform::Form
{
  public:
    Form13();

    // The grid and the blocks beside it, by their number.
    platform::TextBox& box(int number) const { return boxes_.at(number); }

    platform::TextBox Text10{this, "Text10"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    platform::TextBox Text4{this, "Text4"};
    platform::CommandButton Command36{this, "Command36"};
    platform::CommandButton Command5{this, "Command5"};
    platform::CommandButton Command29{this, "Command29"};
    platform::CommandButton Command35{this, "Command35"};
    platform::CommandButton Command37{this, "Command37"};
    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;

  private:
    void layOut();
    void summarise();
    void showHalfYear(bool firstHalf);

    platform::NumberedControls<platform::TextBox> boxes_;
    CompanySummary summary_;
};

} // namespace yearend
