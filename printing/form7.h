#pragma once
// The one-employee print window.

#include "platform/form.h"

namespace printing {

class Form7 : public platform::Form {
public:
    Form7();

    platform::TextBox Text9{this, "Text9"};
    platform::TextBox Text10{this, "Text10"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    platform::CommandButton Command7{this, "Command7"};
    platform::CommandButton Command36{this, "Command36"};
    platform::CommandButton Command5{this, "Command5"};
    platform::CommandButton Command3{this, "Command3"};
    platform::CommandButton Command8{this, "Command8"};
    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;
    QString changeYear;
};

} // namespace printing
