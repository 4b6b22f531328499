/*
 * Runs a script of text commands against the program's registered windows. Each line is split into
 * verb, target and rest, handed to a handler that acts on a control as an operator would, and
 * answered on the output stream. A failing command writes an "error:" line, and the script goes
 * on. Between commands the posted events are delivered with drawing turned off. The ScriptHost
 * holds queued replies, printers, drives, events and prints. When the program ends, its last
 * events are told and the script stops.
 */
#include "platform/driver.h"

#include "platform/application.h"
#include "platform/core/host.h"
#include "platform/form.h"
#include "platform/leakcheck.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>

namespace platform
{

namespace
{

// Carries the text of an error line; caught writes it and the script goes on with the next line.
struct CommandError {
    std::string what;
};

std::string str(const QString& s)
{
    return s.toStdString();
}

// "Form2.Text11" → the control, never creating a window that is not registered.
Control& find(const std::string& path)
{
    // Only the first dot splits: "Form2.Text11" gives window "Form2" and control "Text11", and any
    // further dots stay in the control's part.
    auto dot = path.find('.');
    if (dot == std::string::npos)
        throw CommandError{"not a control: " + path};
    std::string formName = path.substr(0, dot);
    if (!isRegisteredForm(formName))
        throw CommandError{"unknown window: " + formName};
    Control* c = form(formName).control(path.substr(dot + 1));
    if (!c)
        throw CommandError{"unknown control: " + path};
    return *c;
}

// A control the operator could act on: a disabled one cannot be changed,
// pressed, typed into or chosen from, by the script as by hand.
Control& findEnabled(const std::string& path)
{
    Control& c = find(path);
    if (!c.widget()->isEnabled())
        throw CommandError{"disabled: " + path};
    return c;
}

void doSet(const std::string& path, const std::string& value)
{
    Control& c = findEnabled(path);
    QString v = QString::fromStdString(value);
    if (auto* t = dynamic_cast<TextBox*>(&c))
        t->setText(v);
    else if (auto* l = dynamic_cast<Label*>(&c))
        l->setCaption(v);
    else if (auto* o = dynamic_cast<OptionButton*>(&c)) {
        // Only exactly "0" or "1" is taken; "true" or " 1" is an error line.
        if (value != "0" && value != "1")
            throw CommandError{"an option takes 1 or 0: " + path};
        o->setValue(value == "1");
    } else if (auto* k = dynamic_cast<CheckBox*>(&c)) {
        if (value != "0" && value != "1")
            throw CommandError{"a check box takes 1 or 0: " + path};
        k->setValue(value == "1" ? 1 : 0);
    } else
        throw CommandError{"cannot set " + path};
}

void doPress(const std::string& path)
{
    Control& c = findEnabled(path);
    // A button is pressed, an option is only selected, and a check box is toggled: any nonzero
    // value becomes 0, and 0 becomes 1.
    if (auto* b = dynamic_cast<CommandButton*>(&c))
        b->press();
    else if (auto* o = dynamic_cast<OptionButton*>(&c))
        o->setValue(true);
    else if (auto* k = dynamic_cast<CheckBox*>(&c))
        k->setValue(k->value() ? 0 : 1);
    else
        throw CommandError{"cannot press " + path};
}

void doKey(const std::string& path, const std::string& key)
{
    Control& c = findEnabled(path);
    QWidget* w = c.widget();
    // Focus is set first so that the key reaches this control as a typed one would; Tab is handed
    // to the form, which moves focus on from here.
    w->setFocus(Qt::OtherFocusReason);
    if (key == "Tab") {
        c.form()->sendTab();
        return;
    }
    int qtKey = 0;
    QString text;
    if (key == "Enter") {
        qtKey = Qt::Key_Return;
        text = QStringLiteral("\r");
    } else if (key == "Space") {
        qtKey = Qt::Key_Space;
        text = QStringLiteral(" ");
    } else {
        text = QString::fromStdString(key);
        if (text.size() != 1)
            throw CommandError{"not a key: " + key};
        QChar ch = text[0];
        // A single ASCII character is sent as its uppercase code, which for letters and digits is
        // Qt's key code ('a' gives 0x41, Qt::Key_A). Any other character is sent with key 0 and
        // only its text.
        qtKey = ch.unicode() < 128 ? ch.toUpper().unicode() : 0;
    }
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    // A key that ended the program ends the script there.
    rethrowProgramEnd();
    // Not reached when the press ended the program, so no release follows it.
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}

void doSelect(const std::string& path, const std::string& index)
{
    Control& c = findEnabled(path);
    int i = 0;
    try {
        // Text that is not a number, or is outside int's range, is an error line. The upper bound
        // is checked below against the list's count.
        i = std::stoi(index);
    } catch (...) {
        throw CommandError{"not an index: " + index};
    }
    if (auto* l = dynamic_cast<ListBox*>(&c)) {
        if (i >= l->listCount())
            throw CommandError{"no item " + index + " in " + path};
        l->setListIndex(i);
    } else if (auto* d = dynamic_cast<DriveList*>(&c)) {
        if (i >= d->count())
            throw CommandError{"no item " + index + " in " + path};
        d->setListIndex(i);
    } else
        throw CommandError{"cannot select in " + path};
}

void doGet(const std::string& path, std::ostream& out)
{
    // A path without a dot names a window. A registered one that does not exist yet is told as an
    // empty caption and visible=0.
    if (path.find('.') == std::string::npos) {
        if (!isRegisteredForm(path))
            throw CommandError{"unknown window: " + path};
        Form* f = existingForm(path);
        out << path << ".caption=" << (f ? str(f->caption()) : std::string()) << "\n";
        out << path << ".visible=" << (f && f->isVisible() ? 1 : 0) << "\n";
        return;
    }
    Control& c = find(path);
    auto line = [&](const QString& v) { out << path << "=" << str(v) << "\n"; };
    if (auto* t = dynamic_cast<TextBox*>(&c))
        line(t->text());
    else if (auto* l = dynamic_cast<Label*>(&c))
        line(l->caption());
    else if (auto* b = dynamic_cast<CommandButton*>(&c))
        line(b->caption());
    else if (auto* o = dynamic_cast<OptionButton*>(&c))
        out << path << "=" << (o->value() ? 1 : 0) << "\n";
    else if (auto* k = dynamic_cast<CheckBox*>(&c))
        out << path << "=" << k->value() << "\n";
    else if (auto* fr = dynamic_cast<Frame*>(&c))
        line(fr->caption());
    else if (auto* lb = dynamic_cast<ListBox*>(&c)) {
        // Each item is told as "path[i]=text", followed by the selected index on a line of its
        // own.
        for (int i = 0; i < lb->listCount(); ++i)
            out << path << "[" << i << "]=" << str(lb->itemText(i)) << "\n";
        out << path << ".selected=" << lb->listIndex() << "\n";
    } else if (auto* d = dynamic_cast<DriveList*>(&c)) {
        for (int i = 0; i < d->count(); ++i)
            out << path << "[" << i << "]=" << str(d->itemText(i)) << "\n";
        out << path << ".selected=" << d->currentIndex() << "\n";
    } else if (auto* p = dynamic_cast<ProgressBar*>(&c)) {
        std::ostringstream v;
        v << p->value();
        out << path << "=" << v.str() << "\n";
    } else
        throw CommandError{"cannot get " + path};
}

void doAnswer(const std::string& rest, ScriptHost& host)
{
    // "text" alone queues an empty text, and "text abc" queues "abc". Anything else must be a
    // reply's name.
    if (rest.rfind("text", 0) == 0 && (rest.size() == 4 || rest[4] == ' ')) {
        host.queueText(rest.size() > 5 ? rest.substr(5) : std::string());
        return;
    }
    auto r = replyFromName(rest);
    if (!r)
        throw CommandError{"not a reply: " + rest};
    host.queueReply(*r);
}

std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    // Stream extraction splits on any run of whitespace, so "a  b" gives two words.
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Splits "verb target rest" where rest may be empty or hold blanks.
void split(const std::string& line, std::string& verb, std::string& target, std::string& rest)
{
    // "set Form1.Text1 a b" gives verb "set", target "Form1.Text1" and rest "a b". "events" gives
    // the verb alone, and two blanks in a row leave the target empty.
    auto a = line.find(' ');
    verb = line.substr(0, a);
    if (a == std::string::npos)
        return;
    auto b = line.find(' ', a + 1);
    target = line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    if (b != std::string::npos)
        rest = line.substr(b + 1);
}

} // namespace

int runDriver(std::istream& in, std::ostream& out, ScriptHost& host)
{
    int errors = 0;
    // Counts every error line; any error line makes the script's result 1.
    const auto error = [&](const std::string& what) {
        out << "error: " << what << "\n";
        ++errors;
    };
    // A failure of the driver's own work (memory that runs out) is an error
    // line, as a command's is, and the script goes on.
    const auto caught = [&](const auto& work) {
        try {
            work();
        } catch (const ProgramEnded&) {
            // A program end is passed on so that the loop below stops and reports it.
            throw;
        } catch (const CommandError& e) {
            error(e.what);
        } catch (const std::exception& e) {
            error(e.what());
        } catch (...) {
            error("an exception of unknown kind");
        }
    };
    // When the program ends, what it did last is told and the script stops.
    auto end = [&] {
        caught([&] {
            for (auto& ev : host.takeEvents())
                out << ev << "\n";
        });
        out.flush();
        return errors ? 1 : 0;
    };
    std::string line;
    try {
        while (std::getline(in, line)) {
            // A script written with CRLF line ends is read like one written with LF.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line[0] == '#')
                continue;
            caught([&] {
                std::string verb, target, rest;
                split(line, verb, target, rest);
                // The verbs that act on a control need a target. "answer" takes the whole line
                // after its first 7 characters, "answer " included.
                if (verb == "set" && !target.empty())
                    doSet(target, rest);
                else if (verb == "press" && !target.empty())
                    doPress(target);
                else if (verb == "key" && !target.empty())
                    doKey(target, rest);
                else if (verb == "select" && !target.empty())
                    doSelect(target, rest);
                else if (verb == "get" && !target.empty())
                    doGet(target, out);
                else if (verb == "answer")
                    doAnswer(line.size() > 7 ? line.substr(7) : std::string(), host);
                else if (verb == "printers") {
                    auto w = words(line.substr(8));
                    host.setPrinters(w);
                } else if (verb == "drives")
                    host.setDrives(words(line.substr(6)));
                else if (verb == "events") {
                    for (auto& e : host.takeEvents())
                        out << e << "\n";
                } else if (verb == "prints") {
                    for (auto& p : host.takePrints())
                        out << p << "\n";
                } else
                    throw CommandError{"unknown command: " + line};
                // Checked after every command, so a program end the command set off ends the
                // script there.
                rethrowProgramEnd();
            });
            // What the command queued (layouts, deletions and the like) runs
            // before the next command, as the program's event loop runs it
            // before the next input; left queued it piles up, and every later
            // event posted searches the pile. Nothing is drawn: no one sees
            // these windows, and drawing them would cost more than the work
            // itself.
            caught([] {
                for (const std::string& name : registeredForms())
                    if (Form* f = existingForm(name); f && f->updatesEnabled())
                        f->setUpdatesEnabled(false);
                QCoreApplication::processEvents();
                // Deferred deletions are delivered explicitly here, so that windows and controls
                // deleted by the command are gone before the next line.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                rethrowProgramEnd();
            });
            // Flushed after each command, so whoever reads the output sees each answer before the
            // next command runs.
            out.flush();
        }
    } catch (const ProgramEnded&) {
        return end();
    }
    // A line that could not be read (no memory left for it) ends the script
    // there, told.
    if (in.bad())
        error("the script could not be read on");
    return errors ? 1 : 0;
}

void endDriver(int status)
{
    std::cout.flush();
    // Flushes every C stream too, because std::_Exit below runs no atexit handlers and no static
    // destructors.
    std::fflush(nullptr);
    // The leak check runs last, once all the output is out.
    checkLeaksAtTheEnd();
    std::_Exit(status);
}

} // namespace platform
