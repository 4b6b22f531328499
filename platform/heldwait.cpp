#include "platform/heldwait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <thread>

namespace platform
{

namespace
{

// Swallows the operator's input to every window while it lives. Events are
// discarded, not queued: a click made while waiting must not land on the
// warning that may end the wait.
class InputHold : public QObject
{
  public:
    InputHold()
    {
        QCoreApplication::instance()->installEventFilter(this);
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~InputHold() override
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
        QCoreApplication::instance()->removeEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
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
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || Clock::now() >= deadline)
            loop.quit();
    });
    tick.start();
    loop.exec();
    return done();
}

} // namespace platform
