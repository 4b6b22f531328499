// Waiting for work off the GUI thread: the windows' timers and painting go
// on, the operator's input is thrown away rather than queued, and the wait
// ends at its deadline.

#include "platform/heldwait.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using platform::Clock;
using namespace std::chrono_literals;

TEST(WaitHoldingInput, TimersFireWhileInputIsHeldBack)
{
    QPushButton button;
    QLineEdit box;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.show();
    box.show();

    std::atomic<bool> done{false};
    std::thread worker([&] {
        std::this_thread::sleep_for(300ms);
        done = true;
    });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks != 3)
            return;
        // The operator clicks and types while the program waits; a close
        // box would close the window.
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &press);
        QCoreApplication::sendEvent(&button, &release);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&box, &key);
        QCloseEvent close;
        QCoreApplication::sendEvent(&button, &close);
    });
    timer.start(10);
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(platform::waitHoldingInput([&] { return done.load(); }, start + 5s));
    worker.join();
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(box.text(), QString());
    EXPECT_TRUE(button.isVisible());

    // Afterwards input reaches the windows again.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QCoreApplication::sendEvent(&box, &key);
    EXPECT_EQ(box.text(), QStringLiteral("b"));
}

TEST(WaitHoldingInput, EndsAtTheDeadline)
{
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(platform::waitHoldingInput([] { return false; }, start + 200ms));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 200ms);
    EXPECT_LT(waited, 2s);
}
