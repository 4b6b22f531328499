#include "payroll/form9.h"

namespace payroll {

Form9::Form9() : Form("Form9")
{
    setCaption(QStringLiteral("賞与の源泉所得税"));
    setSizeTwips(9000, 3000);
    Text3.hide();
}

} // namespace payroll
