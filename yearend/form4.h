#pragma once
// The insurance premium declaration window.

#include "platform/form.h"

namespace yearend {

class Form4 : public platform::Form {
public:
    Form4();

    platform::TextBox Text85{this, "Text85"};
    platform::CommandButton Command36{this, "Command36"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    platform::CommandButton Command3{this, "Command3"};
    platform::CommandButton Command2{this, "Command2"};
    platform::CommandButton Command5{this, "Command5"};
    platform::TextBox Text91{this, "Text91"};
    platform::CommandButton Command1{this, "Command1"};
    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;
};

} // namespace yearend
