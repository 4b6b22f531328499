#include "registry/form19.h"

namespace registry {

Form19::Form19() : Form("Form19")
{
    setCaption(QStringLiteral("プリンタ変更"));
    setSizeTwips(9000, 3000);
}

} // namespace registry
