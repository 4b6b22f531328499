#include "printing/form17.h"

namespace printing {

Form17::Form17() : Form("Form17")
{
    setCaption(QStringLiteral("全員の一括印刷"));
    setSizeTwips(9000, 3000);
}

} // namespace printing
