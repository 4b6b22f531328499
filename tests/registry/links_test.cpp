/*
 * Tests how links are built and opened: mailLink keeps an address already starting with "mailto:"
 * in any letter case and otherwise puts that prefix in front, and pressing Form1's three link
 * buttons asks the host shell to open each address in order without creating the data folder on
 * the drive.
 */
#include "app/links.h"
#include "app/startup.h"
#include "platform/form.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>

// "mail:x@y" shows that only the whole prefix counts, and an empty address still gives the bare
// prefix.
TEST(MailLink, MailtoInAnyCaseIsKeptElseAdded)
{
    struct Case {
        const char* address;
        const char* link;
    } cases[] = {
        {"q@example.com", "mailto:q@example.com"},
        {"MailTo:x@y", "MailTo:x@y"},
        {"mailto:x@y", "mailto:x@y"},
        {"MAILTO:", "MAILTO:"},
        {"mail:x@y", "mailto:mail:x@y"},
        {"", "mailto:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::links::mailLink(c.address), c.link) << c.address;
}

TEST(LinkButtons, EachOpensItsAddressAndChangesNothingElse)
{
    testing_support::TempDrive drive;
    app::registerAllForms();
    platform::form("Form1");
    // Drops the events from loading the form, so only the presses are compared.
    drive.host().takeEvents();
    for (const char* b : {"Form1.Command26", "Form1.Command27", "Form1.Command28"})
        platform::press(b);
    EXPECT_EQ(drive.host().takeEvents(),
              (std::vector<std::string>{
                  "shell https://www.example.com/~Mervo/", "shell mailto:q@example.com",
                  "shell https://support.example.com/cgi-bin/tree3/wforum.cgi?"}));
    EXPECT_FALSE(std::filesystem::exists(drive.root() / "年末調整"));
    platform::unloadAllForms();
}
