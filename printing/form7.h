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
    // Values of the on-screen statement that the year-end windows set: the
    // housing loan credit, the spouse's total income, the individual
    // pension premiums and the long-term non-life premiums.
    platform::Label Label24{this, "Label24"};
    platform::Label Label25{this, "Label25"};
    platform::Label Label26{this, "Label26"};
    platform::Label Label27{this, "Label27"};
    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;
    QString changeYear;
};

} // namespace printing
