#pragma once
// The payslip screen.

#include "platform/form.h"

namespace ledger {

class Form10 : public platform::Form {
public:
    Form10();

};

} // namespace ledger
