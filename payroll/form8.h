#pragma once
// The monthly pay calculation window.

#include "platform/form.h"

namespace payroll {

class Form8 : public platform::Form {
public:
    Form8();

    platform::TextBox Text11{this, "Text11"};
    platform::TextBox Text3{this, "Text3"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
};

} // namespace payroll
