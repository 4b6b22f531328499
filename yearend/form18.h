#pragma once
// The dependant-age notice: the birth-date limits of the elderly and the
// specific dependants, for the operator filling in the declaration.

#include "platform/form.h"

namespace yearend
{

class Form18 : public platform::Form
{
  public:
    Form18();
    void Form_Load() override;

    platform::Label Label1{this, "Label1"};
    platform::Label Label2{this, "Label2"};
    platform::Label Label3{this, "Label3"};
    platform::Label Label4{this, "Label4"};
    platform::Label Label5{this, "Label5"};
    platform::CommandButton Command1{this, "Command1"};
};

} // namespace yearend
