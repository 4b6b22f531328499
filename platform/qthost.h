#pragma once
// The host of the real program: Qt's boxes, the desktop's URL opener, the
// CUPS printers and the mounted volumes.

#include "platform/host.h"

namespace platform {

class QtHost : public Host {
public:
    Reply messageBox(const std::string& text, const std::string& title, Buttons buttons,
                     Icon icon) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& initial) override;
    void beep() override;
    [[noreturn]] void endProgram(int code) override;
    void shellOpen(const std::string& url) override;
    std::vector<std::string> printers() override;
    std::string defaultPrinter() override;
    bool setDefaultPrinter(const std::string& name) override;
    std::vector<std::string> drives() override;

private:
    std::string pdfDefault_;
};

// The title of boxes that name none of their own.
inline constexpr const char* kApplicationTitle = "ラクモア";

} // namespace platform
