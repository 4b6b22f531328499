#pragma once

namespace printing
{

// Makes the print windows and sheets known by name.
void registerPrintingForms();

} // namespace printing
