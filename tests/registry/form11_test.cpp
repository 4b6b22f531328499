/*
 * Drives the company registration window, Form11, through the platform helpers by control name, on
 * a TempDrive whose host logs each message box as a line of text and answers from a queue of
 * replies. SetUp registers the registry, year-end and printing forms, puts H18 in the year box and
 * presses two buttons; TearDown unloads all forms. A registration always sets the code and the
 * name and presses the register button. The tests check the files it leaves, the boxes logged and
 * the boxes it fills in other windows.
 */
#include "platform/core/files.h"
#include "platform/form.h"
#include "printing/forms.h"
#include "records/paths.h"
#include "registry/companyrecord.h"
#include "registry/form11.h"
#include "registry/forms.h"
#include "tests/support/tempdrive.h"
#include "yearend/forms.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::press;
using platform::setText;
using platform::text;

class CompanyWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        registry::registerRegistryForms();
        yearend::registerYearEndForms();
        printing::registerPrintingForms();
        setText("Form11.Text24", QStringLiteral("H18"));
        press("Form11.Command36");
        press("Form11.Command9");
    }
    void TearDown() override { platform::unloadAllForms(); }

    static void typeEnter(QWidget* w)
    {
        // Sends a Return key press, with "\r" as its text, straight to the given widget.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w, &down);
    }
    void registerCompany(const QString& code, const QString& name)
    {
        setText("Form11.Text1", code);
        setText("Form11.Text3", name);
        press("Form11.Command4");
    }

    testing_support::TempDrive drive;
};

TEST_F(CompanyWindow, EnterMovesThroughTheFourBoxesAndRegistersNothing)
{
    auto& f = platform::formAs<registry::Form11>("Form11");
    f.showForm();
    f.Text1.setText(QStringLiteral("7"));
    f.Text1.setFocus();
    // Each Enter must pass the focus on, from Text1 to Text3, Text5 and Text12, without
    // registering anything, so the data root is never created.
    for (QWidget* expected : {static_cast<QWidget*>(&f.Text3), static_cast<QWidget*>(&f.Text5),
                              static_cast<QWidget*>(&f.Text12)}) {
        typeEnter(f.focusWidget());
        EXPECT_EQ(f.focusWidget(), expected);
    }
    EXPECT_FALSE(std::filesystem::exists(records::dataRoot()));
}

TEST_F(CompanyWindow, AFolderOfTheDataTreeThatCannotBeMadeIsNamed)
{
    // A file stands where the year's folder belongs.
    drive.writeRecord("年末調整/H18年末調整", {"1"});
    registerCompany(QStringLiteral("7"), QStringLiteral("株式会社甲"));
    // A single box is shown, titled for registration, which names the folder's full path after a
    // literal "\n" and before a space.
    const auto ev = drive.host().takeEvents();
    ASSERT_EQ(ev.size(), 1u);
    const std::string folder = (drive.root() / "年末調整/H18年末調整").string();
    EXPECT_EQ(ev[0].rfind("box title=会社登録 text=", 0), 0u) << ev[0];
    EXPECT_NE(ev[0].find("\\n" + folder + " "), std::string::npos) << ev[0];
    EXPECT_FALSE(drive.exists("年末調整/年調法人名/7.txt"));
}

TEST_F(CompanyWindow, OverwriteCancelledKeepsTheFileByteForByte)
{
    registerCompany(QStringLiteral("7"), QStringLiteral("株式会社甲"));
    const std::string before = drive.readBytes("年末調整/年調法人名/7.txt");
    ASSERT_FALSE(before.empty());
    // The insurance window's heading box takes the code of each registration.
    EXPECT_EQ(text("Form4.Text1"), QStringLiteral("7"));
    // A value that is not a code is put in the box, so a write into it would show.
    setText("Form4.Text1", QStringLiteral("生命保険会社等"));

    // Two replies are queued for two questions; Cancel as the second must leave the file and the
    // insurance window's box as they were.
    drive.host().queueReply(platform::Reply::OK);
    drive.host().queueReply(platform::Reply::Cancel);
    registerCompany(QStringLiteral("7"), QStringLiteral("株式会社乙"));
    EXPECT_EQ(drive.readBytes("年末調整/年調法人名/7.txt"), before);
    EXPECT_EQ(text("Form4.Text1"), QStringLiteral("生命保険会社等"));

    drive.host().queueReply(platform::Reply::OK);
    drive.host().queueReply(platform::Reply::OK);
    // Answering OK to both questions replaces the record.
    registerCompany(QStringLiteral("7"), QStringLiteral("株式会社乙"));
    EXPECT_NE(drive.readBytes("年末調整/年調法人名/7.txt"), before);
}

TEST_F(CompanyWindow, RegistrationWritesItsCodeIntoThePrintWindowsNameBox)
{
    registerCompany(QStringLiteral("7"), QStringLiteral("株式会社甲"));
    EXPECT_EQ(text("Form7.Text1"), QStringLiteral("7"));

    // A refused overwrite registers nothing, so the box keeps what it had.
    setText("Form7.Text1", QStringLiteral("山田 太郎"));
    // As before, the second reply, Cancel, refuses the overwrite.
    drive.host().queueReply(platform::Reply::OK);
    drive.host().queueReply(platform::Reply::Cancel);
    registerCompany(QStringLiteral("7"), QStringLiteral("株式会社乙"));
    EXPECT_EQ(text("Form7.Text1"), QStringLiteral("山田 太郎"));
}

