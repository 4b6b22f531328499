#pragma once
// Reserved window.

#include "platform/form.h"

namespace yearend
{

class Form14 : public platform::Form
{
  public:
    Form14();
};

} // namespace yearend
