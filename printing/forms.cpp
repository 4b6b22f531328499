#include "printing/forms.h"

#include "printing/form7.h"
#include "printing/form17.h"
#include "platform/form.h"

namespace printing {

void registerPrintingForms()
{
    platform::registerForm("Form7", [] { return std::make_unique<Form7>(); });
    platform::registerForm("Form17", [] { return std::make_unique<Form17>(); });
}

} // namespace printing
