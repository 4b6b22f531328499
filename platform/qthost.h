#pragma once
// The host of the real program: Qt's boxes, the desktop's URL opener, the
// CUPS printers and the mounted volumes.

#include "platform/core/host.h"

#include <optional>
#include <string>

namespace platform
{

class QtHost : public Host
{
  public:
    // The operator's choice of the PDF printer is kept in the settings file,
    // so that it holds after the program starts again, as a CUPS default
    // does; by default the program's file under the user's configuration.
    // A choice the file cannot keep still holds until the program ends.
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
    DefaultPrinterChange setDefaultPrinter(const std::string& name) override;
    PrinterChoice choosePrinter() override;
    std::vector<std::string> drives() override;

    // Whether the operator chose the PDF printer.
    bool pdfChosen() const;

  private:
    // Keeps whether the printer chosen is the PDF printer, for this run and
    // in the settings file; the warning's text when the file cannot keep it.
    std::string keepChoice(const std::string& name);
    std::string settingsFile_;
    // The operator's choice in this run, which the file may have failed to keep.
    std::optional<bool> pdfChoice_;
};

// The title of boxes that name none of their own.
inline constexpr const char* kApplicationTitle = "ラクモア";

} // namespace platform
