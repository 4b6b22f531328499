#pragma once
// The company registration window.

#include "platform/form.h"

namespace registry {

class Form11 : public platform::Form {
public:
    Form11();

    platform::TextBox Text24{this, "Text24"};
};

} // namespace registry
