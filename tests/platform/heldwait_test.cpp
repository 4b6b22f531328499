// Waiting for work off the GUI thread: the windows' timers and painting go
// on, the operator's input is thrown away rather than queued, a box that
// opens meanwhile can be answered, and the wait ends at its deadline.

#include "platform/controls.h"
#include "platform/core/host.h"
#include "platform/heldwait.h"
#include "platform/qthost.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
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
    // Joined however the test ends, so that it never ends the process.
    std::jthread worker([&] {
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

TEST(WaitHoldingInput, TypingThroughAnInputMethodAndDropsAreHeldToo)
{
    QLineEdit box;
    box.show();
    box.activateWindow();
    box.setFocus();
    auto commit = [&] {
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("あ"));
        QCoreApplication::sendEvent(&box, &typed);
    };
    QMimeData dragged;
    dragged.setText(QStringLiteral("山田"));
    const QPoint inside(5, 5);
    struct Case {
        const char* input;
        std::function<void()> deliver;
    } cases[] = {
        {"input method commit", commit},
        {"drop",
         [&] {
             QDragEnterEvent enter(inside, Qt::CopyAction, &dragged, Qt::LeftButton,
                                   Qt::NoModifier);
             QCoreApplication::sendEvent(&box, &enter);
             QDragMoveEvent move(inside, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(&box, &move);
             QDropEvent drop(inside, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(&box, &drop);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        bool delivered = false;
        QTimer::singleShot(20, [&] {
            c.deliver();
            delivered = true;
        });
        EXPECT_TRUE(platform::waitHoldingInput([&] { return delivered; }, Clock::now() + 5s));
        EXPECT_EQ(box.text(), QString());
    }
    // Afterwards the input method types again.
    commit();
    EXPECT_EQ(box.text(), QStringLiteral("あ"));
}

namespace
{
// Answers the box that stands open, once it is up.
QWidget* openBox()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}
} // namespace

TEST(WaitHoldingInput, AnErrorBoxOpenedDuringTheWaitCanBeAnswered)
{
    const testing_support::TempFolder folder("rakumore-heldwait-test");
    const std::filesystem::path settings = folder.path() / "rakumore.conf";
    auto previous = platform::setHost(std::make_unique<platform::QtHost>(settings.string()));
    // A control's handler that a timer runs while the program waits fails,
    // and its error box opens in the middle of the wait.
    platform::CommandButton failing(nullptr, "Command1");
    failing.onClick = [] { throw std::runtime_error("遅れて起きたエラー"); };

    auto key = [](Qt::Key k) {
        return [k](QWidget* box) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
            QCoreApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &press);
        };
    };
    struct Case {
        const char* answer;
        std::function<void(QWidget*)> answerBox;
    } cases[] = {
        {"Enter", key(Qt::Key_Return)},
        {"Esc", key(Qt::Key_Escape)},
        {"close()", [](QWidget* box) { box->close(); }},
        {"done(0)", [](QWidget* box) { qobject_cast<QDialog*>(box)->done(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        bool answered = false, stuck = false;
        QTimer::singleShot(20, [&] { failing.click(); });
        QTimer answering;
        const Clock::time_point start = Clock::now();
        QObject::connect(&answering, &QTimer::timeout, [&] {
            QWidget* box = openBox();
            if (!box)
                return;
            if (!answered) {
                answered = true;
                c.answerBox(box);
            } else if (Clock::now() - start > 3s) {
                // The answer did not close it: hidden, so that the test ends.
                stuck = true;
                box->hide();
            }
        });
        answering.start(50);
        const Clock::time_point deadline = start + 5s;
        // The wait's own work is done once the box is answered.
        EXPECT_TRUE(platform::waitHoldingInput([&] { return answered && !openBox(); }, deadline));
        EXPECT_LT(Clock::now(), deadline);
        EXPECT_TRUE(answered);
        EXPECT_FALSE(stuck);
        EXPECT_EQ(openBox(), nullptr);
    }
    platform::setHost(std::move(previous));
}

TEST(WaitHoldingInput, EndsAtTheDeadline)
{
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(platform::waitHoldingInput([] { return false; }, start + 200ms));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 200ms);
    EXPECT_LT(waited, 2s);
}
