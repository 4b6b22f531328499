#include "app/startup.h"

#include "platform/form.h"

namespace app {

void registerAllForms()
{
}

void startProgram()
{
    if (platform::isRegisteredForm("Form1"))
        platform::showForm("Form1");
}

} // namespace app
