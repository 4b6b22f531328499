#include "platform/host.h"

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
    EXPECT_EQ(h.takeEvents(),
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
    EXPECT_FALSE(h.setDefaultPrinter("Nope"));
    EXPECT_TRUE(h.setDefaultPrinter("Office"));
    EXPECT_EQ(h.defaultPrinter(), "Office");
    EXPECT_EQ(h.takeEvents(), std::vector<std::string>{"default-printer Office"});
}
