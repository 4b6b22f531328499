#pragma once
// The printer choice window.

#include "platform/form.h"

namespace registry {

class Form19 : public platform::Form {
public:
    Form19();

};

} // namespace registry
