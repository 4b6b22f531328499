#pragma once
// The year-end declaration windows as the program runs them: every window
// registered, the tax year handed over, and a stand-in for another window
// whose handler presses a button, as the ledger's save and the main
// window's step buttons do.

#include "app/startup.h"
#include "platform/form.h"
#include "records/cp932.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>

namespace yearend_test
{

class OtherWindow : public platform::Form
{
  public:
    OtherWindow() : Form("FormOther") {}
    platform::CommandButton Command1{this, "Command1"};
};

class DeclarationWindows : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        app::registerAllForms();
        platform::registerForm("FormOther", [] { return std::make_unique<OtherWindow>(); });
        std::filesystem::create_directories(drive.root() / "年末調整/H18年末調整");
    }
    void TearDown() override { platform::unloadAllForms(); }

    // Presses the button from inside another window's handler.
    static void pressFromAnotherWindow(const std::string& button)
    {
        auto& b = platform::ctl<platform::CommandButton>("FormOther.Command1");
        b.onClick = [button] { platform::press(button); };
        b.press();
    }
    static void set(const std::string& path, const char* text)
    {
        platform::setText(path, QString::fromUtf8(text));
    }
    static std::string get(const std::string& path) { return platform::text(path).toStdString(); }
    std::vector<std::string> events() { return drive.host().takeEvents(); }

    static std::string yearFile(int key, int suffix)
    {
        return "年末調整/H18年末調整/" + std::to_string(key * 10 + suffix) + ".txt";
    }
    // The decoded lines of a file of drive C; empty when it is missing.
    std::vector<std::string> lines(const std::string& relative) const
    {
        std::vector<std::string> out;
        if (!drive.exists(relative))
            return out;
        auto text = records::fromCp932(drive.readBytes(relative));
        std::size_t at = 0;
        while (text && at < text->size()) {
            auto end = text->find("\r\n", at);
            out.push_back(text->substr(at, end - at));
            at = end == std::string::npos ? text->size() : end + 2;
        }
        return out;
    }

    testing_support::TempDrive drive;
};

} // namespace yearend_test
