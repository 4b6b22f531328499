#pragma once
// The dependant-age reference notice.

#include "platform/form.h"

namespace yearend {

class Form18 : public platform::Form {
public:
    Form18();

};

} // namespace yearend
