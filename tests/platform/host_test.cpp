#include "platform/core/host.h"
#include "platform/form.h"
#include "platform/heldwait.h"
#include "platform/qthost.h"
#include "tests/support/tempdrive.h"
#include "tests/support/unwritable.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace platform;

TEST(ScriptHost, RecordsBoxesAndReturnsQueuedReplies)
{
    ScriptHost h;
    h.queueReply(Reply::Cancel);
    EXPECT_EQ(h.messageBox("本当に削除しますか", "削除", Buttons::OKCancel, Icon::Question),
              Reply::Cancel);
    // With nothing queued a box is answered OK, an input box Cancel.
    EXPECT_EQ(h.messageBox("", "t", Buttons::OKCancel, Icon::Exclamation), Reply::OK);
    EXPECT_FALSE(h.inputBox("人数", "", ""));
    h.queueText("5");
    EXPECT_EQ(h.inputBox("人数", "", ""), "5");
    // A reply that does not fit the buttons becomes the one that does.
    h.queueReply(Reply::Cancel);
    EXPECT_EQ(h.messageBox("x", "t", Buttons::OK, Icon::None), Reply::OK);
    h.beep();
    h.shellOpen("mailto:a@example.com");
    EXPECT_EQ(
        h.takeEvents(),
        (std::vector<std::string>{
            "box title=削除 text=本当に削除しますか buttons=OKCancel icon=question reply=Cancel",
            "box title=t text= buttons=OKCancel icon=exclamation reply=OK",
            "input prompt=人数 reply=Cancel", "input prompt=人数 reply=text 5",
            "box title=t text=x buttons=OK icon=none reply=OK", "beep",
            "shell mailto:a@example.com"}));
    EXPECT_TRUE(h.takeEvents().empty());
}

TEST(ScriptHost, EndingTheProgramUnwinds)
{
    ScriptHost h;
    EXPECT_THROW(h.endProgram(0), ProgramEnded);
    EXPECT_EQ(h.takeEvents(), std::vector<std::string>{"exit 0"});
}

TEST(ScriptHost, DefaultPrinterMustBeOneOfThePrinters)
{
    ScriptHost h;
    h.setPrinters({"PDF", "Office"});
    EXPECT_EQ(h.setDefaultPrinter("Nope"),
              (DefaultPrinterChange{false, "「Nope」を通常使うプリンタにできませんでした。"}));
    EXPECT_EQ(h.choosePrinter().name, "PDF");
    EXPECT_EQ(h.setDefaultPrinter("Office"), (DefaultPrinterChange{true, ""}));
    EXPECT_EQ(h.choosePrinter().name, "Office");
    // A default that is no longer offered is no printer at all.
    h.setPrinters({"PDF"});
    EXPECT_EQ(h.choosePrinter().name, "");
    EXPECT_EQ(h.takeEvents(), std::vector<std::string>{"default-printer Office"});
}

TEST(QtHost, InputBoxButtonsSpeakJapanese)
{
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (auto* b : box->findChildren<QPushButton*>())
            captions << b->text();
        box->reject();
    });
    QtHost h;
    EXPECT_FALSE(h.inputBox("扶養家族は何人ですか(配偶者を含む）？", "", ""));
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
}

TEST(QtHost, AKeyHeldWhenABoxOpensDoesNotAnswerIt)
{
    // Enter held on a print button: the box that tells where the file went
    // must stay until the clerk presses a key anew.
    struct Case {
        const char* what;
        bool flaggedAsRepeat;
        bool releasedAtTheSameInstant;
        bool answers;
    } cases[] = {
        {"a repeat the window system flags", true, false, false},
        {"a release and press at one instant (X through XTEST)", false, true, false},
        {"a new stroke", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool stillOpenAfterTheKey = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QWidget* target = box->focusWidget() ? box->focusWidget() : box;
            const quint64 t = 1000;
            if (c.releasedAtTheSameInstant) {
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
                release.setTimestamp(t);
                QCoreApplication::sendEvent(target, &release);
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(),
                            c.flaggedAsRepeat);
            press.setTimestamp(c.releasedAtTheSameInstant ? t : t + 300);
            QCoreApplication::sendEvent(target, &press);
            QCoreApplication::processEvents();
            stillOpenAfterTheKey = box->isVisible();
            if (stillOpenAfterTheKey)
                box->close();
        });
        QtHost h;
        h.messageBox("PDF ファイルを次の場所に保存しました。", "源泉徴収票の印刷", Buttons::OK,
                     Icon::Information);
        EXPECT_EQ(stillOpenAfterTheKey, !c.answers);
    }
}

