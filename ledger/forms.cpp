/*
 * Registers Form2 and Form10 by name, each with a factory that makes a fresh window.
 */
#include "ledger/forms.h"

#include "ledger/form10.h"
#include "ledger/form2.h"
#include "platform/form.h"

namespace ledger
{

void registerLedgerForms()
{
    platform::registerForm("Form2", [] { return std::make_unique<Form2>(); });
    platform::registerForm("Form10", [] { return std::make_unique<Form10>(); });
}

} // namespace ledger
