// A posting whose save fails or is refused is taken back from the ledger:
// the ledger shows its file again, and the next save of the ledger stores
// nothing of it. The ledger's own save, refused while another copy of the
// program holds the data tree, keeps what the clerk typed for the next
// press. Each posting runs through the windows as the clerk makes it, and
// each failure comes from the system's own file calls.

#include "ledger/form2_names.h"
#include "platform/core/savetree.h"
#include "tests/ledger/ledger_fixture.h"
#include "tests/support/filecalls.h"

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

using namespace ledger_test;

namespace
{

const char* const kLedgerTitle = "メモリー不足により登録不可";
const char* const kMonthTitle = "給与計算";
const char* const kBonusTitle = "賞与計算";

// The five postings, each from the ledger's hand-off to the calculation
// window's button: January's pay becomes 310,000, bonus 1 becomes 600,000.
struct Posting {
    const char* button;
    std::function<void()> make;
};

void handOffJanuary()
{
    set("Form2.Text12", "310,000");
    platform::press("Form2.Command1");
}

void handOffBonus()
{
    set("Form2.Text129", "600,000");
    platform::press("Form2.Command18");
}

const Posting kPostings[] = {
    {"Form8.Command1",
     [] {
         handOffJanuary();
         platform::press("Form8.Command1");
     }},
    {"Form8.Command3",
     [] {
         handOffJanuary();
         platform::press("Form8.Command3");
     }},
    {"Form8.Command2",
     [] {
         handOffJanuary();
         set("Form8.Text1", "1,000,000");
         set("Form8.Text2", "20,000");
         set("Form8.Text7", "1");
         platform::press("Form8.Command2");
     }},
    {"Form9.Command1",
     [] {
         handOffBonus();
         set("Form9.Text1", "300,000");
         platform::press("Form9.Command1");
     }},
    {"Form9.Command4",
     [] {
         handOffBonus();
         set("Form9.Text8", "4,000");
         set("Form9.Text2", "50,000");
         set("Form9.Text7", "1");
         platform::press("Form9.Command4");
     }},
};

const Posting& posting(const std::string& button)
{
    for (const Posting& p : kPostings)
        if (button == p.button)
            return p;
    throw std::logic_error("no posting " + button);
}

// The controls of a window whose text differs between two looks at it,
// each with both texts.
std::vector<std::string> changed(const std::map<std::string, QString>& before,
                                 const std::map<std::string, QString>& after)
{
    std::vector<std::string> out;
    for (const auto& [name, text] : after) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != text)
            out.push_back(name + ": " +
                          (was == before.end() ? std::string("-") : was->second.toStdString()) +
                          " -> " + text.toStdString());
    }
    return out;
}

// Another running copy of the program, holding the data tree's lock until
// it is released.
class AnotherCopyHoldsTheTree
{
  public:
    AnotherCopyHoldsTheTree() : patience_(platform::treeLockPatience())
    {
        platform::treeLockPatience() = std::chrono::milliseconds(100);
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            const platform::TreeLock lock(records::dataRoot());
            char byte = lock.held() ? 1 : 0;
            const bool told = ::write(ready_[1], &byte, 1) == 1;
            ::_exit(told && ::read(release_[0], &byte, 1) >= 0 ? 0 : 1);
        }
        char held = 0;
        held_ = ::read(ready_[0], &held, 1) == 1 && held == 1;
    }
    ~AnotherCopyHoldsTheTree()
    {
        release();
        for (int fd : {ready_[0], ready_[1], release_[0], release_[1]})
            ::close(fd);
        platform::treeLockPatience() = patience_;
    }
    AnotherCopyHoldsTheTree(const AnotherCopyHoldsTheTree&) = delete;
    AnotherCopyHoldsTheTree& operator=(const AnotherCopyHoldsTheTree&) = delete;

    bool held() const { return held_; }
    void release()
    {
        if (pid_ <= 0)
            return;
        const char byte = 0;
        [[maybe_unused]] const auto written = ::write(release_[1], &byte, 1);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

  private:
    std::chrono::milliseconds patience_;
    int ready_[2] = {-1, -1}, release_[2] = {-1, -1};
    pid_t pid_ = 0;
    bool held_ = false;
};

class UnsavedPosting : public LedgerWindow
{
  protected:
    void SetUp() override
    {
        LedgerWindow::SetUp();
        storeFixtureAndPayslip();
        ledgerBefore = fileBytes(101);
        payslipBefore = drive.readBytes(kPayslip);
        ledgerShown = shownIn("Form2");
        yearEndShown = shownIn("Form3");
    }

    // The one box the posting showed: its title and text.
    void expectOneBox(const std::string& title, const std::string& text)
    {
        const auto events = drive.host().takeEvents();
        ASSERT_EQ(events.size(), 1u) << testing::PrintToString(events);
        EXPECT_EQ(events[0].rfind("box title=" + title + " ", 0), 0u) << events[0];
        EXPECT_NE(events[0].find(text), std::string::npos) << events[0];
    }

