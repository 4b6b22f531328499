/*
 * Binds the names "Form8" and "Form9" to factories that each build a new window of that class.
 */
#include "payroll/forms.h"

#include "payroll/form8.h"
#include "payroll/form9.h"
#include "platform/form.h"

namespace payroll
{

void registerPayrollForms()
{
    platform::registerForm("Form8", [] { return std::make_unique<Form8>(); });
    platform::registerForm("Form9", [] { return std::make_unique<Form9>(); });
}

} // namespace payroll
