#include "printing/employeeload.h"

#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>

using namespace printing;

namespace {

std::vector<std::string> employeeLines(const std::string& name)
{
    std::vector<std::string> l = {"3", "\"ヤマダ\"", "\"" + name + "\"", "\"東京都\"", "\"昭和\"",
                                  "45", "3", "7", "\"\""};
    for (int s = 1; s <= 18; ++s)
        l.push_back(s == 11 ? "\"外国人\"" : "\"\"");
    for (const char* k : {"\"\"", "\"\"", "\"給与\"", "\"\""})
        l.push_back(k);
    l.push_back("\"世田谷\"");
    for (int i = 2; i <= 12; ++i)
        l.push_back("\"予備" + std::to_string(i) + "\"");
    return l;
}

std::vector<std::string> ledgerLines()
{
    std::vector<std::string> l;
    for (int i = 1; i <= 87; ++i)
        l.push_back(std::to_string(i * 1000));
    for (int i = 1; i <= 18; ++i)
        l.push_back("\"" + std::to_string(i) + "\"");
    for (int i = 1; i <= 12; ++i)
        l.push_back("\"予備" + std::to_string(i) + "\"");
    return l;
}

} // namespace

class EmployeeLoad : public ::testing::Test {
protected:
    testing_support::TempDrive drive;
};

TEST_F(EmployeeLoad, ReadsTheEmployeesRecordsOfTheYear)
{
    drive.writeRecord("年末調整/個人名/1203.txt", employeeLines("山田 太郎"));
    drive.writeRecord("年末調整/H18年末調整/12030.txt", ledgerLines());
    drive.writeRecord("年末調整/H13年末調整/12030.txt", {"1"});

    const EmployeePrintLoad r = loadEmployeePrint("H18", 12, 3);
    EXPECT_TRUE(r.unreadable.empty());
    EXPECT_EQ(r.state.personKey, 1203);
    EXPECT_EQ(r.state.yearCode, "H18");
    EXPECT_EQ(r.state.employee.name, "山田 太郎");
    EXPECT_EQ(r.state.employee.status[11], "外国人");
    EXPECT_EQ(r.state.employee.payKind[3], "給与");
    // Pay of January is line 1, tax of January line 70, the first pay day line 88.
    EXPECT_EQ(r.state.ledger.at(1, ledger::GrossPay), 1000);
    EXPECT_EQ(r.state.ledger.at(1, ledger::WithholdingTax), 70000);
    EXPECT_EQ(r.state.payDays[0], "1");
    EXPECT_EQ(r.state.company.companyName, ""); // no company record: a blank one
}

TEST_F(EmployeeLoad, DamagedFilesAreNamedAndStayEmpty)
{
    drive.writeRecord("年末調整/年調法人名/12.txt", {"12", "0"});
    drive.writeRecord("年末調整/個人名/1203.txt", employeeLines("山田 太郎"));
    drive.writeRecord("年末調整/H18年末調整/12030.txt", {"100", "200"});

    const EmployeePrintLoad r = loadEmployeePrint("H18", 12, 3);
    ASSERT_EQ(r.unreadable.size(), 2u);
    EXPECT_EQ(r.unreadable[0], "会社の登録データ (12.txt)");
    EXPECT_EQ(r.unreadable[1], "源泉徴収簿 (12030.txt)");
    EXPECT_EQ(r.state.company.companyCode, 0);
    EXPECT_EQ(r.state.ledger.at(1, ledger::GrossPay), 0);
    EXPECT_EQ(r.state.employee.name, "山田 太郎");
}

TEST_F(EmployeeLoad, RemarksOfTheYear)
{
    drive.writeRecord("年末調整/H18年末調整/12034.txt", {"\"一行目\"", "\"二行目\""});
    drive.writeRecord("年末調整/H18年末調整/12054.txt", {"\"一行だけ\""});

    PrintRemarksLoad r = readPrintRemarks("H18", 1203);
    EXPECT_EQ(r.remarks.line1, "一行目");
    EXPECT_EQ(r.remarks.line2, "二行目");
    EXPECT_TRUE(r.unreadable.empty());

    r = readPrintRemarks("H18", 1205);
    EXPECT_EQ(r.remarks.line1, "");
    EXPECT_EQ(r.unreadable, std::vector<std::string>{"特記事項 (12054.txt)"});

    r = readPrintRemarks("H18", 1206);
    EXPECT_EQ(r.remarks.line1, "");
    EXPECT_TRUE(r.unreadable.empty());
}
