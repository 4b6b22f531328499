#pragma once
// The bonus withholding window.

#include "platform/form.h"

namespace payroll
{

class Form9 : public platform::Form
{
  public:
    Form9();

    platform::TextBox Text3{this, "Text3"};
    platform::TextBox Text28{this, "Text28"};
    platform::Label Label3{this, "Label3"};
    platform::TextBox Text8{this, "Text8"};
    platform::TextBox Text2{this, "Text2"};
    platform::TextBox Text7{this, "Text7"};
    platform::CommandButton Command10{this, "Command10"};
    platform::CommandButton Command4{this, "Command4"};
    platform::CommandButton Command3{this, "Command3"};
};

} // namespace payroll
