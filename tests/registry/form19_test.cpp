/*
 * Drives the printer-choice window Form19 through the scripted host that TempDrive supplies. A
 * test sets the host's printer list, opens the window, presses its buttons and then reads back the
 * events the host logged. SetUp registers every form again and TearDown unloads them all, so each
 * test builds its list from scratch. Command1 commits the selected printer and Command2 closes the
 * window, and each is judged by the events it leaves and by which window is left visible.
 */
#include "app/startup.h"
#include "platform/form.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>

using platform::press;

class PrinterWindow : public ::testing::Test
{
  protected:
    void SetUp() override { app::registerAllForms(); }
    void TearDown() override { platform::unloadAllForms(); }
    // Its host() is the one whose printer list the tests set and whose events they drain, and it
    // lives for one test only.
    testing_support::TempDrive drive;
};

TEST_F(PrinterWindow, FirstPrinterIsSelectedAndBecomesTheDefault)
{
    drive.host().setPrinters({"A", "B", "C"});
    // Reaching the list creates the form, so the list holds the three printers set on the line
    // above.
    auto& list = platform::ctl<platform::ListBox>("Form19.List1");
    ASSERT_EQ(list.listCount(), 3);
    EXPECT_EQ(list.listIndex(), 0);
    platform::showForm("Form19");
    press("Form19.Command1");
    // Only the selected entry becomes the default, and the host logs it as one event. Form1 is
    // shown again afterwards.
    EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{"default-printer A"});
    EXPECT_FALSE(platform::form("Form19").isVisible());
    EXPECT_TRUE(platform::form("Form1").isVisible());
}

TEST_F(PrinterWindow, NoPrinterOrARefusalWarnsAndStaysOpen)
{
    // With no printers the press gives the first of the two warning boxes and sets no default.
    drive.host().setPrinters({});
    platform::showForm("Form19");
    press("Form19.Command1");
    // The list was filled when the window was made; the printer has gone since.
    platform::unloadForm("Form19");
    drive.host().setPrinters({"A"});
    platform::showForm("Form19");
    // The form loaded A when it was shown. Once the host lists only B, committing A gives the
    // second warning.
    drive.host().setPrinters({"B"});
    press("Form19.Command1");
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events)
        EXPECT_EQ(e.rfind("box title=プリンタ変更 ", 0), 0u) << e;
    EXPECT_TRUE(platform::form("Form19").isVisible());
}

TEST_F(PrinterWindow, CloseChangesNothing)
{
    drive.host().setPrinters({"A", "B"});
    platform::showForm("Form19");
    platform::ctl<platform::ListBox>("Form19.List1").setListIndex(1);
    press("Form19.Command2");
    EXPECT_TRUE(drive.host().takeEvents().empty());
    EXPECT_FALSE(platform::form("Form19").isVisible());
}

// A choice made for this run alone (the settings file could not keep it):
// the warning, and back to the main window, as after any choice made.
TEST_F(PrinterWindow, AChoiceKeptOnlyForThisRunWarnsAndGoesBack)
{
    struct NotKept : platform::ScriptHost {
        platform::DefaultPrinterChange setDefaultPrinter(const std::string& name) override
        {
            // The base call applies the change. The returned true and the message make the window
            // warn and still go back as after a kept choice.
            ScriptHost::setDefaultPrinter(name);
            return {true, "設定を保存できませんでした。"};
        }
    };
    auto* host = new NotKept;
    // setHost hands back the host it replaces, and it is restored at the end so TearDown runs with
    // the drive's host. The raw pointer stays usable while the platform holds the NotKept object.
    auto previous = platform::setHost(std::unique_ptr<platform::Host>(host));
    platform::showForm("Form19");
    press("Form19.Command1");
    EXPECT_EQ(host->takeEvents(),
              (std::vector<std::string>{"default-printer PDF",
                                        "box title=プリンタ変更 text=設定を保存できませんでした。 "
                                        "buttons=OK icon=exclamation reply=OK"}));
    // The base setter made PDF the current printer even though the settings could not be saved.
    EXPECT_EQ(host->choosePrinter().name, "PDF");
    EXPECT_FALSE(platform::form("Form19").isVisible());
    EXPECT_TRUE(platform::form("Form1").isVisible());
    platform::setHost(std::move(previous));
}