namespace
{

constexpr auto P = QEvent::KeyPress;
constexpr auto R = QEvent::KeyRelease;

struct KeyStep {
    QEvent::Type type;
    Qt::Key key;
    quint64 at; // the window system's clock, in ms
    bool repeated = false;
};

void sendKey(QWidget* to, const KeyStep& s)
{
    QString text;
    if (s.key == Qt::Key_Backspace)
        text = QStringLiteral("\b");
    else if (s.key == Qt::Key_Return)
        text = QStringLiteral("\r");
    QKeyEvent e(s.type, s.key, Qt::NoModifier, text, s.repeated);
    e.setTimestamp(s.at);
    QCoreApplication::sendEvent(to, &e);
}

} // namespace

TEST(QtHost, AKeyStruckInABoxRepeatsThereAndOneHeldSinceBeforePassesItBy)
{
    constexpr auto BS = Qt::Key_Backspace;
    struct Case {
        const char* what;
        std::vector<KeyStep> before; // to the window behind, before the box opens
        std::vector<KeyStep> inBox;
        const char* typedAfter;
        const char* answer;
    } cases[] = {
        {"Backspace held in the box, repeated as X pairs",
         {},
         {{P, BS, 100}, {R, BS, 600}, {P, BS, 600}, {R, BS, 633}, {P, BS, 633}, {R, BS, 700}},
         "",
         "12"},
        {"Backspace held in the box, repeats flagged",
         {},
         {{P, BS, 100},
          {R, BS, 600, true},
          {P, BS, 600, true},
          {R, BS, 633, true},
          {P, BS, 633, true},
          {R, BS, 700}},
         "",
         "12"},
        {"the left arrow held in the box",
         {},
         {{P, Qt::Key_Left, 100}, {R, Qt::Key_Left, 600}, {P, Qt::Key_Left, 600}},
         "x",
         "123x45"},
        {"Backspace held since before the box opened",
         {{P, BS, 100}},
         {{R, BS, 600}, {P, BS, 600}, {R, BS, 633, true}, {P, BS, 633, true}},
         "",
         "12345"},
        {"Backspace held since before, let go of and struck anew",
         {{P, BS, 100}},
         {{R, BS, 600}, {P, BS, 600}, {R, BS, 700}, {P, BS, 900}, {R, BS, 950}},
         "",
         "1234"},
    };
    QLineEdit behind;
    quint64 clock = 2'000'000;
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        // Each case at a later time than the last.
        clock += 10000;
        for (KeyStep& s : c.before)
            s.at += clock;
        for (KeyStep& s : c.inBox)
            s.at += clock;
        for (const KeyStep& s : c.before)
            sendKey(&behind, s);
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // What the clerk typed so far.
            edit->insert(QStringLiteral("12345"));
            for (const KeyStep& s : c.inBox)
                sendKey(edit, s);
            edit->insert(QString::fromUtf8(c.typedAfter));
            box->accept();
        });
        QtHost h;
        EXPECT_EQ(h.inputBox("扶養家族は何人ですか(配偶者を含む）？", "", ""),
                  std::string(c.answer));
    }
}

TEST(QtHost, EnterHeldOnAPrintButtonPrintsOnceAndTheBoxAfterItStaysOpen)
{
    QtHost h;
    CommandButton print(nullptr, "Command1");
    const quint64 t = 3'000'000;
    int prints = 0;
    bool openAfterTheRepeats = false, answeredByAStroke = false;
    print.onClick = [&] {
        if (++prints > 1)
            return;
        // The print server answers just after X sent the release half of a
        // repeat: the held wait drops it, and its press half reaches the box.
        int asked = 0;
        waitHoldingInput(
            [&] {
                if (++asked < 3)
                    return false;
                sendKey(&print, {R, Qt::Key_Return, t + 500});
                return true;
            },
            Clock::now() + std::chrono::seconds(5));
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QWidget* to = box->focusWidget() ? box->focusWidget() : box;
            sendKey(to, {P, Qt::Key_Return, t + 500});
            for (quint64 at = t + 533; at < t + 700; at += 33) {
                sendKey(to, {R, Qt::Key_Return, at});
                sendKey(to, {P, Qt::Key_Return, at});
            }
            sendKey(to, {R, Qt::Key_Return, t + 733, true});
            sendKey(to, {P, Qt::Key_Return, t + 733, true});
            QCoreApplication::processEvents();
            openAfterTheRepeats = box->isVisible();
            // Enter let go of and struck anew answers it.
            sendKey(to, {R, Qt::Key_Return, t + 800});
            sendKey(to, {P, Qt::Key_Return, t + 1000});
            QCoreApplication::processEvents();
            answeredByAStroke = !box->isVisible();
            if (box->isVisible())
                box->close();
        });
        h.messageBox("PDF ファイルを次の場所に保存しました。", "源泉徴収票の印刷", Buttons::OK,
                     Icon::Information);
    };
    sendKey(&print, {P, Qt::Key_Return, t + 100});
    EXPECT_EQ(prints, 1);
    EXPECT_TRUE(openAfterTheRepeats);
    EXPECT_TRUE(answeredByAStroke);
    // The stroke that answered the box, held on over the button: no print.
    sendKey(&print, {R, Qt::Key_Return, t + 1500});
    sendKey(&print, {P, Qt::Key_Return, t + 1500});
    EXPECT_EQ(prints, 1);
    sendKey(&print, {R, Qt::Key_Return, t + 1600});
    sendKey(&print, {P, Qt::Key_Return, t + 2000});
    EXPECT_EQ(prints, 2);
}

