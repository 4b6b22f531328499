// The order in which the main window writes and presses the work windows,
// seen through stand-in windows that record every press.
#include "app/form1.h"
#include "app/startup.h"
#include "tests/registry/datafixture.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>

using namespace platform;

namespace
{

std::vector<std::string> trace;

class TraceForm : public Form
{
  public:
    TraceForm(const std::string& name, std::vector<std::string> boxes,
              std::vector<std::string> buttons)
        : Form(name)
    {
        for (auto& b : boxes)
            boxes_.push_back(std::make_unique<TextBox>(this, b));
        for (auto& b : buttons) {
            auto button = std::make_unique<CommandButton>(this, b);
            // The lambda captures b by value because the loop variable changes on each pass. For
            // example, Form4 pressing Command2 while Text85 holds H13 records
            // "Form4.Command2@H13".
            button->onClick = [this, b] {
                // A press records the year the window holds at that moment.
                std::string entry = formName() + "." + b;
                // The year is appended only when the named control is a TextBox. Otherwise the
                // entry is just form and button, with no '@'.
                if (auto* y = dynamic_cast<TextBox*>(control(yearBox())))
                    (entry += '@') += y->text().toStdString();
                trace.push_back(entry);
            };
            buttons_.push_back(std::move(button));
        }
    }
    // Maps each window to the box that holds its year. Form7 reads Text10, not Text9. Windows not
    // listed get an empty name.
    std::string yearBox() const
    {
        static const std::map<std::string, std::string> boxes = {
            {"Form2", "Text10"}, {"Form3", "Text16"}, {"Form4", "Text85"},
            {"Form5", "Text73"}, {"Form7", "Text10"}, {"Form16", "Text85"}};
        auto it = boxes.find(formName());
        return it == boxes.end() ? std::string() : it->second;
    }

  private:
    std::vector<std::unique_ptr<TextBox>> boxes_;
    std::vector<std::unique_ptr<CommandButton>> buttons_;
};

// Registers a factory under name. The [=] capture copies name and the two lists, so each window it
// creates gets its own boxes and buttons.
void stand(const std::string& name, std::vector<std::string> boxes,
           std::vector<std::string> buttons)
{
    registerForm(name, [=] { return std::make_unique<TraceForm>(name, boxes, buttons); });
}

class Broadcast : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        trace.clear();
        app::registerAllForms();
        stand("Form2", {"Text10", "Text161", "Text162"}, {"Command36", "Command3", "Command2"});
        stand("Form3", {"Text16", "Text161", "Text162", "Text40"},
              {"Command6", "Command10", "Command1", "Command7"});
        stand("Form4", {"Text85", "Text161", "Text162"},
              {"Command36", "Command3", "Command2", "Command5", "Command1"});
        stand("Form5", {"Text73", "Text161", "Text162"},
              {"Command36", "Command10", "Command9", "Command22", "Command3"});
        stand("Form7", {"Text9", "Text10", "Text161", "Text162"},
              {"Command7", "Command36", "Command5", "Command3", "Command8"});
        // The company record is written as 年末調整/年調法人名/2.txt.
        drive.writeRecord("年末調整/年調法人名/2.txt",
                          {"2", "0", "0", "0", "0", "0", "0", "0", "\"フ\"", "\"B\""});
        // The loop builds the file names 201.txt, 202.txt and 203.txt, holding employees 1 to 3.
        // No other employee number has a file.
        for (int n : {1, 2, 3})
            drive.writeRecord("年末調整/個人名/20" + std::to_string(n) + ".txt",
                              testing_support::employeeLines(n, "社員" + std::to_string(n)));
        app::startProgram();
        f1 = &formAs<app::Form1>("Form1");
        f1->Option1.setValue(true); // every press below must carry H13
        trace.clear();
    }
    // Unloading every window keeps the next test from starting with windows left over from this
    // one.
    void TearDown() override { unloadAllForms(); }
    testing_support::TempDrive drive;
    app::Form1* f1 = nullptr;
};

} // namespace

// The expected order is Form4, Form5, Form2, then Form7. In each window Command36 comes before
// that window's load button, and the year stays H13 throughout.
TEST_F(Broadcast, ChoosingAnEmployeeLoadsEachWindowInOrderInTheCurrentYear)
{
    f1->Text161.setText("2");
    f1->Text162.setText("2");
    f1->Command11.press();
    // The ledger's load clears the ledger first; no separate clear is pressed.
    EXPECT_EQ(trace, (std::vector<std::string>{"Form4.Command36@H13", "Form4.Command2@H13",
                                               "Form5.Command36@H13", "Form5.Command9@H13",
                                               "Form2.Command36@H13", "Form2.Command2@H13",
                                               "Form7.Command36@H13", "Form7.Command3@H13"}));
    EXPECT_TRUE(form("Form2").isVisible());
    EXPECT_EQ(f1->loadedCompanyCode(), 2);
    EXPECT_EQ(f1->loadedEmployeeNumber(), 2);
}

