#include "registry/form6.h"

namespace registry {

Form6::Form6() : Form("Form6")
{
    setCaption(QStringLiteral("会社登録・個人の登録"));
    setSizeTwips(9000, 3000);
    Text3.hide();
    Text12.place(240, 120, 2400, 360);
}

} // namespace registry