TEST_F(CompanyWindow, RefusedCodesWriteNothing)
{
    // "0.4" rounds to 0; the code box takes "12.5" as 12, as it rounds every fraction.
    for (const char* code : {"", "abc", "0.4", "0", "1000", "-3", "7a", "1,2"}) {
        registerCompany(QString::fromUtf8(code), QStringLiteral("株式会社甲"));
        auto events = drive.host().takeEvents();
        // Each refused code gives exactly one registration box and writes nothing at all, not even
        // the data root.
        ASSERT_EQ(events.size(), 1u) << code;
        EXPECT_NE(events[0].find("title=会社登録"), std::string::npos) << events[0];
    }
    EXPECT_FALSE(std::filesystem::exists(records::dataRoot()));
    EXPECT_FALSE(std::filesystem::exists(records::companyRecordPath(999)));
}

TEST_F(CompanyWindow, FailedImportEmptiesOnlyTheCodeBox)
{
    setText("Form11.Text3", QStringLiteral("手入力の名前"));
    setText("Form11.Text25", QStringLiteral("代表者"));
    // Code 5 names no record, "x" is not a number and "" is empty; each failed import clears only
    // the code box and shows no box.
    for (const char* code : {"5", "x", ""}) {
        setText("Form11.Text1", QString::fromUtf8(code));
        press("Form11.Command11");
        EXPECT_EQ(text("Form11.Text1"), QString());
        EXPECT_EQ(text("Form11.Text3"), QStringLiteral("手入力の名前"));
        EXPECT_EQ(text("Form11.Text25"), QStringLiteral("代表者"));
    }
    EXPECT_TRUE(drive.host().takeEvents().empty());
}

TEST_F(CompanyWindow, RequiredMarksAreLargeAndStandOutOnThePink)
{
    for (const char* mark :
         {"Form11.Text26", "Form11.Text27", "Form11.Text28", "Form11.Text29", "Form11.Text30"}) {
        auto& box = platform::ctl<platform::TextBox>(mark);
        EXPECT_EQ(box.text(), "*") << mark;
        const QFontMetrics m(box.font());
        EXPECT_GE(box.font().pointSizeF(), 12) << mark;
        EXPECT_TRUE(box.font().bold()) << mark;
        EXPECT_LE(m.horizontalAdvance(box.text()), box.textRoom()) << mark;
        const QPalette p = box.palette();
        // The background must be lighter than the text by more than 128 on QColor's 0 to 255
        // lightness scale.
        EXPECT_GT(p.color(QPalette::Base).lightness() - p.color(QPalette::Text).lightness(), 128)
            << mark;
    }
}

TEST_F(CompanyWindow, ReRegisteringOverARecordThatDoesNotReadSaysSoBeforeReplacingIt)
{
    namespace fs = std::filesystem;
    registerCompany(QStringLiteral("7"), QStringLiteral("株式会社甲"));
    const fs::path path = records::companyRecordPath(7);
    const std::string sound = drive.readBytes("年末調整/年調法人名/7.txt");
    const std::string kDamaged = "壊れているか、途中で切れています。";
    // Writes the bytes in binary over the record, so the damage is exactly as given.
    auto put = [&](const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string cause;
    };
    // A sound record for code 7 starts with "7", so replacing its first byte names company 8;
    // keeping a third of the bytes cuts it short; a FIFO is not a regular file.
    const Case cases[] = {
        {"line 1 names company 8", [&] { put("8" + sound.substr(1)); }, kDamaged},
        {"cut short", [&] { put(sound.substr(0, sound.size() / 3)); }, kDamaged},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         platform::notAFileDescription()},
    };
    for (const Case& c : cases) {
        for (platform::Reply reply : {platform::Reply::Cancel, platform::Reply::OK}) {
            const bool ok = reply == platform::Reply::OK;
            SCOPED_TRACE(std::string(c.what) + (ok ? " OK" : " Cancel"));
            // The path is removed first, because mkfifo fails on an existing path and each case
            // starts from its own damage.
            fs::remove(path);
            c.damage();
            const bool pipe = fs::is_fifo(path);
            // The FIFO is not read, because opening it for reading would wait for a writer.
            const std::string before = pipe ? "" : drive.readBytes("年末調整/年調法人名/7.txt");
            drive.host().takeEvents();
            // The first OK answers the same-code box; the second reply decides whether the file is
            // replaced.
            drive.host().queueReply(platform::Reply::OK);
            drive.host().queueReply(reply);
            registerCompany(QStringLiteral("7"), QStringLiteral("株式会社乙"));
            const auto ev = drive.host().takeEvents();
            ASSERT_EQ(ev.size(), 2u);
            EXPECT_EQ(ev[0].rfind("box title=同じコード名があります ", 0), 0u) << ev[0];
            EXPECT_EQ(ev[1], "box title=書き換えますか text=会社のデータを読み取れません。" +
                                 c.cause +
                                 "\\n会社コード 7 (7.txt)\\n「OK」を押すと、このファイルを入力"
                                 "した内容で置き換えます。 buttons=OKCancel icon=question reply=" +
                                 (ok ? "OK" : "Cancel"));
            // OK leaves a sound record with the new name; Cancel leaves the pipe a pipe, or the
            // bytes as they were.
            if (ok) {
                const auto read = registry::readCompanyRecord(path);
                ASSERT_TRUE(read.ok());
                EXPECT_EQ(read.record.companyName, "株式会社乙");
            } else if (pipe) {
                EXPECT_TRUE(fs::is_fifo(path));
            } else {
                EXPECT_EQ(drive.readBytes("年末調整/年調法人名/7.txt"), before);
            }
        }
    }
}
