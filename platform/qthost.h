#pragma once
// The host of the real program: Qt's boxes, the desktop's URL opener, the
// CUPS printers and the mounted volumes.

#include "platform/host.h"

#include <string>

namespace platform
{

class QtHost : public Host
{
  public:
    // The operator's choice of the PDF printer is kept in the settings file,
    // so that it holds after the program starts again, as a CUPS default
    // does; by default the program's file under the user's configuration.
    QtHost();
    explicit QtHost(std::string settingsFile);

    Reply messageBox(const std::string& text, const std::string& title, Buttons buttons,
                     Icon icon) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& initial) override;
    void beep() override;
    [[noreturn]] void endProgram(int code) override;
    void shellOpen(const std::string& url) override;
    PrinterList printers() override;
    std::optional<std::string> setDefaultPrinter(const std::string& name) override;
    PrinterChoice choosePrinter() override;
    std::vector<std::string> drives() override;

    // Whether the operator chose the PDF printer.
    bool pdfChosen() const;

  private:
    void choosePdf(bool chosen);
    std::string settingsFile_;
};

// The title of boxes that name none of their own.
inline constexpr const char* kApplicationTitle = "ラクモア";

} // namespace platform
