/*
 * Builds an empty, untitled window of 9000 by 3000 twips.
 */
#include "yearend/form14.h"

namespace yearend
{

Form14::Form14() : Form("Form14")
{
    setCaption(QStringLiteral(""));
    setSizeTwips(9000, 3000);
}

} // namespace yearend
