/*
 * Registers the main window under "Form1", making a fresh Form1 per call.
 */
#include "app/forms.h"

#include "app/form1.h"

namespace app
{

void registerAppForms()
{
    platform::registerForm("Form1", [] { return std::make_unique<Form1>(); });
}

} // namespace app
