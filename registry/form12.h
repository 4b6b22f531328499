#pragma once
// The data maintenance window.

#include "platform/form.h"

namespace registry {

class Form12 : public platform::Form {
public:
    Form12();

    platform::TextBox Text10{this, "Text10"};
};

} // namespace registry