TEST(WindowPlacement, WindowsOpenInsideTheAvailableArea)
{
    const QRect screen(0, 0, 1600, 1170); // 1200 pixels less a 30-pixel panel
    const QSize ledger(675, 474);
    struct Case {
        QPoint wanted;
        bool placed;
    } cases[] = {{{0, 0}, false}, {{100, 900}, true}, {{1500, 1100}, true}, {{-50, -20}, true}};
    for (const auto& c : cases) {
        const QPoint at = placementOnScreen(screen, ledger, c.wanted, c.placed);
        // The frame (a title bar above, borders around) must fit as well.
        EXPECT_TRUE(screen.contains(QRect(at, ledger + QSize(16, 48)))) << at.x() << "," << at.y();
    }
    // A window already inside stays where the operator put it.
    EXPECT_EQ(placementOnScreen(screen, ledger, {200, 300}, true), QPoint(200, 300));
    // One larger than the screen keeps its title bar on it.
    EXPECT_EQ(placementOnScreen({0, 0, 640, 480}, ledger, {300, 300}, true), QPoint(0, 0));
}

// The operator's choice of the PDF printer where the settings file can or
// cannot keep it: the choice holds for the running program either way, and
// a file that cannot keep it is a warning that names it.
TEST(QtHostSettings, AChoiceTheFileCannotKeepIsAWarningNamingTheFileAndHoldsWhileTheProgramRuns)
{
    namespace fs = std::filesystem;
    enum class Place {
        Writable,
        FolderInItsPlace,
        FileNotWritable,
        FolderNotWritable,
        KeptAlready,
        Garbage,
        GarbageNotWritable
    };
    struct Case {
        const char* what;
        Place place;
        bool warns;
    } cases[] = {
        {"no file yet, nor its folder", Place::Writable, false},
        {"a folder in the file's place", Place::FolderInItsPlace, true},
        {"a file it may not write", Place::FileNotWritable, true},
        {"a folder it may not write in", Place::FolderNotWritable, true},
        {"a file it may not write that already holds the choice", Place::KeptAlready, false},
        {"a file of garbage, written over", Place::Garbage, false},
        {"a file of garbage it may not write", Place::GarbageNotWritable, true},
    };
    for (const Case& c : cases) {
        testing_support::TempDrive drive;
        const fs::path folder = drive.root() / ".config" / "rakumore";
        const fs::path file = folder / "rakumore.conf";
        // Only a first choice finds no folder: the program makes it.
        if (c.place != Place::Writable)
            fs::create_directories(folder);
        std::optional<testing_support::Unwritable> lock;
        switch (c.place) {
        case Place::Writable:
            break;
        case Place::FolderInItsPlace:
            fs::create_directories(file);
            break;
        case Place::FileNotWritable:
            std::ofstream(file) << "[other]\nkey=1\n";
            lock.emplace(file);
            break;
        case Place::FolderNotWritable:
            lock.emplace(folder);
            break;
        case Place::KeptAlready:
            std::ofstream(file) << "[printer]\ndefault=PDF\n";
            lock.emplace(file);
            break;
        case Place::Garbage:
        case Place::GarbageNotWritable:
            // Neither a section nor a key: what QSettings calls a format error.
            std::ofstream(file) << "\x01\xff[printer\nno key here\n";
            if (c.place == Place::GarbageNotWritable)
                lock.emplace(file);
            break;
        }
        if (lock && !lock->locked()) {
            std::printf("note: passed over \"%s\": this file system cannot refuse root\n", c.what);
            continue;
        }
        QtHost h(file.string());
        const DefaultPrinterChange change = h.setDefaultPrinter("PDF");
        EXPECT_TRUE(change.made) << c.what;
        if (c.warns) {
            EXPECT_EQ(change.warning, "設定をファイル「" + file.string() +
                                          "」に保存できませんでした。\n"
                                          "選んだプリンタ「PDF」は、このプログラムを終えるまで使"
                                          "います。")
                << c.what;
        } else {
            EXPECT_EQ(change.warning, "") << c.what;
            // Kept for the next start too, in the file itself.
            std::ifstream in(file);
            const std::string kept{std::istreambuf_iterator<char>(in), {}};
            EXPECT_NE(kept.find("default=PDF"), std::string::npos) << c.what << ": " << kept;
        }
        // The PDF printer asks no print server, so this is the running
        // program's choice alone.
        EXPECT_TRUE(h.pdfChosen()) << c.what;
        EXPECT_EQ(h.choosePrinter().name, "PDF") << c.what;
    }
}
