#include "app/form1.h"
#include "app/startup.h"
#include "tests/support/captionfit.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { app::registerAllForms(); }
    void TearDown() override { unloadAllForms(); }
    app::Form1& start()
    {
        app::startProgram();
        return formAs<app::Form1>("Form1");
    }
    testing_support::TempDrive drive;
};

} // namespace

TEST_F(MainWindow, ChangingTheYearHidesEveryWindowThatShowsOneYearsData)
{
    auto& f1 = start();
    for (const char* f : {"Form2", "Form8", "Form10", "Form16", "Form17", "Form13"})
        showForm(f);
    f1.Option1.setValue(true);
    for (const char* f : {"Form2", "Form8", "Form10", "Form16"})
        EXPECT_FALSE(form(f).isVisible()) << f;
    // The batch print and summary windows keep what they show.
    EXPECT_TRUE(form("Form17").isVisible());
    EXPECT_TRUE(form("Form13").isVisible());
    EXPECT_EQ(f1.yearCode(), "H13");
}

TEST_F(MainWindow, ClosingTheFrameEndsTheProgramWithABeep)
{
    auto& f1 = start();
    drive.host().takeEvents();
    int cancel = 0;
    EXPECT_THROW(f1.Form_QueryUnload(cancel, 0), ProgramEnded);
    EXPECT_EQ(drive.host().takeEvents(), (std::vector<std::string>{"beep", "exit 0"}));
    // Unloads for other reasons are not the operator's close.
    EXPECT_NO_THROW(f1.Form_QueryUnload(cancel, 1));
}

TEST_F(MainWindow, ADamagedCompanyRecordIsLeftOutAndReported)
{
    drive.writeRecord("年末調整/年調法人名/3.txt", {"3", "0"});
    drive.writeRecord("年末調整/年調法人名/4.txt",
                      {"4", "0", "13", "1", "1", "13", "12", "31", "\"フ\"", "\"丁\""});
    auto& f1 = start();
    ASSERT_EQ(f1.List1.listCount(), 1);
    EXPECT_EQ(f1.List1.itemText(0), "04 : 丁");
    auto ev = drive.host().takeEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("会社コード: 3"), std::string::npos);
}

TEST_F(MainWindow, LongButtonCaptionsBreakBetweenWordsAndFit)
{
    auto& f1 = start();
    testing_support::expectWrappedCaption(f1.Command21, QStringLiteral("配偶者特別控除\n住宅取得控除"));
    testing_support::expectWrappedCaption(f1.Command25,
                                          QStringLiteral("個人名全員表示\n(とび番個人コードを有する時使用)"));
    // The caption itself stays as the window names it.
    EXPECT_EQ(f1.Command21.caption(), QStringLiteral("配偶者特別控除住宅取得控除"));
}
