/*
 * Turns a text box's contents into UTF-8, and a yen amount into its displayed text.
 */
#include "platform/boxtext.h"

#include "records/amounts.h"

namespace platform
{

std::string boxText(const TextBox& box)
{
    return box.text().toStdString();
}

QString amountText(std::int64_t yen)
{
    return QString::fromStdString(records::formatAmount(yen));
}

} // namespace platform
