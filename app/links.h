#pragma once
// The maker's home page, question mail address and support forum, opened
// through the desktop's URL opener from the main window.

#include <string>

namespace app::links
{

inline constexpr const char* kHomePage = "https://www.example.com/~Mervo/";
inline constexpr const char* kQuestionMail = "q@example.com";
inline constexpr const char* kSupportForum =
    "https://support.example.com/cgi-bin/tree3/wforum.cgi?";

// The address as a mail link: "mailto:" in front unless it starts so, in any case.
std::string mailLink(const std::string& address);

void openHomePage();
void openQuestionMail();
void openSupportForum();

} // namespace app::links
