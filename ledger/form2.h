#pragma once
// The withholding ledger of one employee and year.

#include "platform/form.h"

namespace ledger {

class Form2 : public platform::Form {
public:
    Form2();

    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    platform::CommandButton Command3{this, "Command3"};
    platform::CommandButton Command2{this, "Command2"};
    platform::TextBox Text10{this, "Text10"};
    platform::CommandButton Command36{this, "Command36"};
    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;
};

} // namespace ledger
