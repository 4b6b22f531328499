#include "platform/keytracker.h"

#include "platform/application.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>

namespace platform
{

KeyTracker::KeyTracker(QObject* application) : QObject(application) {}

bool KeyTracker::isNewStroke(const QKeyEvent& press) const
{
    if (press.isAutoRepeat())
        return false;
    // A press at the very instant of the key's release is the window system
    // repeating a held key without saying so, as X does for keys sent
    // through XTEST; no hand lets go and presses again within a millisecond.
    // Events made up by the program carry no time and are always strokes.
    const auto it = lastReleases_.find(press.key());
    return press.timestamp() == 0 || it == lastReleases_.end() || it->second != press.timestamp();
}

bool KeyTracker::heldSince(const QKeyEvent& press, Mark mark) const
{
    if (isNewStroke(press))
        return false;
    // A key held down since before the program saw it strike counts as
    // struck before any mark.
    const auto it = lastStrokes_.find(press.key());
    return it == lastStrokes_.end() || it->second <= mark;
}

void KeyTracker::addGate(InputGate& gate)
{
    gates_.push_back(&gate);
}

void KeyTracker::removeGate(InputGate& gate)
{
    gates_.erase(std::remove(gates_.begin(), gates_.end(), &gate), gates_.end());
}

void KeyTracker::note(const QKeyEvent& e)
{
    if (e.type() == QEvent::KeyRelease) {
        if (!e.isAutoRepeat())
            lastReleases_[e.key()] = e.timestamp();
    } else if (isNewStroke(e)) {
        lastStrokes_[e.key()] = ++strokes_;
    }
}

bool KeyTracker::eventFilter(QObject* watched, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!key && gates_.empty())
        return false;
    if (key)
        runCaught([&] { note(*static_cast<QKeyEvent*>(event)); });
    // The gates judge even when the noting failed: the held wait still holds.
    bool heldBack = false;
    runCaught([&] {
        for (auto gate = gates_.rbegin(); gate != gates_.rend() && !heldBack; ++gate)
            heldBack = (*gate)->holdsBack(watched, event);
    });
    return heldBack;
}

KeyTracker& keyTracker()
{
    static QPointer<KeyTracker> tracker;
    if (!tracker) {
        QCoreApplication* application = QCoreApplication::instance();
        tracker = new KeyTracker(application);
        application->installEventFilter(tracker);
    }
    return *tracker;
}

} // namespace platform
