#pragma once
// The spouse special deduction and housing loan credit window.

#include "platform/form.h"

namespace yearend {

class Form16 : public platform::Form {
public:
    Form16();

    platform::TextBox Text85{this, "Text85"};
    platform::CommandButton Command36{this, "Command36"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    platform::CommandButton Command10{this, "Command10"};
    platform::CommandButton Command5{this, "Command5"};
    platform::CommandButton Command3{this, "Command3"};
    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;
};

} // namespace yearend
