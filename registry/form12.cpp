#include "registry/form12.h"

namespace registry {

Form12::Form12() : Form("Form12")
{
    setCaption(QStringLiteral("データ"));
    setSizeTwips(9000, 3000);
    Text10.hide();
}

} // namespace registry
