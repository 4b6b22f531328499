#include "tests/yearend/windows_fixture.h"

using namespace yearend_test;

namespace
{

class InsuranceWindow : public DeclarationWindows
{
  protected:
    void SetUp() override
    {
        DeclarationWindows::SetUp();
        set("Form4.Text85", "H18");
        platform::press("Form4.Command36");
    }
    // The window on company 1 and an employee, as the main window's
    // selection leaves it.
    void loadEmployee(int employee)
    {
        set("Form4.Text161", "1");
        set("Form4.Text162", std::to_string(employee).c_str());
        platform::press("Form4.Command3");
        platform::press("Form4.Command2");
    }
    std::string insuranceFile(int employee) { return yearFile(100 + employee, 1); }
};

} // namespace

TEST_F(InsuranceWindow, ComputesShowsAndStoresTheDeductions)
{
    loadEmployee(1);
    set("Form4.Text9", "甲生命");
    set("Form4.Text14", "10,000");
    set("Form4.Text21", "10000");
    set("Form4.Text28", "4999.5"); // a fraction goes to the even neighbour: 5,000
    set("Form4.Text37", "80000");
    set("Form4.Text74", "19999");
    set("Form4.Text76", "2000");
    set("Form4.Text83", "123456");
    set("Form4.Text84", "-1000");
    platform::press("Form4.Command1");
    EXPECT_TRUE(events().empty());

    struct Shown {
        const char* box;
        const char* text;
    } shown[] = {
        {"Form4.Text30", "25,000"},
        {"Form4.Text46", "80,000"},
        {"Form4.Text48", "70,000"},
        {"Form4.Text74", "19,999"},
        {"Form4.Text76", "2,000"},
        {"Form4.Text80", "15,000"},
        {"Form4.Text83", "123,456"},
        {"Form4.Text90", "123,456"},
        {"Form4.Text84", "-1,000"},
        // The typed premium keeps its text.
        {"Form4.Text14", "10,000"},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(get(s.box), s.text) << s.box;

    auto file = lines(insuranceFile(1));
    ASSERT_EQ(file.size(), 75u);
    EXPECT_EQ(file[0], "\"甲生命\"");
    const std::pair<int, const char*> stored[] = {
        {31, "10000"}, {34, "25000"},  {35, "25000"},  {38, "80000"}, {39, "45000"},
        {40, "70000"}, {57, "19999"},  {59, "14999"},  {60, "2000"},  {61, "15000"},
        {62, "-1000"}, {63, "123456"}, {64, "123456"},
    };
    for (auto [line, text] : stored)
        EXPECT_EQ(file[line - 1], text) << "line " << line;
    EXPECT_EQ(file[64], "\"予備2\"");
}

TEST_F(InsuranceWindow, StoresOnlyUnderTheKeysOfItsOwnLoad)
{
    // Never loaded: the operator is told, another window's press is silent.
    set("Form4.Text161", "1");
    set("Form4.Text162", "1");
    platform::press("Form4.Command1");
    EXPECT_EQ(events().size(), 1u);
    pressFromAnotherWindow("Form4.Command1");
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(drive.exists(insuranceFile(1)));

    // Loaded for employee 1, then the key boxes name employee 2 without a load.
    loadEmployee(1);
    set("Form4.Text14", "30000");
    set("Form4.Text162", "2");
    pressFromAnotherWindow("Form4.Command1");
    EXPECT_TRUE(events().empty());
    platform::press("Form4.Command1");
    auto refused = events();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("別の社員"), std::string::npos) << refused[0];
    EXPECT_FALSE(drive.exists(insuranceFile(1)));
    EXPECT_FALSE(drive.exists(insuranceFile(2)));

    // A clear leaves the window unbound: its blank boxes never reach a file.
    set("Form4.Text162", "1");
    platform::press("Form4.Command1");
    ASSERT_TRUE(drive.exists(insuranceFile(1)));
    const std::string stored = drive.readBytes(insuranceFile(1));
    platform::press("Form4.Command3");
    pressFromAnotherWindow("Form4.Command1");
    EXPECT_EQ(drive.readBytes(insuranceFile(1)), stored);
    EXPECT_TRUE(events().empty());
}

