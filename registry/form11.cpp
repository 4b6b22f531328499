#include "registry/form11.h"

namespace registry {

Form11::Form11() : Form("Form11")
{
    setCaption(QStringLiteral("会社登録"));
    setSizeTwips(9000, 3000);
    Text24.hide();
}

} // namespace registry
