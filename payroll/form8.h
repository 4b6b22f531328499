#pragma once
// The monthly pay calculation window.

#include "platform/form.h"

namespace payroll
{

class Form8 : public platform::Form
{
  public:
    Form8();

    platform::TextBox Text11{this, "Text11"};
    platform::TextBox Text3{this, "Text3"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    platform::Label Label3{this, "Label3"};
    platform::TextBox Text1{this, "Text1"};
    platform::TextBox Text2{this, "Text2"};
    platform::TextBox Text7{this, "Text7"};
    platform::CommandButton Command7{this, "Command7"};
    platform::CommandButton Command2{this, "Command2"};
    platform::CommandButton Command4{this, "Command4"};
};

} // namespace payroll
