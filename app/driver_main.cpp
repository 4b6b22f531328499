// rakumore-driver: the program's windows, headless, driven by a script on
// standard input.
#include "app/startup.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/core/host.h"
#include "platform/cups.h"
#include "platform/driver.h"
#include "platform/form.h"

#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    platform::ignoreBrokenPipes();
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // What a handler reached through the event loop lets escape shows as the
    // program shows it, an error box; a command's own failure is an error line.
    platform::Application a(argc, argv);
    a.setFont(platform::vbFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    auto owned = std::make_unique<platform::ScriptHost>();
    platform::ScriptHost& host = *owned;
    platform::setHost(std::move(owned));
    app::registerAllForms();
    int rc = 0;
    try {
        app::startProgram();
        rc = platform::runDriver(std::cin, std::cout, host);
    } catch (const platform::ProgramEnded& e) {
        // Ended as it started (a tree another copy holds): as the program
        // ends, with its code.
        for (auto& event : host.takeEvents())
            std::cout << event << "\n";
        rc = e.code;
    } catch (const std::exception& e) {
        // The start-up failed (no memory left): told as a command's failure is.
        std::cout << "error: " << e.what() << "\n";
        rc = 1;
    }
    // Windows are not torn down one by one: the program ends as the real one does.
    platform::endDriver(rc);
}
