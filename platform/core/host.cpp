/*
 * Keeps the one process-wide Host that host() hands out, creating a ScriptHost on first use until
 * setHost swaps in another, and turns the box enums into the names that scripted lines use.
 * ScriptHost answers messageBox and inputBox from one shared first-in-first-out queue, fits each
 * reply to the box's buttons, and records every exchange as a single event line, which takeEvents
 * drains.
 */
#include "platform/core/host.h"

#include <algorithm>

namespace platform
{

namespace
{
// A function-local static, so the default ScriptHost exists from the first call of host() or
// setHost on.
std::unique_ptr<Host>& current()
{
    static std::unique_ptr<Host> h = std::make_unique<ScriptHost>();
    return h;
}
} // namespace

Host& host()
{
    return *current();
}

std::unique_ptr<Host> setHost(std::unique_ptr<Host> h)
{
    // The swap leaves the new host installed and hands back the previous one, so a test can put it
    // back the same way.
    std::swap(current(), h);
    return h;
}

// A value outside the enum gets "?" rather than no name, and the same holds for iconName and
// replyName.
const char* buttonsName(Buttons b)
{
    switch (b) {
    case Buttons::OK:
        return "OK";
    case Buttons::OKCancel:
        return "OKCancel";
    case Buttons::YesNo:
        return "YesNo";
    case Buttons::YesNoCancel:
        return "YesNoCancel";
    }
    return "?";
}

const char* iconName(Icon i)
{
    switch (i) {
    case Icon::None:
        return "none";
    case Icon::Critical:
        return "critical";
    case Icon::Question:
        return "question";
    case Icon::Exclamation:
        return "exclamation";
    case Icon::Information:
        return "information";
    }
    return "?";
}

const char* replyName(Reply r)
{
    switch (r) {
    case Reply::OK:
        return "OK";
    case Reply::Cancel:
        return "Cancel";
    case Reply::Yes:
        return "Yes";
    case Reply::No:
        return "No";
    }
    return "?";
}

// The inverse of replyName: an exact, case-sensitive match against the four names; anything else
// gives std::nullopt.
std::optional<Reply> replyFromName(const std::string& name)
{
    for (Reply r : {Reply::OK, Reply::Cancel, Reply::Yes, Reply::No})
        if (name == replyName(r))
            return r;
    return std::nullopt;
}

// A fresh scripted host offers only "PDF", and that is its default.
ScriptHost::ScriptHost() : printers_{"PDF"}, default_{"PDF"} {}

void ScriptHost::queueReply(Reply r)
{
    queue_.push_back({r, std::nullopt});
}
void ScriptHost::queueText(std::string text)
{
    queue_.push_back({std::nullopt, std::move(text)});
}

// Swapping with an empty vector drains the log, so the next take sees only later events.
std::vector<std::string> ScriptHost::takeEvents()
{
    std::vector<std::string> out;
    out.swap(events_);
    return out;
}

namespace
{
// A box's reply must fit its buttons: a queued Cancel for an OK-only box is OK.
Reply fitReply(Reply r, Buttons b)
{
    // For example, a queued Yes for an OKCancel box becomes OK, and a queued OK for a YesNoCancel
    // box becomes Yes; Cancel and No stand for each other on two-button boxes.
    switch (b) {
    case Buttons::OK:
        return Reply::OK;
    case Buttons::OKCancel:
        return (r == Reply::Cancel || r == Reply::No) ? Reply::Cancel : Reply::OK;
    case Buttons::YesNo:
        return (r == Reply::No || r == Reply::Cancel) ? Reply::No : Reply::Yes;
    case Buttons::YesNoCancel:
        if (r == Reply::OK)
            return Reply::Yes;
        return r;
    }
    return r;
}

// Drops CR and writes LF as a backslash and "n", so a box of several lines still logs as one event
// line.
std::string oneLine(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}
} // namespace

Reply ScriptHost::messageBox(const std::string& text, const std::string& title, Buttons buttons,
                             Icon icon)
{
    // With an empty queue, or a queued text entry, the reply starts as OK before fitReply, so a
    // YesNo box answers Yes.
    Reply r = Reply::OK;
    if (!queue_.empty()) {
        Queued q = queue_.front();
        queue_.erase(queue_.begin());
        r = q.reply ? *q.reply : Reply::OK;
    }
    r = fitReply(r, buttons);
    events_.push_back("box title=" + oneLine(title) + " text=" + oneLine(text) + " buttons=" +
                      buttonsName(buttons) + " icon=" + iconName(icon) + " reply=" + replyName(r));
    return r;
}

// A queued text is the input, a queued OK gives an empty string, and any other reply or an empty
// queue cancels; the title and initial text play no part.
std::optional<std::string> ScriptHost::inputBox(const std::string& prompt, const std::string&,
                                                const std::string&)
{
    std::optional<std::string> result;
    if (!queue_.empty()) {
        Queued q = queue_.front();
        queue_.erase(queue_.begin());
        if (q.text)
            result = q.text;
        else if (q.reply == Reply::OK)
            result = std::string();
    }
    events_.push_back("input prompt=" + oneLine(prompt) +
                      " reply=" + (result ? "text " + oneLine(*result) : std::string("Cancel")));
    return result;
}

std::vector<std::string> ScriptHost::takePrints()
{
    std::vector<std::string> out;
    out.swap(prints_);
    return out;
}

void ScriptHost::beep()
{
    events_.push_back("beep");
}

void ScriptHost::endProgram(int code)
{
    events_.push_back("exit " + std::to_string(code));
    // Logs the exit first, so takeEvents still shows it after the throw unwinds the caller.
    throw ProgramEnded{code};
}

void ScriptHost::shellOpen(const std::string& url)
{
    events_.push_back("shell " + url);
}

// A name not among the offered printers is refused with a warning and logs no event; the default
// stays as it was.
DefaultPrinterChange ScriptHost::setDefaultPrinter(const std::string& name)
{
    if (std::find(printers_.begin(), printers_.end(), name) == printers_.end())
        return {false, "「" + name + "」を通常使うプリンタにできませんでした。"};
    default_ = name;
    events_.push_back("default-printer " + name);
    return {true, {}};
}

PrinterChoice ScriptHost::choosePrinter()
{
    PrinterChoice choice;
    // When the default is not among the offered printers, for instance after setPrinters left
    // "PDF" out, the name stays empty, and missing and failure stay empty too.
    if (std::find(printers_.begin(), printers_.end(), default_) != printers_.end())
        choice.name = default_;
    return choice;
}

} // namespace platform
