#pragma once
// A window of the program. Windows are created on first reference, hidden,
// and run their Form_Load once; they reach each other by name through the
// registry below, writing controls and pressing buttons as the program's
// windows always have.

#include "platform/controls.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform
{

class Form : public QWidget
{
  public:
    explicit Form(std::string name);
    ~Form() override;

    const std::string& formName() const { return name_; }
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& c) { setWindowTitle(c); }
    void setSizeTwips(int width, int height);
    void setBackColor(std::uint32_t bgr);

    // Shows the window, raised in front of the others and active. A window
    // that another is brought in front of before the window manager has put
    // it on the screen gives the front back to that one when it appears.
    void showForm();
    void hideForm() { hide(); }
    bool visibleForm() const { return isVisible(); }

    // Runs once, right after the window is created.
    virtual void Form_Load() {}
    // Runs when the window is closed from its frame (reason 0) or unloaded
    // by the program (reason 1); setting cancel keeps it open.
    virtual void Form_QueryUnload(int& cancel, int reason)
    {
        (void)cancel;
        (void)reason;
    }

    // Controls by name; nullptr when the window has none of that name.
    Control* control(const std::string& name) const;
    const std::map<std::string, Control*>& controls() const { return controls_; }

    // Moves the focus to the next control in tab order, as the Tab key does.
    void sendTab();
    // Tab order as a list of controls, first to last.
    void setTabOrder(const std::vector<Control*>& order);

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    friend class Control;
    void addControl(Control* c);
    void removeControl(Control* c);

    std::string name_;
    std::map<std::string, Control*> controls_;
    // Shown, and not yet on the screen.
    bool awaitingScreen_ = false;
};

// A window's controls kept by their number, as the ledger and the
// declarations keep their boxes: a posting reads and writes hundreds of
// them, each found by its index rather than searched for.
template <class T> class NumberedControls
{
  public:
    // The control of that number; std::out_of_range when there is none.
    T& at(int number) const
    {
        const auto n = static_cast<std::size_t>(number);
        if (number < 0 || n >= items_.size() || !items_[n])
            throw std::out_of_range("no control numbered " + std::to_string(number));
        return *items_[n];
    }
    // Keeps the control under its number, in place of any kept there.
    void put(int number, std::unique_ptr<T> control)
    {
        if (number < 0)
            throw std::out_of_range("no control numbered " + std::to_string(number));
        const auto n = static_cast<std::size_t>(number);
        if (n >= items_.size())
            items_.resize(n + 1);
        items_[n] = std::move(control);
    }

  private:
    std::vector<std::unique_ptr<T>> items_;
};

// Where a window of that size opens inside the available area: centred on
// its first showing (placed false), else where it was, moved in as far as
// needed; the window manager's frame is allowed for.
QPoint placementOnScreen(const QRect& available, const QSize& size, const QPoint& wanted,
                         bool placed);

using FormFactory = std::function<std::unique_ptr<Form>()>;

void registerForm(const std::string& name, FormFactory factory);
bool isRegisteredForm(const std::string& name);
std::vector<std::string> registeredForms();
// The window of that name, created hidden with its Form_Load on first use.
Form& form(const std::string& name);
Form* existingForm(const std::string& name);
// The shown window brought to the front last, so the one in front and
// active; nullptr when no window is shown.
const Form* frontForm();
// Unloads the window: it is gone until its next reference creates it anew.
void unloadForm(const std::string& name);
// Destroys every window (between tests).
void unloadAllForms();

template <class T> T& formAs(const std::string& name)
{
    auto* f = dynamic_cast<T*>(&form(name));
    if (!f)
        throw std::logic_error("window " + name + " is not of the expected kind");
    return *f;
}

// "Form2.Text11" → the control, creating its window when needed.
Control& controlAt(const std::string& path);
template <class T> T& ctl(const std::string& path)
{
    auto* c = dynamic_cast<T*>(&controlAt(path));
    if (!c)
        throw std::logic_error("control " + path + " is not of the expected kind");
    return *c;
}

// The ways one window acts on another.
void setText(const std::string& path, const QString& text);
QString text(const std::string& path);
void setCaption(const std::string& path, const QString& caption);
void press(const std::string& path);
void showForm(const std::string& name);
void hideForm(const std::string& name);

} // namespace platform
