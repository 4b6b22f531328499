/*
 * Makes the two print windows creatable by name, each call of a factory building a fresh window,
 * and registers the three paper-form pictures with their sizes.
 */
#include "printing/forms.h"

#include "platform/form.h"
#include "platform/formpictures.h"
#include "printing/form17.h"
#include "printing/form7.h"
#include "printing/pictures/formpictures.h"

namespace printing
{

void registerPrintingForms()
{
    platform::registerForm("Form7", [] { return std::make_unique<Form7>(); });
    platform::registerForm("Form17", [] { return std::make_unique<Form17>(); });
    // The ledger's 296 by 209 matches the size drawLedgerSheet paints its picture at.
    platform::registerFormPicture(kLedgerForm, 296, 209, paintLedgerForm);
    platform::registerFormPicture(kDependantsForm, 296, 209, paintDependantsForm);
    platform::registerFormPicture(kInsuranceForm, 291, 208, paintInsuranceForm);
}

} // namespace printing
