#pragma once
// The payslip screen: one month's pay, premiums, tax and net pay as the
// monthly calculation stored them.

#include "platform/form.h"

#include <array>
#include <memory>

namespace ledger
{

class Form10 : public platform::Form
{
  public:
    Form10();

    // Captions Text8–Text14 beside the amounts Text1–Text7.
    std::array<std::unique_ptr<platform::TextBox>, 7> captions, amounts;
    platform::TextBox Text15{this, "Text15"};
    platform::Label Label1{this, "Label1"};
    platform::CommandButton Command1{this, "Command1"};
};

} // namespace ledger
