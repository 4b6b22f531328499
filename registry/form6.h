#pragma once
// The employee registration window.

#include "platform/form.h"

namespace registry {

class Form6 : public platform::Form {
public:
    Form6();

    platform::TextBox Text1{this, "Text1"};
    platform::TextBox Text2{this, "Text2"};
    platform::CommandButton Command36{this, "Command36"};
    platform::CommandButton Command6{this, "Command6"};
    platform::CommandButton Command2{this, "Command2"};
    platform::TextBox Text3{this, "Text3"};
    platform::TextBox Text12{this, "Text12"};
};

} // namespace registry
