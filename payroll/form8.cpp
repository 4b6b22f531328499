#include "payroll/form8.h"

namespace payroll {

Form8::Form8() : Form("Form8")
{
    setCaption(QStringLiteral("毎月の給与計算"));
    setSizeTwips(9000, 3000);
    Text11.hide();
    Text3.place(240, 120, 2400, 360);
    Text161.hide();
    Text162.hide();
}

} // namespace payroll
