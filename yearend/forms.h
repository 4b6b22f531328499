#pragma once

namespace yearend
{

// Makes the year-end declarations, computation and summary windows known by name.
void registerYearEndForms();

} // namespace yearend
