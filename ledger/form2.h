#pragma once
// The withholding ledger of one employee and year.

#include "platform/form.h"

namespace ledger {

class Form2 : public platform::Form {
public:
    Form2();

    platform::TextBox Text10{this, "Text10"};
    platform::CommandButton Command36{this, "Command36"};
    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;
};

} // namespace ledger
