#pragma once

namespace registry
{

// Makes the company and employee registration, remarks, data maintenance, printer choice known by
// name.
void registerRegistryForms();

} // namespace registry
