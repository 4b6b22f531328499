/*
 * Makes Form6, Form11, Form12 and Form19 known to the platform by name, each with a factory that
 * builds a fresh window; until this runs, peers::find gives nullptr for them.
 */
#include "registry/forms.h"

#include "platform/form.h"
#include "registry/form11.h"
#include "registry/form12.h"
#include "registry/form19.h"
#include "registry/form6.h"

namespace registry
{

void registerRegistryForms()
{
    platform::registerForm("Form6", [] { return std::make_unique<Form6>(); });
    platform::registerForm("Form11", [] { return std::make_unique<Form11>(); });
    platform::registerForm("Form12", [] { return std::make_unique<Form12>(); });
    platform::registerForm("Form19", [] { return std::make_unique<Form19>(); });
}

} // namespace registry
