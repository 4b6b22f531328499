#pragma once

namespace app
{

// Makes the main window known by name.
void registerAppForms();

} // namespace app
