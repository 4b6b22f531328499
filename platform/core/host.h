#pragma once
// The seam between the program and everything outside it that a test must
// script or observe: message and input boxes, the beep, ending the program,
// the shell, printers and drives. The program always asks through host();
// the real program installs a Qt host, tests and the driver a ScriptHost.

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform
{

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Reply { OK, Cancel, Yes, No };

const char* buttonsName(Buttons b);
const char* iconName(Icon i);
const char* replyName(Reply r);
std::optional<Reply> replyFromName(const std::string& name);

class CupsSession;

// The printers the operator may choose among, "PDF" once among them; when
// the print server could not be asked, those that need none, and why.
struct PrinterList {
    std::vector<std::string> names;
    std::string failure;
};

// The printer one print action (a sheet, a batch run) prints on, asked for
// once for the whole action.
struct PrinterChoice {
    // The printer's name; empty when there is none to print on (none chosen,
    // or the chosen one is gone).
    std::string name;
    // With no printer: the default queue the user chose, when it is gone.
    std::string missing;
    // Set when the action cannot print at all: the cause, as a failed job
    // names it (the print server does not answer, or refused the lookup).
    std::string failure;
    // The action's dealings with the print server, for a CUPS queue.
    std::shared_ptr<CupsSession> session;
};

// What became of making a printer the default.
struct DefaultPrinterChange {
    // Every later print action of this run prints on it.
    bool made = false;
    // The warning's text, empty when all went well: why the printer was not
    // made the default, or why the choice holds only until the program ends.
    std::string warning;
    bool operator==(const DefaultPrinterChange&) const = default;
};

// Thrown by ScriptHost::endProgram so that a scripted run unwinds out of the
// handler that ended the program, as the real program would stop there.
struct ProgramEnded {
    int code;
};

class Host
{
  public:
    virtual ~Host() = default;
    virtual Reply messageBox(const std::string& text, const std::string& title, Buttons buttons,
                             Icon icon) = 0;
    // std::nullopt when the operator cancels.
    virtual std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                                const std::string& initial) = 0;
    virtual void beep() = 0;
    [[noreturn]] virtual void endProgram(int code) = 0;
    virtual void shellOpen(const std::string& url) = 0;
    virtual PrinterList printers() = 0;
    // Makes the printer the default for every later print action.
    virtual DefaultPrinterChange setDefaultPrinter(const std::string& name) = 0;
    virtual PrinterChoice choosePrinter() = 0;
    // Where a scripted run records its print jobs line by line; empty for a
    // host whose jobs go to real printers.
    virtual std::function<void(std::string)> printRecorder() { return {}; }
    // Root folders of the volumes a backup may go to.
    virtual std::vector<std::string> drives() = 0;
    // The wall clock, for names that carry the date and time.
    virtual std::time_t now() { return std::time(nullptr); }
};

Host& host();
// Installs a host; the previous one is returned so that tests can restore it.
std::unique_ptr<Host> setHost(std::unique_ptr<Host> h);

// Shorthands for the common boxes.
inline void warning(const std::string& text, const std::string& title)
{
    host().messageBox(text, title, Buttons::OK, Icon::Exclamation);
}
inline bool askOkCancel(const std::string& text, const std::string& title)
{
    return host().messageBox(text, title, Buttons::OKCancel, Icon::Question) == Reply::OK;
}

// A host for tests and the script driver: replies come from a queue, and
// every exchange is recorded as one line of text.
class ScriptHost : public Host
{
  public:
    ScriptHost();
    void queueReply(Reply r);
    void queueText(std::string text);
    std::vector<std::string> takeEvents();
    const std::vector<std::string>& events() const { return events_; }
    void setPrinters(std::vector<std::string> names) { printers_ = std::move(names); }
    void setDrives(std::vector<std::string> roots) { drives_ = std::move(roots); }
    // Print jobs, one line per drawing operation, for the driver's "prints".
    void recordPrint(std::string line) { prints_.push_back(std::move(line)); }
    std::vector<std::string> takePrints();

    Reply messageBox(const std::string& text, const std::string& title, Buttons buttons,
                     Icon icon) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& initial) override;
    void beep() override;
    [[noreturn]] void endProgram(int code) override;
    void shellOpen(const std::string& url) override;
    PrinterList printers() override { return {printers_, {}}; }
    DefaultPrinterChange setDefaultPrinter(const std::string& name) override;
    // The default printer when it is among the offered ones.
    PrinterChoice choosePrinter() override;
    std::function<void(std::string)> printRecorder() override
    {
        return [this](std::string line) { recordPrint(std::move(line)); };
    }
    std::vector<std::string> drives() override { return drives_; }
    // A fixed instant, so that scripted runs name their files alike.
    std::time_t now() override { return 1168822800; } // 2007-01-15 10:00 in Japan

  private:
    struct Queued {
        std::optional<Reply> reply;
        std::optional<std::string> text;
    };
    std::vector<Queued> queue_;
    std::vector<std::string> events_;
    std::vector<std::string> printers_;
    std::vector<std::string> drives_;
    std::vector<std::string> prints_;
    std::string default_;
};

} // namespace platform
