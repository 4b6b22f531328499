#pragma once
// The program's application object, and how our code meets an exception
// where Qt calls it. Qt's widget libraries are built without exception
// clean-ups: an exception must never unwind through their frames. So every
// place where Qt calls our code (a control's handler, a slot, a timer, an
// event filter) runs it through runCaught, which shows an escaping exception
// as an error message, and the program goes on: record files are written
// whole through a temporary file, so a handler cut short leaves no file half
// written. Application::notify does the same for what still gets that far.

#include <QApplication>

#include <exception>
#include <utility>

namespace platform
{

class Application : public QApplication
{
  public:
    // Makes the application's key tracker at once (platform/keytracker.h).
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

namespace escaping
{
// Where the innermost throughQt waits for an exception from the code that Qt
// calls back on its way; nullptr when no one waits.
std::exception_ptr*& relay();
// Shows the exception as the error box, or hands it to the relay; a scripted
// end of the program is kept for rethrowProgramEnd.
void caught(std::exception_ptr e, std::exception_ptr* relay) noexcept;
bool programEnded() noexcept;
} // namespace escaping

// Runs our code where Qt called it; nothing it throws goes back into Qt.
// After a scripted end of the program nothing more runs.
template <class Code> void runCaught(Code&& code) noexcept
{
    if (escaping::programEnded())
        return;
    // Code that Qt calls from inside this code (a nested event loop, a box)
    // is not what the caller of throughQt waits for.
    std::exception_ptr* const relay = std::exchange(escaping::relay(), nullptr);
    try {
        std::forward<Code>(code)();
    } catch (...) {
        escaping::caught(std::current_exception(), relay);
    }
    escaping::relay() = relay;
}

// Calls Qt from our code (setting a text box's text, a check box's value)
// so that an exception thrown by our handler that Qt runs on the way comes
// out here, as if Qt's frames were not between: the caller is cut short as
// by a handler it called itself.
template <class Call> void throughQt(Call&& call)
{
    std::exception_ptr escaped;
    struct Waiting {
        std::exception_ptr* outer;
        ~Waiting() { escaping::relay() = outer; }
    } waiting{std::exchange(escaping::relay(), &escaped)};
    std::forward<Call>(call)();
    if (escaped)
        std::rethrow_exception(escaped);
}

// The scripted host ends the program by throwing ProgramEnded. Where Qt
// called the handler that ended it, the end is kept instead and thrown here,
// by the script driver, out of Qt's frames. Does nothing when the program
// goes on.
void rethrowProgramEnd();

} // namespace platform
