// Which printer the sheets go to by default, from what CUPS answered: the
// PDF printer only when there is no CUPS to print to or the operator chose
// it; no printer (the error message) when the default is missing or the
// server does not answer.

#include "platform/cups.h"

#include <gtest/gtest.h>

using platform::CupsAnswer;

TEST(DefaultPrinterFrom, FollowsWhatCupsAnswered)
{
    const struct {
        const char* what;
        CupsAnswer answer;
        bool pdfChosen;
        const char* printer;
    } cases[] = {
        {"no server set up", {false, false, {}, ""}, false, "PDF"},
        {"a server without queues", {true, true, {}, ""}, false, "PDF"},
        {"the default queue", {true, true, {"laser", "inkjet"}, "inkjet"}, false, "inkjet"},
        {"queues but no default", {true, true, {"laser"}, ""}, false, ""},
        {"a default that is not among the queues", {true, true, {"laser"}, "gone"}, false, ""},
        {"a server that does not answer", {true, false, {}, ""}, false, ""},
        {"PDF chosen, the server silent", {true, false, {}, ""}, true, "PDF"},
        {"PDF chosen over the default queue", {true, true, {"laser"}, "laser"}, true, "PDF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::defaultPrinterFrom(c.answer, c.pdfChosen), c.printer) << c.what;
}
