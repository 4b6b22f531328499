#pragma once
// The batch print window.

#include "platform/form.h"

namespace printing {

class Form17 : public platform::Form {
public:
    Form17();

};

} // namespace printing
