#pragma once
// The printer choice window: makes one of the installed printers the
// user's default, for this program and every other.

#include "platform/form.h"

namespace registry
{

class Form19 : public platform::Form
{
  public:
    Form19();
    void Form_Load() override;

    platform::Label Label1{this, "Label1"};
    platform::ListBox List1{this, "List1"};
    platform::CommandButton Command1{this, "Command1"};
    platform::CommandButton Command2{this, "Command2"};
    platform::Label Label2{this, "Label2"};

  private:
    void setDefault();
    void backToMain();
};

} // namespace registry
