#pragma once
// The year-end window: the year's totals, the declarations and the annual tax with its refund or shortfall.

#include "platform/form.h"

namespace yearend {

class Form3 : public platform::Form {
public:
    Form3();

    platform::TextBox Text16{this, "Text16"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    platform::TextBox Text40{this, "Text40"};
    platform::TextBox Text2{this, "Text2"};
    platform::TextBox Text22{this, "Text22"};
    platform::TextBox Text23{this, "Text23"};
    platform::TextBox Text24{this, "Text24"};
    platform::TextBox Text25{this, "Text25"};
    platform::TextBox Text26{this, "Text26"};
    platform::TextBox Text29{this, "Text29"};
    platform::CommandButton Command6{this, "Command6"};
    platform::CommandButton Command10{this, "Command10"};
    platform::CommandButton Command1{this, "Command1"};
    platform::CommandButton Command7{this, "Command7"};
};

} // namespace yearend
