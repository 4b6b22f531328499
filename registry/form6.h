#pragma once
// The employee registration window.

#include "platform/form.h"

namespace registry {

class Form6 : public platform::Form {
public:
    Form6();

    platform::TextBox Text3{this, "Text3"};
    platform::TextBox Text12{this, "Text12"};
};

} // namespace registry
