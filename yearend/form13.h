#pragma once
// The company summary table.

#include "platform/form.h"

namespace yearend {

class Form13 : public platform::Form {
public:
    Form13();

    platform::TextBox Text10{this, "Text10"};
    platform::CommandButton Command36{this, "Command36"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text4{this, "Text4"};
    platform::TextBox Text162{this, "Text162"};
    platform::CommandButton Command5{this, "Command5"};
    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;
};

} // namespace yearend
