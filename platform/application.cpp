#include "platform/application.h"

#include "platform/host.h"
#include "platform/qthost.h"

#include <exception>
#include <string>

namespace platform
{

namespace
{
void reportEscaped(const std::string& what)
{
    host().messageBox("予期しないエラーのため、この操作は途中で終わりました。\n" +
                          (what.empty() ? std::string("原因の分からないエラーです。") : what),
                      kApplicationTitle, Buttons::OK, Icon::Critical);
}
} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProgramEnded&) {
        // A scripted end of the program unwinds to the driver that runs it.
        throw;
    } catch (const std::exception& e) {
        reportEscaped(e.what());
    } catch (...) {
        reportEscaped({});
    }
    return false;
}

} // namespace platform