TEST_F(InsuranceWindow, ALoadStartsFromEmptyBoxes)
{
    loadEmployee(1);
    set("Form4.Text9", "甲生命");
    set("Form4.Text14", "30000");
    set("Form4.Text83", "5000");
    platform::press("Form4.Command1");
    // The ledger of employee 1 shows its social insurance beside the boxes.
    drive.writeRecord(yearFile(101, 0), std::vector<std::string>(117, "1234"));
    platform::press("Form4.Command2");
    EXPECT_EQ(get("Form4.Text9"), "甲生命");
    EXPECT_EQ(get("Form4.Text14"), "30,000");
    EXPECT_EQ(get("Form4.Text91"), "1,234");

    // Employee 2 has neither file: nothing of employee 1 stays.
    set("Form4.Text162", "2");
    platform::press("Form4.Command2");
    for (const char* box : {"Form4.Text9", "Form4.Text14", "Form4.Text30", "Form4.Text48",
                            "Form4.Text83", "Form4.Text90", "Form4.Text91"})
        EXPECT_EQ(get(box), "") << box;
    platform::press("Form4.Command1");
    auto file = lines(insuranceFile(2));
    ASSERT_EQ(file.size(), 75u);
    EXPECT_EQ(file[0], "\"\"");
    EXPECT_EQ(file[30], "0");
}

TEST_F(InsuranceWindow, AFileThatDidNotReadIsReplacedOnlyWhenTheOperatorSaysSo)
{
    drive.writeRecord(insuranceFile(1), std::vector<std::string>(40, "\"x\""));
    const std::string damaged = drive.readBytes(insuranceFile(1));
    loadEmployee(1);
    auto warned = events();
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_NE(warned[0].find("text=保険料控除のファイルを読み取れません。壊れているか、途中で"
                             "切れています。\\nH18\\1011.txt\\nこのファイルには書き込みません。"),
              std::string::npos)
        << warned[0];
    EXPECT_EQ(get("Form4.Text9"), "");
    // Loaded again for the same employee by the main window (its choice,
    // then the window's opening), the damage is not told again.
    pressFromAnotherWindow("Form4.Command2");
    EXPECT_TRUE(events().empty());

    // The ledger's save presses from its own handler: it stores nothing
    // here, and says so once.
    pressFromAnotherWindow("Form4.Command1");
    auto skipped = events();
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_NE(skipped[0].find("保険料控除のファイルを読み取れなかったため、登録していません。\\n"
                              "H18\\1011.txt"),
              std::string::npos)
        << skipped[0];
    EXPECT_EQ(drive.readBytes(insuranceFile(1)), damaged);

    // The operator's own press asks first, naming the file it would replace.
    drive.host().queueReply(platform::Reply::Cancel);
    platform::press("Form4.Command1");
    auto asked = events();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("置き換えますか。\\nH18\\1011.txt"), std::string::npos) << asked[0];
    EXPECT_EQ(drive.readBytes(insuranceFile(1)), damaged);
    platform::press("Form4.Command1");
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(lines(insuranceFile(1)).size(), 75u);
    // Stored whole, the file is the window's again: no more questions.
    platform::press("Form4.Command1");
    EXPECT_TRUE(events().empty());
}

TEST_F(InsuranceWindow, TheOperatorsClearStartsADamagedDeclarationAfresh)
{
    // A stored declaration (a life deduction of 40,000) whose last amount
    // was damaged since.
    loadEmployee(1);
    set("Form4.Text14", "60000");
    platform::press("Form4.Command1");
    ASSERT_EQ(get("Form4.Text48"), "40,000");
    auto file = lines(insuranceFile(1));
    file[63] = "12x";
    drive.writeRecord(insuranceFile(1), file);
    const std::string damaged = drive.readBytes(insuranceFile(1));
    loadEmployee(1);
    events();

    // A clear that another window presses is no decision of the operator's:
    // the window lets go of the declaration.
    pressFromAnotherWindow("Form4.Command3");
    pressFromAnotherWindow("Form4.Command1");
    EXPECT_EQ(drive.readBytes(insuranceFile(1)), damaged);
    EXPECT_TRUE(events().empty());

    loadEmployee(1);
    events();
    platform::press("Form4.Command3");
    // Still no store from another window's press, and the zeros of the
    // cleared boxes never reach the file.
    pressFromAnotherWindow("Form4.Command1");
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(drive.readBytes(insuranceFile(1)), damaged);
    set("Form4.Text14", "30000");
    platform::press("Form4.Command1");
    EXPECT_TRUE(events().empty());
    file = lines(insuranceFile(1));
    ASSERT_EQ(file.size(), 75u);
    EXPECT_EQ(file[30], "30000");
    // The declaration as loaded again reads the operator's own amounts.
    loadEmployee(1);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(get("Form4.Text14"), "30,000");
}

