#include "platform/form.h"

#include "platform/application.h"

#include <QCloseEvent>
#include <QPalette>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace platform
{

namespace
{
struct Registry {
    std::map<std::string, FormFactory> factories;
    std::map<std::string, std::unique_ptr<Form>> live;
};
Registry& registry()
{
    static Registry r;
    return r;
}
} // namespace

Form::Form(std::string name) : QWidget(nullptr), name_(std::move(name))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(vbFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
}

namespace
{
// Windows in the order they were last brought to the front, the front one
// last: the window system keeps the real order and does not tell it.
std::vector<const Form*>& raisedOrder()
{
    static std::vector<const Form*> order;
    return order;
}
void forgetRaised(const Form* f)
{
    auto& order = raisedOrder();
    order.erase(std::remove(order.begin(), order.end(), f), order.end());
}
} // namespace

Form::~Form()
{
    forgetRaised(this);
}

void Form::setSizeTwips(int width, int height)
{
    resize(twips(width), twips(height));
}

void Form::setBackColor(std::uint32_t bgr)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, vbColor(bgr));
    setPalette(p);
    setAutoFillBackground(true);
}

namespace
{
// Room for the frame that the window manager draws around a window: its
// title bar above, thin borders on the other sides.
constexpr int kFrameTop = 40, kFrameSide = 8;
} // namespace

QPoint placementOnScreen(const QRect& available, const QSize& size, const QPoint& wanted,
                         bool placed)
{
    // A window's position is that of its frame's top-left corner.
    const int right = available.right() + 1 - size.width() - 2 * kFrameSide;
    const int bottom = available.bottom() + 1 - size.height() - kFrameTop - kFrameSide;
    QPoint p = placed ? wanted
                      : QPoint(available.left() + (available.width() - size.width()) / 2,
                               available.top() + (available.height() - size.height()) / 2);
    // Too big a window keeps its top-left corner (title bar and first
    // controls) on the screen.
    p.setX(std::max(std::min(p.x(), right), available.left()));
    p.setY(std::max(std::min(p.y(), bottom), available.top()));
    return p;
}

void Form::showForm()
{
    // Windows open wholly inside the screen's available area, whatever the
    // window manager would choose.
    if (QScreen* s = screen()) {
        const QPoint at =
            placementOnScreen(s->availableGeometry(), size(), pos(), testAttribute(Qt::WA_Moved));
        if (at != pos() || !testAttribute(Qt::WA_Moved))
            move(at);
    }
    const bool appearing = !isVisible();
    show();
    raise();
    activateWindow();
    forgetRaised(this);
    raisedOrder().push_back(this);
    // A window manager maps a window some time after it is asked to, and Qt
    // activates a window only once it is mapped: a window brought to the
    // front after this one would end up behind it.
    if (appearing && windowHandle()) {
        awaitingScreen_ = true;
        windowHandle()->installEventFilter(this);
    }
}

bool Form::eventFilter(QObject* watched, QEvent* e)
{
    // The exposure that counts is the first after the window was mapped; an
    // earlier one may still tell of its unmapping when it was hidden.
    if (awaitingScreen_ && e->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        awaitingScreen_ = false;
        runCaught([this] {
            const Form* front = frontForm();
            if (front && front != this) {
                // Raised and activated again after the window manager has
                // handled this one, without changing which came to the front
                // last.
                auto* again = const_cast<Form*>(front);
                again->raise();
                again->activateWindow();
            }
        });
    }
    return QWidget::eventFilter(watched, e);
}

