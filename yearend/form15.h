#pragma once
// Reserved window.

#include "platform/form.h"

namespace yearend
{

class Form15 : public platform::Form
{
  public:
    Form15();
};

} // namespace yearend
