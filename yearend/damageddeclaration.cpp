#include "yearend/damageddeclaration.h"

#include "platform/controls.h"
#include "platform/host.h"

namespace yearend
{

std::string DamagedDeclaration::loadWarning(const std::string& damage)
{
    return damage + "\nこのファイルには書き込みません。入力し直すときは「クリア」を押してから"
                    "入力してください。";
}

void DamagedDeclaration::told()
{
    toldIn_ = platform::currentAction();
}

bool DamagedDeclaration::clearedByOperator()
{
    if (!damaged_ || platform::pressedByAnotherHandler())
        return false;
    cleared_ = true;
    return true;
}

bool DamagedDeclaration::mayReplace(bool byOperator, const std::string& notStored,
                                    const std::string& ask, const std::string& title)
{
    if (!damaged_)
        return true;
    if (!byOperator) {
        // Another window's action goes on without this declaration; it says
        // so, unless that action has just told the damage.
        if (toldIn_ != platform::currentAction())
            platform::warning(notStored, title);
        told();
        return false;
    }
    return cleared_ || platform::askOkCancel(ask, title);
}

} // namespace yearend
