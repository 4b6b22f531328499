#pragma once
// The data maintenance window.

#include "platform/form.h"

namespace registry {

class Form12 : public platform::Form {
public:
    Form12();

    platform::Label Label3{this, "Label3"};
    platform::TextBox Text1{this, "Text1"};
    platform::TextBox Text2{this, "Text2"};
    platform::TextBox Text3{this, "Text3"};
    platform::TextBox Text4{this, "Text4"};
    platform::TextBox Text7{this, "Text7"};
    platform::TextBox Text6{this, "Text6"};
    platform::CommandButton Command36{this, "Command36"};
    platform::TextBox Text10{this, "Text10"};
};

} // namespace registry