    // Nothing of the posting is stored, nor shown, nor stored by the
    // ledger's next month totals.
    void expectTakenBack()
    {
        EXPECT_EQ(fileBytes(101), ledgerBefore);
        EXPECT_EQ(drive.readBytes(kPayslip), payslipBefore);
        EXPECT_EQ(changed(ledgerShown, shownIn("Form2")), std::vector<std::string>{});
        EXPECT_EQ(changed(yearEndShown, shownIn("Form3")), std::vector<std::string>{});
        platform::press("Form2.Command17");
        EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{});
        EXPECT_EQ(fileBytes(101), ledgerBefore);
    }

    static constexpr const char* kPayslip = "年末調整/H18年末調整/1010001.txt";
    std::string ledgerBefore, payslipBefore;
    std::map<std::string, QString> ledgerShown, yearEndShown;
};

// Fails once the system call `call` ("fsync", "rename") on the ledger's
// temporary: the ledger's write, or the move of its new text into place.
class LedgerCallFails
{
  public:
    explicit LedgerCallFails(std::string call)
        : fired_(std::make_shared<bool>(false)),
          calls_([call = std::move(call), fired = fired_](const std::string& made,
                                                          const std::string& path) {
              const std::string name = std::filesystem::path(path).filename().string();
              if (*fired || made.rfind(call, 0) != 0 || name.rfind(".1010.txt.", 0) != 0)
                  return 0;
              *fired = true;
              return EIO;
          })
    {
    }
    bool fired() const { return *fired_; }

  private:
    std::shared_ptr<bool> fired_;
    testing_support::FailingCalls calls_;
};

} // namespace

TEST_F(UnsavedPosting, APostingWhoseSaveFailsIsTakenBackAndNeverStoredLater)
{
    struct Case {
        const char* button;
        const char* call; // that fails on the ledger's temporary
        const char* title;
    };
    const Case cases[] = {
        {"Form8.Command1", "fsync", kLedgerTitle}, {"Form8.Command1", "rename", kMonthTitle},
        {"Form8.Command3", "fsync", kLedgerTitle}, {"Form8.Command3", "rename", kMonthTitle},
        {"Form8.Command2", "fsync", kLedgerTitle}, {"Form8.Command2", "rename", kMonthTitle},
        {"Form9.Command1", "fsync", kLedgerTitle}, {"Form9.Command1", "rename", kBonusTitle},
        {"Form9.Command4", "fsync", kLedgerTitle}, {"Form9.Command4", "rename", kBonusTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + ", " + c.call);
        {
            const LedgerCallFails fails(c.call);
            posting(c.button).make();
            EXPECT_TRUE(fails.fired());
        }
        expectOneBox(c.title, "デバイスの入出力エラーです。");
        expectTakenBack();
    }
}

TEST_F(UnsavedPosting, APostingRefusedForAnotherCopysLockIsTitledByItsWindowAndTakenBack)
{
    struct Case {
        const char* button;
        const char* title;
    };
    // The automatic postings meet the lock at their payslip, before they
    // post anything.
    const Case cases[] = {
        {"Form8.Command2", kMonthTitle},
        {"Form9.Command1", kBonusTitle},
        {"Form9.Command4", kBonusTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        {
            AnotherCopyHoldsTheTree other;
            ASSERT_TRUE(other.held());
            posting(c.button).make();
        }
        expectOneBox(c.title, platform::busyTreeDescription());
        expectTakenBack();
    }
}

TEST_F(UnsavedPosting, TheLedgersOwnSaveRefusedForTheLockKeepsWhatWasTypedForTheNextPress)
{
    set(cell(monthBase(12) + 4), "9,999");
    {
        AnotherCopyHoldsTheTree other;
        ASSERT_TRUE(other.held());
        platform::press("Form2.Command17");
        expectOneBox("源泉徴収簿の登録", platform::busyTreeDescription());
        EXPECT_EQ(fileBytes(101), ledgerBefore);
        EXPECT_EQ(get(cell(monthBase(12) + 4)), "9,999");
    }
    platform::press("Form2.Command17");
    EXPECT_EQ(drive.host().takeEvents(), std::vector<std::string>{});
    EXPECT_EQ(readLedgerFile(ledgerPath(101)).record.row.at(12, WithholdingTax), 9999);
}

TEST_F(UnsavedPosting, TheZeroingStopsAtAPostingWhoseSaveFailed)
{
    {
        const LedgerCallFails fails("rename");
        drive.host().queueReply(platform::Reply::OK);
        platform::press("Form2.Command59");
        EXPECT_TRUE(fails.fired());
    }
    auto events = drive.host().takeEvents();
    ASSERT_EQ(events.size(), 3u) << testing::PrintToString(events);
    EXPECT_EQ(events[1], "beep");
    EXPECT_EQ(events[2].rfind(std::string("box title=") + kMonthTitle + " ", 0), 0u) << events[2];
    expectTakenBack();
}
