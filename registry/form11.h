#pragma once
// The company registration window.

#include "platform/form.h"

namespace registry {

class Form11 : public platform::Form {
public:
    Form11();

    platform::TextBox Text23{this, "Text23"};
    platform::CommandButton Command36{this, "Command36"};
    platform::CommandButton Command9{this, "Command9"};
    platform::TextBox Text24{this, "Text24"};
};

} // namespace registry
