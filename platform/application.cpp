#include "platform/application.h"

#include "platform/core/files.h"
#include "platform/core/host.h"
#include "platform/keytracker.h"
#include "platform/leakcheck.h"
#include "platform/qthost.h"

#include <optional>
#include <string>

namespace platform
{

namespace
{
void reportEscaped(const std::string& what)
{
    host().messageBox("予期しないエラーのため、この操作は途中で終わりました。\n" + what,
                      kApplicationTitle, Buttons::OK, Icon::Critical);
}

thread_local std::exception_ptr* waitingRelay = nullptr;
std::optional<int> endedWith;
} // namespace

namespace escaping
{

std::exception_ptr*& relay()
{
    return waitingRelay;
}

void caught(std::exception_ptr e, std::exception_ptr* relay) noexcept
{
    try {
        try {
            std::rethrow_exception(e);
        } catch (const ProgramEnded& end) {
            if (relay && !*relay)
                *relay = e;
            else
                endedWith = end.code;
        } catch (...) {
            if (relay && !*relay) {
                *relay = e;
                return;
            }
            try {
                throw;
            } catch (const std::exception& x) {
                reportEscaped(failureDescription(x));
            } catch (...) {
                reportEscaped("原因の分からないエラーです。");
            }
        }
    } catch (...) {
        // The box itself failed (no memory left): there is nothing better to
        // do than to go on.
    }
}

bool programEnded() noexcept
{
    return endedWith.has_value();
}

} // namespace escaping

void rethrowProgramEnd()
{
    if (!endedWith)
        return;
    const int code = *endedWith;
    endedWith.reset();
    throw ProgramEnded{code};
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // From the first key on, so that a key held down at any time is known.
    keyTracker();
    loadFontsUnwatched();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // The last resort, for code that Qt runs without runCaught around it.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        escaping::caught(std::current_exception(), nullptr);
    }
    return false;
}

} // namespace platform