TEST_F(InsuranceWindow, AFileOf63LinesLoadsWhole)
{
    std::vector<std::string> file(63, "0");
    for (int i = 0; i < 30; ++i)
        file[i] = "\"\"";
    for (int i = 40; i < 54; ++i)
        file[i] = "\"\"";
    file[30] = "12000";
    file[62] = "70000";
    drive.writeRecord(insuranceFile(1), file);
    loadEmployee(1);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(get("Form4.Text14"), "12,000");
    EXPECT_EQ(get("Form4.Text83"), "70,000");
    EXPECT_EQ(get("Form4.Text90"), "70,000");
}

TEST_F(InsuranceWindow, TheNationalPensionPartIsAShareOfTheDeclaredInsurance)
{
    loadEmployee(1);
    struct Case {
        const char* declared;
        const char* pension;
        bool refused;
        const char* stored; // line 64
    } cases[] = {
        {"50000", "", false, "50000"},       // empty: the declared amount
        {"50000", "30,000", false, "30000"}, // typed: kept
        {"50000", "50000", false, "50000"},
        {"50000", "60000", true, nullptr}, // more than the whole: refused
        {"", "1", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.declared) + " / " + c.pension);
        drive.host().takeEvents();
        const std::string before =
            drive.exists(insuranceFile(1)) ? drive.readBytes(insuranceFile(1)) : "";
        set("Form4.Text83", c.declared);
        set("Form4.Text90", c.pension);
        // Refused also when the ledger's save presses.
        pressFromAnotherWindow("Form4.Command1");
        if (c.refused) {
            EXPECT_EQ(events().size(), 1u);
            EXPECT_EQ(drive.exists(insuranceFile(1)) ? drive.readBytes(insuranceFile(1)) : "",
                      before);
        } else {
            EXPECT_TRUE(events().empty());
            EXPECT_EQ(lines(insuranceFile(1)).at(63), c.stored);
        }
    }
    // "円" copies the declared amount over whatever was typed.
    set("Form4.Text83", "45000");
    set("Form4.Text90", "100");
    platform::press("Form4.Command9");
    EXPECT_EQ(get("Form4.Text83"), "45,000");
    EXPECT_EQ(get("Form4.Text90"), "45,000");
}

TEST_F(InsuranceWindow, BoxesThatCannotBeStoredAreNamed)
{
    loadEmployee(1);
    struct Case {
        const char* box;
        const char* text;
        const char* named;
    } cases[] = {
        {"Form4.Text44", "1万", "個人年金2の支払金額"},
        {"Form4.Text76", "abc", "短期保険料"},
        {"Form4.Text66", "火災\"保険", "損害保険2の種類"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        set(c.box, c.text);
        platform::press("Form4.Command1");
        auto e = events();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_NE(e[0].find(c.named), std::string::npos) << e[0];
        EXPECT_FALSE(drive.exists(insuranceFile(1)));
        set(c.box, "");
    }
}

TEST_F(InsuranceWindow, SmallClearsEmptyOnlyTheirOwnBox)
{
    loadEmployee(1);
    for (const char* box : {"Form4.Text83", "Form4.Text84", "Form4.Text90"})
        set(box, "1");
    const std::pair<const char*, const char*> clears[] = {{"Form4.Command6", "Form4.Text83"},
                                                          {"Form4.Command7", "Form4.Text84"},
                                                          {"Form4.Command8", "Form4.Text90"}};
    for (auto [button, box] : clears) {
        platform::press(button);
        EXPECT_EQ(get(box), "");
    }
    set("Form4.Text83", "1");
    platform::press("Form4.Command3");
    EXPECT_EQ(get("Form4.Text83"), "");
    EXPECT_EQ(get("Form4.Text7"), "支払金額"); // headings stay
}
