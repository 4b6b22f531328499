/*
 * Builds an empty, untitled window of 9000 by 3000 twips.
 */
#include "yearend/form15.h"

namespace yearend
{

Form15::Form15() : Form("Form15")
{
    setCaption(QStringLiteral(""));
    setSizeTwips(9000, 3000);
}

} // namespace yearend
