#pragma once
// The bonus withholding window.

#include "platform/form.h"

namespace payroll {

class Form9 : public platform::Form {
public:
    Form9();

    platform::TextBox Text3{this, "Text3"};
};

} // namespace payroll
