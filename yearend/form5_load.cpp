// "データ呼出": the window takes the employee and year it works on.

#include "yearend/form5.h"

namespace yearend {

void Form5::loadDeclaration()
{
    bound_.reset();
    auto keys = keysInBoxes();
    if (!keys || keys->yearCode.empty())
        return;
    bound_ = keys;
}

} // namespace yearend
