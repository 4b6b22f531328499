#pragma once

namespace payroll
{

// Makes the monthly pay and bonus calculation windows known by name.
void registerPayrollForms();

} // namespace payroll