// After Command24, the Form4 and Form5 recompute presses (Command1, Command3) come between Form2's
// load and Form7's. Form2 then shows employee 3.
TEST_F(Broadcast, StepsRecomputeTheDeclarationsAndStayWithinTheNumbers)
{
    f1->Text161.setText("2");
    f1->Text162.setText("2");
    f1->Command11.press();
    trace.clear();
    f1->Command24.press();
    EXPECT_EQ(trace, (std::vector<std::string>{"Form4.Command36@H13", "Form4.Command2@H13",
                                               "Form5.Command36@H13", "Form5.Command9@H13",
                                               "Form2.Command36@H13", "Form2.Command2@H13",
                                               "Form4.Command1@H13", "Form5.Command3@H13",
                                               "Form7.Command36@H13", "Form7.Command3@H13"}));
    EXPECT_EQ(text("Form2.Text162"), "3");

    f1->Text162.setText("99");
    trace.clear();
    // Draining the host's events first leaves only the beep caused by the Command14 press.
    drive.host().takeEvents();
    f1->Command14.press();
    EXPECT_EQ(f1->Text162.text(), "99");
    EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{"beep"});
    f1->Text162.setText("1");
    f1->Command15.press();
    // With "1" typed, Command15 changes neither the box nor any window.
    EXPECT_EQ(f1->Text162.text(), "1");
    EXPECT_TRUE(trace.empty());
    // The held selection stays on the last employee actually loaded.
    EXPECT_EQ(f1->loadedEmployeeNumber(), 3);
}

// Employee 7 has no file, so the choice fails with one message titled 個人呼び出し. No window is pressed
// or written, and the loaded company stays 0.
TEST_F(Broadcast, AFailedChoiceWritesNothing)
{
    f1->Text161.setText("2");
    f1->Text162.setText("7");
    f1->Command11.press();
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(text("Form2.Text161"), "");
    EXPECT_EQ(f1->loadedCompanyCode(), 0);
    auto ev = drive.host().takeEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("title=個人呼び出し"), std::string::npos);
    EXPECT_EQ(f1->Text162.text(), "7");

    // Once the windows show an employee, a refused choice leaves the
    // number box on him; cleared with "C", they show no one, and the box
    // keeps what was typed.
    f1->Text162.setText("2");
    // Loads employee 2, so the refused choice that follows is judged against him.
    f1->Command11.press();
    f1->Text162.setText("7");
    f1->Command11.press();
    EXPECT_EQ(f1->Text162.text(), "2");
    EXPECT_EQ(text("Form2.Text162"), "2");
    // Command9 is the "C" clear.
    f1->Command9.press();
    f1->Text162.setText("7");
    f1->Command11.press();
    EXPECT_EQ(f1->Text162.text(), "7");
}

TEST_F(Broadcast, TheYearEndLauncherReplaysTheStoredStatus)
{
    // status is the last line of the year-end result file, and nullptr means no file is written.
    // presses lists what Command2 should press.
    struct Case {
        const char* status;
        std::vector<std::string> presses;
        const char* damage = nullptr; // line 13 instead of its amount
    } cases[] = {
        // Each loads the employee's files itself, once.
        {"年末調整実行", {"Form3.Command6@H13", "Form3.Command1@H13"}},
        {"年調しない", {"Form3.Command6@H13", "Form3.Command7@H13"}},
        {nullptr, {"Form3.Command6@H13", "Form3.Command10@H13"}},
        // A result that does not read whole is neither redone nor rewritten,
        // and the operator is told.
        {"年末調整実行", {"Form3.Command6@H13", "Form3.Command10@H13"}, "76x000"},
    };
    f1->Text161.setText("2");
    f1->Text162.setText("1");
    f1->Command11.press();
    // Employee 1 is loaded once before the loop, and each case relies on Command2 loading the
    // files itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status ? c.status : "none");
        // The file is removed first, so the nullptr case really has no file.
        std::filesystem::remove(drive.root() / "年末調整/H13年末調整/2013.txt");
        if (c.status) {
            std::vector<std::string> lines(25, "0");
            if (c.damage)
                lines[12] = c.damage;
            lines.push_back(std::string("\"") + c.status + "\"");
            drive.writeRecord("年末調整/H13年末調整/2013.txt", lines);
        }
        trace.clear();
        drive.host().takeEvents();
        f1->Command2.press();
        EXPECT_EQ(trace, c.presses);
        // The last case follows a "年調しない" one: its status must not linger.
        EXPECT_EQ(text("Form3.Text40").toStdString(), c.status && !c.damage ? c.status : "");
        EXPECT_TRUE(form("Form3").isVisible());
        const auto events = drive.host().takeEvents();
        // For a damaged file there is exactly one message. Its title begins with "年末調整 " and it
        // names 2013.txt.
        if (c.damage) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_NE(events[0].find("title=年末調整 "), std::string::npos);
            EXPECT_NE(events[0].find("2013.txt"), std::string::npos);
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
}
