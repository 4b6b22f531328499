/*
 * Drives the spouse and housing deduction window of Form16 through its buttons, checking both its
 * boxes and the per-employee record it writes on a simulated drive. The fixture opens the window
 * as the main window's launcher would. Each test then sets boxes, presses buttons and reads the
 * file lines and the messages collected by events(). Together the tests pin the amounts in their
 * tables, the storing of negative income as zero, the rule that stores go only to the keys of the
 * last load, and the keeping of a damaged record until the operator agrees to replace it.
 */
#include "tests/yearend/windows_fixture.h"

using namespace yearend_test;

namespace
{

class SpouseHousingWindow : public DeclarationWindows
{
  protected:
    // Runs the base setup, then fills Text85 and presses Command36 before any test opens the
    // window.
    void SetUp() override
    {
        DeclarationWindows::SetUp();
        set("Form16.Text85", "H18");
        platform::press("Form16.Command36");
    }
    // As the main window's launcher opens the window.
    void open(int employee)
    {
        set("Form16.Text161", "1");
        set("Form16.Text162", std::to_string(employee).c_str());
        // Command10 clears, which also unbinds the window, before Command5 loads and binds it to
        // the employee number in Text162.
        platform::press("Form16.Command10");
        platform::press("Form16.Command5");
    }
    std::string spouseFile(int employee) { return yearFile(100 + employee, 5); }
    // Keeps the first ten lines: Text1, pay, income, deduction, the quoted Text5 and Text6, then
    // four reserved amounts.
    std::vector<std::string> head(int employee)
    {
        auto l = lines(spouseFile(employee));
        l.resize(10);
        return l;
    }
};

} // namespace

TEST_F(SpouseHousingWindow, PayGivesIncomeAndDeductionAndStoresThem)
{
    open(1);
    struct Case {
        const char* pay;
        const char* income;
        const char* deduction;
        std::vector<std::string> stored; // lines 2 to 4
    } cases[] = {
        {"1100000", "450,000", "310,000", {"1100000", "450000", "310000"}},
        // Below 650,000 yen there is no income, and no negative one.
        {"500,000", "", "", {"500000", "0", "0"}},
        {"", "", "", {"0", "0", "0"}},
        {"1,030,001", "380,001", "380,000", {"1030001", "380001", "380000"}},
    };
    // Every case overwrites the same record. For a pay of 1,100,000 the income is 1,100,000 −
    // 650,000 = 450,000, and for 1,030,001 it is 380,001. A blank pay is stored as 0 and leaves
    // both result boxes blank.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pay);
        set("Form16.Text4", c.pay);
        platform::press("Form16.Command7");
        EXPECT_EQ(get("Form16.Text2"), c.income);
        EXPECT_EQ(get("Form16.Text3"), c.deduction);
        auto file = lines(spouseFile(1));
        // The stored record has 22 lines, and index 10 holds a quoted label rather than an amount.
        ASSERT_EQ(file.size(), 22u);
        EXPECT_EQ(std::vector<std::string>(file.begin() + 1, file.begin() + 4), c.stored);
        EXPECT_EQ(file[10], "\"予備1\"");
    }
    EXPECT_TRUE(events().empty());
}

TEST_F(SpouseHousingWindow, TheStoredDeductionFollowsTheStoredIncome)
{
    open(1);
    set("Form16.Text2", "412,000");
    // Command1 derives the deduction from the income box alone; the pay box stays empty and is
    // later stored as 0.
    platform::press("Form16.Command1");
    EXPECT_EQ(get("Form16.Text3"), "360,000");
    // The income changed by hand and stored by the bottom button.
    set("Form16.Text2", "700000");
    set("Form16.Text1", "120,000");
    set("Form16.Text5", "ヤマダ　ハナコ");
    set("Form16.Text6", "山田　花子");
    // Command3 recomputes the deduction from the hand-typed 700,000 and stores every box, with
    // commas stripped and names quoted.
    platform::press("Form16.Command3");
    EXPECT_EQ(get("Form16.Text3"), "60,000");
    EXPECT_EQ(head(1),
              (std::vector<std::string>{"120000", "0", "700000", "60000", "\"ヤマダ　ハナコ\"",
                                        "\"山田　花子\"", "0", "0", "0", "0"}));
}

