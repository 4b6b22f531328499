/*
 * Registers eight year-end windows with the platform under their names, each paired with a lambda
 * that returns a new std::make_unique instance, so every request for a name gets its own window
 * object while this call itself builds none.
 */
#include "yearend/forms.h"

#include "platform/form.h"
#include "yearend/form13.h"
#include "yearend/form14.h"
#include "yearend/form15.h"
#include "yearend/form16.h"
#include "yearend/form18.h"
#include "yearend/form3.h"
#include "yearend/form4.h"
#include "yearend/form5.h"

namespace yearend
{

void registerYearEndForms()
{
    platform::registerForm("Form3", [] { return std::make_unique<Form3>(); });
    platform::registerForm("Form4", [] { return std::make_unique<Form4>(); });
    platform::registerForm("Form5", [] { return std::make_unique<Form5>(); });
    platform::registerForm("Form13", [] { return std::make_unique<Form13>(); });
    platform::registerForm("Form16", [] { return std::make_unique<Form16>(); });
    platform::registerForm("Form18", [] { return std::make_unique<Form18>(); });
    platform::registerForm("Form14", [] { return std::make_unique<Form14>(); });
    platform::registerForm("Form15", [] { return std::make_unique<Form15>(); });
}

} // namespace yearend