const Form* frontForm()
{
    const auto& order = raisedOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

Control* Form::control(const std::string& name) const
{
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

void Form::addControl(Control* c)
{
    if (!controls_.emplace(c->name(), c).second)
        throw std::logic_error("window " + name_ + " has two controls named " + c->name());
}

void Form::removeControl(Control* c)
{
    auto it = controls_.find(c->name());
    if (it != controls_.end() && it->second == c)
        controls_.erase(it);
}

void Form::sendTab()
{
    QWidget* start = focusWidget();
    if (!start)
        start = this;
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (w->window() != this)
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Form::setTabOrder(const std::vector<Control*>& order)
{
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
}

void Form::closeEvent(QCloseEvent* e)
{
    // A window whose unload handler failed stays, with what it holds.
    bool stays = true;
    runCaught([&] {
        int cancel = 0;
        Form_QueryUnload(cancel, 0);
        stays = cancel != 0;
    });
    if (stays) {
        e->ignore();
        return;
    }
    e->accept();
    // Closing from the frame unloads: the window's next use creates it anew,
    // with its Form_Load and without what it held.
    unloadForm(name_);
}

void registerForm(const std::string& name, FormFactory factory)
{
    registry().factories[name] = std::move(factory);
}

bool isRegisteredForm(const std::string& name)
{
    return registry().factories.count(name) != 0;
}

std::vector<std::string> registeredForms()
{
    std::vector<std::string> out;
    for (auto& [n, f] : registry().factories)
        out.push_back(n);
    return out;
}

Form& form(const std::string& name)
{
    auto& r = registry();
    if (auto it = r.live.find(name); it != r.live.end())
        return *it->second;
    auto fit = r.factories.find(name);
    if (fit == r.factories.end())
        throw std::logic_error("no window named " + name);
    auto created = fit->second();
    Form& f = *created;
    r.live.emplace(name, std::move(created));
    f.Form_Load();
    return f;
}

Form* existingForm(const std::string& name)
{
    auto& r = registry();
    auto it = r.live.find(name);
    return it == r.live.end() ? nullptr : it->second.get();
}

void unloadForm(const std::string& name)
{
    auto& r = registry();
    auto it = r.live.find(name);
    if (it == r.live.end())
        return;
    // The window may be running the handler that unloads it: let Qt delete it
    // once that handler has returned.
    Form* f = it->second.release();
    r.live.erase(it);
    f->hide();
    f->deleteLater();
}

void unloadAllForms()
{
    auto& r = registry();
    auto live = std::move(r.live);
    r.live.clear();
    live.clear();
}

Control& controlAt(const std::string& path)
{
    auto dot = path.find('.');
    if (dot == std::string::npos)
        throw std::logic_error("not a control path: " + path);
    Form& f = form(path.substr(0, dot));
    Control* c = f.control(path.substr(dot + 1));
    if (!c)
        throw std::logic_error("no control " + path);
    return *c;
}

void setText(const std::string& path, const QString& t)
{
    Control& c = controlAt(path);
    if (auto* tb = dynamic_cast<TextBox*>(&c))
        tb->setText(t);
    else if (auto* lb = dynamic_cast<Label*>(&c))
        lb->setCaption(t);
    else
        throw std::logic_error("control " + path + " holds no text");
}

QString text(const std::string& path)
{
    Control& c = controlAt(path);
    if (auto* tb = dynamic_cast<TextBox*>(&c))
        return tb->text();
    if (auto* lb = dynamic_cast<Label*>(&c))
        return lb->caption();
    if (auto* b = dynamic_cast<CommandButton*>(&c))
        return b->caption();
    throw std::logic_error("control " + path + " holds no text");
}

void setCaption(const std::string& path, const QString& caption)
{
    Control& c = controlAt(path);
    if (auto* b = dynamic_cast<CommandButton*>(&c))
        b->setCaption(caption);
    else if (auto* fr = dynamic_cast<Frame*>(&c))
        fr->setCaption(caption);
    else
        setText(path, caption);
}

void press(const std::string& path)
{
    ctl<CommandButton>(path).press();
}
void showForm(const std::string& name)
{
    form(name).showForm();
}
void hideForm(const std::string& name)
{
    form(name).hideForm();
}

} // namespace platform
