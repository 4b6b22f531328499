#include "yearend/form18.h"

namespace yearend {

Form18::Form18() : Form("Form18")
{
    setCaption(QStringLiteral("扶養親族の年齢"));
    setSizeTwips(9000, 3000);
}

} // namespace yearend
