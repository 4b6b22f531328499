#pragma once
// What the keyboard has done, as the whole program has seen it. A key held
// down comes again and again: flagged as repeated, or (X, for keys sent
// through XTEST) as plain pairs of release and press at one instant. The
// tracker tells a new stroke of a key from such a repeat: a button presses
// once for a held key, and a key already held down when a box opens does not
// answer the box, while a key struck in the box repeats there as usual.
//
// The tracker is the application's one event filter. It notes every key
// before anything may keep the event from its window, then asks the gates
// that stand open (the held wait, the boxes): so a release that the held
// wait drops still makes the press paired with it a repeat.

#include <QObject>

#include <cstdint>
#include <map>
#include <vector>

class QKeyEvent;

namespace platform
{

// Keeps some of the application's events from the objects they were sent to
// while it stands in the tracker.
class InputGate
{
  public:
    InputGate() = default;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    // True keeps the event from `receiver`. Asked after the tracker has
    // noted the event; what it throws is shown as the error box and the
    // event goes on to its receiver.
    virtual bool holdsBack(QObject* receiver, QEvent* event) = 0;

  protected:
    ~InputGate() = default;
};

class KeyTracker : public QObject
{
  public:
    // A point in the run of key strokes, to tell later which keys were
    // struck since.
    using Mark = std::uint64_t;

    // True when the press is a new stroke of its key, not a repeat of a key
    // held down.
    bool isNewStroke(const QKeyEvent& press) const;
    Mark mark() const { return strokes_; }
    // True when the press repeats a key that has been held down since before
    // the mark: it has not been struck anew since.
    bool heldSince(const QKeyEvent& press, Mark mark) const;

    // The gates are asked newest first; the first that holds an event back
    // keeps it from the others too. A gate stays until it is taken out.
    void addGate(InputGate& gate);
    void removeGate(InputGate& gate);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit KeyTracker(QObject* application);
    friend KeyTracker& keyTracker();
    void note(const QKeyEvent& e);

    // When each key was last let go of, by the window system's clock.
    std::map<int, quint64> lastReleases_;
    // The stroke count at each key's last new stroke.
    std::map<int, Mark> lastStrokes_;
    Mark strokes_ = 0;
    std::vector<InputGate*> gates_;
};

// The application's tracker, owned by the application object and made on
// first use. The program makes it with the application object, so that it
// has seen every key; needs that object.
KeyTracker& keyTracker();

} // namespace platform