TEST_F(SpouseHousingWindow, ANegativeIncomeIsStoredAsZero)
{
    open(1);
    struct Case {
        const char *button, *income;
    } cases[] = {
        {"Form16.Command1", "-1"},
        {"Form16.Command3", "-1"},
        {"Form16.Command3", "-150,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.income);
        set("Form16.Text2", c.income);
        set("Form16.Text3", "");
        // Either store button blanks both boxes on a negative income, writes 0 for income and
        // deduction, and raises no message.
        platform::press(c.button);
        EXPECT_EQ(get("Form16.Text2"), "");
        EXPECT_EQ(get("Form16.Text3"), "");
        auto file = head(1);
        EXPECT_EQ(file[2], "0");
        EXPECT_EQ(file[3], "0");
    }
    EXPECT_TRUE(events().empty());
}

TEST_F(SpouseHousingWindow, DataStartsFromAnEmptyRecord)
{
    // Employee 1's record carries reserved amounts, which go back unchanged.
    drive.writeRecord(spouseFile(1), {"120000", "1100000", "450000", "310000", "\"ヤマダ\"",
                                      "\"山田\"", "7", "8", "9", "10"});
    // A load shows amounts with thousands separators, and storing again writes back exactly the
    // loaded fields, reserved ones included.
    open(1);
    EXPECT_EQ(get("Form16.Text1"), "120,000");
    EXPECT_EQ(get("Form16.Text4"), "1,100,000");
    EXPECT_EQ(get("Form16.Text6"), "山田");
    platform::press("Form16.Command3");
    EXPECT_EQ(head(1), (std::vector<std::string>{"120000", "1100000", "450000", "310000",
                                                 "\"ヤマダ\"", "\"山田\"", "7", "8", "9", "10"}));

    // Employee 2 has no record: the boxes and the reserved amounts are blank.
    set("Form16.Text162", "2");
    // DATA for an employee without a record blanks every box, and the store then writes zeros and
    // empty quoted names.
    platform::press("Form16.Command5");
    for (const char* box : {"Form16.Text1", "Form16.Text2", "Form16.Text3", "Form16.Text4",
                            "Form16.Text5", "Form16.Text6"})
        EXPECT_EQ(get(box), "") << box;
    platform::press("Form16.Command3");
    EXPECT_EQ(head(2),
              (std::vector<std::string>{"0", "0", "0", "0", "\"\"", "\"\"", "0", "0", "0", "0"}));
}

TEST_F(SpouseHousingWindow, StoresOnlyUnderTheKeysOfItsOwnLoad)
{
    open(1);
    set("Form16.Text4", "1100000");
    // The main window's selection writes the next employee's number
    // without pressing "DATA".
    set("Form16.Text162", "2");
    // A press from another window raises nothing. The operator's press raises one message and
    // creates neither file, because the bound key is the loaded employee, not the current Text162.
    pressFromAnotherWindow("Form16.Command7");
    EXPECT_TRUE(events().empty());
    platform::press("Form16.Command7");
    EXPECT_EQ(events().size(), 1u);
    EXPECT_FALSE(drive.exists(spouseFile(1)));
    EXPECT_FALSE(drive.exists(spouseFile(2)));

    // A clear unbinds until the next "DATA".
    set("Form16.Text162", "1");
    // With Text162 back at the loaded employee, the store goes through and leaves a file to
    // compare against.
    platform::press("Form16.Command7");
    const std::string stored = drive.readBytes(spouseFile(1));
    platform::press("Form16.Command10");
    platform::press("Form16.Command3");
    // After the clear, Command3 only raises a message, and the file keeps its bytes.
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(drive.readBytes(spouseFile(1)), stored);
}

TEST_F(SpouseHousingWindow, ADamagedRecordIsReportedAndKeptUntilTheOperatorStores)
{
    drive.writeRecord(spouseFile(1), {"120000", "1100000"});
    const std::string damaged = drive.readBytes(spouseFile(1));
    open(1);
    // A short record gives one warning on load; it names the file and says the file will not be
    // written.
    auto warned = events();
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_NE(warned[0].find("text=配偶者特別控除・住宅取得控除のファイルを読み取れません。壊れて"
                             "いるか、途中で切れています。\\nH18\\1015.txt\\nこのファイルには"
                             "書き込みません。"),
              std::string::npos)
        << warned[0];
    EXPECT_EQ(get("Form16.Text1"), "");
    // Another window's press stores nothing, and says so.
    pressFromAnotherWindow("Form16.Command3");
    // Each events() call sees only the messages raised since the previous call, so this single
    // message is the notice of the refused store.
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(drive.readBytes(spouseFile(1)), damaged);
    // The operator's press asks first, naming the file; "キャンセル" keeps it.
    for (auto* button : {"Form16.Command3", "Form16.Command1", "Form16.Command7"}) {
        // The queued Cancel answers the replace question, so none of the three store buttons
        // changes the damaged bytes.
        drive.host().queueReply(platform::Reply::Cancel);
        platform::press(button);
        auto asked = events();
        ASSERT_EQ(asked.size(), 1u) << button;
        EXPECT_NE(asked[0].find("置き換えますか。\\nH18\\1015.txt"), std::string::npos) << asked[0];
        EXPECT_EQ(drive.readBytes(spouseFile(1)), damaged);
    }
    set("Form16.Text1", "abc");
    platform::press("Form16.Command3");
    auto refused = events();
    // The replace question comes first; then the non-numeric Text1 is refused with a second
    // message naming its field.
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_NE(refused[1].find("住宅取得控除金額"), std::string::npos) << refused[1];
    EXPECT_EQ(drive.readBytes(spouseFile(1)), damaged);
    set("Form16.Text1", "50000");
    platform::press("Form16.Command3");
    // A valid amount finally replaces the damaged file with a full 22-line record.
    EXPECT_EQ(lines(spouseFile(1)).size(), 22u);
}

TEST_F(SpouseHousingWindow, TheOperatorsClearStartsADamagedDeclarationAfresh)
{
    drive.writeRecord(spouseFile(1), {"120000", "1100000"});
    const std::string damaged = drive.readBytes(spouseFile(1));
    open(1);
    // Drains the load warning so that later counts start from zero.
    events();
    platform::press("Form16.Command10");
    pressFromAnotherWindow("Form16.Command3");
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(drive.readBytes(spouseFile(1)), damaged);
    set("Form16.Text2", "450000");
    // After the operator's clear, Command1 stores without asking to replace, while another
    // window's press still could not.
    platform::press("Form16.Command1");
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(head(1)[2], "450000");
}

TEST_F(SpouseHousingWindow, CaptionButtonsEmptyTheirBoxesAndStoreNothing)
{
    open(1);
    for (const char* box : {"Form16.Text1", "Form16.Text2", "Form16.Text3", "Form16.Text4",
                            "Form16.Text5", "Form16.Text6"})
        set(box, "1");
    const std::pair<const char*, std::vector<const char*>> clears[] = {
        {"Form16.Command4", {"Form16.Text5"}},
        {"Form16.Command8", {"Form16.Text6"}},
        {"Form16.Command26", {"Form16.Text1"}},
        {"Form16.Command6", {"Form16.Text2"}},
        {"Form16.Command2", {"Form16.Text4", "Form16.Text2", "Form16.Text3"}},
    };
    // Each caption button empties only its listed boxes; Command2 empties the pay together with
    // the income and deduction taken from it.
    for (const auto& [button, boxes] : clears) {
        platform::press(button);
        for (const char* box : boxes)
            EXPECT_EQ(get(box), "") << button;
    }
    // None of these presses writes a record.
    EXPECT_FALSE(drive.exists(spouseFile(1)));
}
