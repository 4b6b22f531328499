// Which printer the sheets go to by default, from what CUPS answered: the
// PDF printer only when there is no CUPS to print to or the operator chose
// it; no printer (the error message) when the default is missing or the
// server does not answer.

#include "platform/cups.h"
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

TEST(OfferedPrinters, PdfIsOfferedOnceAndLast)
{
    using V = std::vector<std::string>;
    const struct {
        V queues, offered;
    } cases[] = {
        {{}, {"PDF"}},
        {{"laser", "inkjet"}, {"laser", "inkjet", "PDF"}},
        // cups-pdf installed on a desktop makes a queue of that name: the
        // name stands for the program's own PDF printer, listed once.
        {{"PDF", "laser"}, {"laser", "PDF"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::offeredPrinters(c.queues), c.offered);
}

TEST(CupsSession, AChosenDefaultPrinterMeansAServerIsExpected)
{
    // A printer named as the user's default: with its server down (its
    // socket gone), the sheets must not quietly become PDF files.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / "rakumore-cups-home";
    std::filesystem::create_directories(home / ".cups");
    std::ofstream(home / ".cups" / "lpoptions") << "Default laser\n";
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    setenv("CUPS_SERVERROOT", home.c_str(), 1);
    // Nobody listens here: asked, the server does not answer, at once.
    setenv("CUPS_SERVER", (home / "no.sock").c_str(), 1);
    platform::CupsSession refused;
    const CupsAnswer named = refused.askQueues(true);
    EXPECT_TRUE(named.configured);
    EXPECT_FALSE(named.answered);
    EXPECT_TRUE(refused.lost());
    // Nothing more is asked of a server that did not answer.
    EXPECT_THROW(refused.page("laser"), platform::PrinterLost);
    EXPECT_THROW(refused.submitPdf("laser", "t", "%PDF-1.4\n"), platform::PrinterLost);
    unsetenv("CUPS_SERVER");
    const CupsAnswer fromOptions = platform::CupsSession().askQueues(false);
    EXPECT_TRUE(fromOptions.configured);
    EXPECT_EQ(platform::defaultPrinterFrom({true, false, {}, ""}, false), "");
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("CUPS_SERVERROOT");
    std::filesystem::remove_all(home);
}
