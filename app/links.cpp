#include "app/links.h"

#include "platform/core/host.h"

#include <cctype>

namespace app::links
{

std::string mailLink(const std::string& address)
{
    static const std::string scheme = "mailto:";
    std::string head = address.substr(0, scheme.size());
    for (char& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head == scheme ? address : scheme + address;
}

// The shell's result is not the program's business: no browser or mail
// program simply means nothing opens.
void openHomePage()
{
    platform::host().shellOpen(kHomePage);
}
void openQuestionMail()
{
    platform::host().shellOpen(mailLink(kQuestionMail));
}
void openSupportForum()
{
    platform::host().shellOpen(kSupportForum);
}

} // namespace app::links
