#include "platform/heldwait.h"

#include "platform/keytracker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <thread>

namespace platform
{

namespace
{

// Swallows the operator's input to every window while it lives. Events are
// discarded, not queued: a click made while waiting must not land on the
// warning that may end the wait. A message box that opens meanwhile (a
// handler's error, run by a timer) takes its input, so that it can be
// answered and the wait go on; Qt's modality holds the windows behind it.
// The keys it drops are noted all the same, by the key tracker, which sees
// them first.
class InputHold final : public InputGate
{
  public:
    InputHold() : gui_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (gui_)
            modalBefore_ = QGuiApplication::modalWindow();
        keyTracker().addGate(*this);
        if (gui_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~InputHold()
    {
        if (gui_ && !cursorLifted_)
            QGuiApplication::restoreOverrideCursor();
        keyTracker().removeGate(*this);
    }

    bool gui() const { return gui_; }

    // The wait cursor stands over the windows that wait, not over a box
    // that asks the operator.
    void followBox()
    {
        const bool box = boxWindow() != nullptr;
        if (box == cursorLifted_)
            return;
        cursorLifted_ = box;
        if (box)
            QGuiApplication::restoreOverrideCursor();
        else
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }

    bool holdsBack(QObject* watched, QEvent* event) override
    {
        if (QWindow* box = boxWindow(); box && windowOf(watched) == box)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
            return true;
        case QEvent::Close: {
            // The frame's close box: the window stays, as it does behind a
            // message box.
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (qobject_cast<QWindow*>(watched) || (widget && widget->isWindow())) {
                event->ignore();
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

  private:
    // The modal box opened since the wait began, if one is open.
    QWindow* boxWindow() const
    {
        if (!gui_)
            return nullptr;
        QWindow* modal = QGuiApplication::modalWindow();
        return modal && modal != modalBefore_ ? modal : nullptr;
    }
    static QWindow* windowOf(QObject* watched)
    {
        if (auto* window = qobject_cast<QWindow*>(watched))
            return window;
        if (auto* widget = qobject_cast<QWidget*>(watched))
            return widget->window()->windowHandle();
        return nullptr;
    }

    const bool gui_;
    QPointer<QWindow> modalBefore_;
    bool cursorLifted_ = false;
};

} // namespace

bool waitHoldingInput(const std::function<bool()>& done, Clock::time_point deadline)
{
    if (done())
        return true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        while (!done() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    }
    InputHold hold;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(10);
    // What done() throws is the caller's, out of Qt's frames.
    std::exception_ptr failed;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        try {
            if (failed || done() || Clock::now() >= deadline)
                loop.quit();
            else if (hold.gui())
                hold.followBox();
        } catch (...) {
            failed = std::current_exception();
            loop.quit();
        }
    });
    tick.start();
    loop.exec();
    if (failed)
        std::rethrow_exception(failed);
    return done();
}

} // namespace platform
