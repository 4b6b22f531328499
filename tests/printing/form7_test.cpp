// The print window as the program runs it: opened from the main window's
// print button over fixture records, stepped between employees, and left.

#include "app/startup.h"
#include "ledger/ledgerfile.h"
#include "platform/form.h"
#include "printing/form7.h"
#include "records/paths.h"
#include "records/toldonce.h"
#include "registry/companyrecord.h"
#include "registry/employeerecord.h"
#include "registry/remarks.h"
#include "tests/support/captionfit.h"
#include "tests/support/tempdrive.h"
#include "yearend/rules/dependants.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/spousehousingfile.h"
#include "yearend/rules/yearendresultfile.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using platform::press;
using platform::setText;

namespace
{

std::string get(const std::string& path)
{
    return platform::text(path).toStdString();
}

class PrintWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        app::registerAllForms();
        platform::form("Form1");
        std::filesystem::create_directories(records::yearFolder("H18"));
        std::filesystem::create_directories(records::companyFolder());
        registry::CompanyRecord company;
        company.companyCode = 12;
        company.companyName = "株式会社ラクモア商事";
        ASSERT_TRUE(registry::companyRecordLines(company).writeTo(records::companyRecordPath(12)));
        std::filesystem::create_directories(records::employeeFolder());
    }
    void TearDown() override { platform::unloadAllForms(); }

    registry::EmployeeRecord employee(int number, const std::string& name)
    {
        registry::EmployeeRecord r;
        r.employeeNumber = number;
        r.name = name;
        r.birthEra = "昭和";
        r.birthYear = 45;
        r.birthMonth = 3;
        r.birthDay = 7;
        r.payKind[3] = "給与";
        return r;
    }
    void store(const registry::EmployeeRecord& r)
    {
        auto key = *records::personKey(12, r.employeeNumber);
        ASSERT_TRUE(registry::employeeRecordWriter(r).writeTo(records::employeeRecordPath(key)));
    }
    void storeRemarks(int number, const registry::Remarks& r)
    {
        auto path = records::yearFilePath("H18", 1200 + number, records::YearFile::Remarks);
        ASSERT_TRUE(registry::remarksWriter(r).writeTo(path));
    }
    // The main window's choice of company 12 and the employee, then "印     刷".
    void openFromMainWindow(int number)
    {
        setText("Form1.Text161", "12");
        press("Form1.Command12");
        setText("Form1.Text162", QString::number(number));
        press("Form1.Command11");
        press("Form1.Command6");
    }
    // A year-end result, a dependants declaration with a spouse and a housing credit.
    void storeYearEnd(int number, std::int32_t difference)
    {
        const std::int32_t key = 1200 + number;
        yearend::YearEndResultRecord r;
        r.totalPaid = 6600000;
        r.difference = difference;
        r.fixedRateReduction = 12000;
        r.annualTaxDue = 110000;
        r.status = yearend::kStatusAdjusted;
        ASSERT_TRUE(yearend::yearEndResultRecord(r).writeTo(
            records::yearFilePath("H18", key, records::YearFile::YearEndResult)));
        yearend::DependantsRecord d;
        d.grid[1] = "山田 花子";
        d.grid[9] = "山田 一郎";
        d.categoryCounts[7] = 3;
        d.categoryCounts[4] = 1;
        d.dependantCounts[yearend::kRowSpecific] = 1; // as the dependants window stores it
        d.amounts[13] = 250000;                       // the 特定 row
        d.amounts[16] = 4 * 380000;
        d.amounts[17] = 4 * 380000 + 250000;
        ASSERT_TRUE(yearend::dependantsRecord(d).writeTo(
            records::yearFilePath("H18", key, records::YearFile::Dependants)));
        yearend::SpouseHousingRecord h;
        h.housingLoanCredit = 200000;
        ASSERT_TRUE(yearend::spouseHousingRecord(h).writeTo(
            records::yearFilePath("H18", key, records::YearFile::SpouseHousing)));
    }
    printing::Form7& window() { return platform::formAs<printing::Form7>("Form7"); }
    std::vector<std::string> events() { return drive.host().takeEvents(); }
    // The box that ends a print to "PDF", as the driver records it.
    static std::string pdfBox(const std::string& caption, const std::filesystem::path& file)
    {
        return "box title=" + caption + " text=PDF ファイルを次の場所に保存しました。\\n" +
               file.string() + " buttons=OK icon=information reply=OK";
    }
    static bool isPdfBox(const std::string& event)
    {
        return event.find(" text=PDF ファイルを次の場所に保存しました。") != std::string::npos &&
               event.find(" icon=information ") != std::string::npos;
    }
    // The PDF files in the printer's folder, by name.
    std::vector<std::filesystem::path> pdfFiles() const
    {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(drive.root() / "年末調整印刷", ec))
            out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    testing_support::TempDrive drive;
};

} // namespace

TEST_F(PrintWindow, OpensOnTheChosenEmployeeWithRemarks)
{
    auto first = employee(1, "山田 太郎");
    first.status[11] = "外国人";
    store(first);
    storeRemarks(1, {"前職あり", "二行目"});
    openFromMainWindow(1);

    EXPECT_TRUE(window().visibleForm());
    const std::pair<const char*, const char*> shown[] = {
        {"Form7.Text1", "山田 太郎"},  {"Form7.Label50", "昭和 45年 3月 7日生"},
        {"Form7.Label31", "役職なし"}, {"Form7.Label6", "給与"},
        {"Form7.Label45", "外国人"},   {"Form7.Label42", "前職あり"},
        {"Form7.Label43", "二行目"},   {"Form7.Label14", "無"},
        {"Form7.Label38", "還 付 額"},
    };
    for (const auto& [path, text] : shown)
        EXPECT_EQ(get(path), text) << path;
    EXPECT_EQ(window().loaded().remarks.line1, "前職あり");
    EXPECT_EQ(window().loaded().company.companyName, "株式会社ラクモア商事");
    EXPECT_TRUE(events().empty());
}

TEST_F(PrintWindow, ASecondEmployeeShowsNothingOfTheFirst)
{
    auto first = employee(1, "山田 太郎");
    first.status[11] = "外国人";
    first.position = "取締役";
    store(first);
    storeRemarks(1, {"前職あり", "二行目"});
    storeYearEnd(1, 5000);
    store(employee(2, "鈴木 次郎"));
    openFromMainWindow(1);
    EXPECT_EQ(get("Form7.Label38"), "不 足 額");
    EXPECT_EQ(get("Form7.Label32"), "5,000");
    EXPECT_EQ(get("Form7.Label14"), "有");
    EXPECT_EQ(get("Form7.Label18"), "1");
    EXPECT_EQ(get("Form7.Label24"), "200,000");
    EXPECT_EQ(window().loaded().spouseFlag, 1);
    openFromMainWindow(2);

    EXPECT_EQ(get("Form7.Text1"), "鈴木 次郎");
    for (const char* label :
         {"Form7.Label45", "Form7.Label42", "Form7.Label43", "Form7.Label32", "Form7.Label28",
          "Form7.Label33", "Form7.Label24", "Form7.Label7", "Form7.Label10", "Form7.Label16",
          "Form7.Label18", "Form7.Label51", "Form7.Label52"})
        EXPECT_EQ(get(label), "") << label;
    EXPECT_EQ(get("Form7.Label38"), "還 付 額");
    EXPECT_EQ(get("Form7.Label14"), "無");
    EXPECT_EQ(window().loaded().spouseFlag, 0);
    EXPECT_EQ(window().loaded().spouseHousing.housingLoanCredit, 0);
    EXPECT_EQ(get("Form7.Label31"), "役職なし");
    EXPECT_EQ(window().loaded().remarks.line1, "");
    EXPECT_EQ(window().loaded().employee.status[11], "");
}

TEST_F(PrintWindow, SelectionRedisplaysTheLoadedEmployeeOnly)
{
    store(employee(1, "山田 太郎"));
    store(employee(2, "鈴木 次郎"));
    openFromMainWindow(1);
    // Choosing another employee hands over the number and redisplays; only
    // the print button loads.
    setText("Form1.Text162", "2");
    press("Form1.Command11");
    EXPECT_EQ(get("Form7.Text162"), "2");
    EXPECT_EQ(get("Form7.Text1"), "山田 太郎");
    EXPECT_EQ(window().loaded().employee.name, "山田 太郎");
}

TEST_F(PrintWindow, YearEndCaptionsGiveWayToTheNextDisplay)
{
    store(employee(1, "山田 太郎"));
    storeYearEnd(1, -5000);
    openFromMainWindow(1);
    EXPECT_EQ(get("Form7.Label38"), "還 付 額");
    EXPECT_EQ(get("Form7.Label32"), "5,000");
    for (const char* label : {"Form7.Label24", "Form7.Label25", "Form7.Label26", "Form7.Label27"})
        setText(label, "999");
    press("Form7.Command3");
    EXPECT_EQ(get("Form7.Label24"), "200,000");
    for (const char* label : {"Form7.Label25", "Form7.Label26", "Form7.Label27"})
        EXPECT_EQ(get(label), "") << label;
}

TEST_F(PrintWindow, NextAndPreviousLoadTheNeighbourAndStopAtTheEnds)
{
    store(employee(1, "山田 太郎"));
    store(employee(2, "鈴木 次郎"));
    storeRemarks(2, {"鈴木の摘要", ""});
    openFromMainWindow(1);

    press("Form7.Command10");
    EXPECT_EQ(get("Form7.Text162"), "2");
    EXPECT_EQ(get("Form7.Text1"), "鈴木 次郎");
    EXPECT_EQ(get("Form7.Label42"), "鈴木の摘要");
    EXPECT_EQ(window().loaded().remarks.line1, "鈴木の摘要");
    EXPECT_FALSE(platform::form("Form1").visibleForm());
    EXPECT_TRUE(window().visibleForm());

    press("Form7.Command13");
    press("Form7.Command13");
    EXPECT_EQ(get("Form7.Text162"), "1");
    EXPECT_EQ(get("Form7.Text1"), "山田 太郎");
    EXPECT_EQ(events(), std::vector<std::string>{"beep"});

    setText("Form7.Text162", "99");
    press("Form7.Command10");
    EXPECT_EQ(get("Form7.Text162"), "99");
    EXPECT_EQ(get("Form7.Text1"), "山田 太郎");
    EXPECT_EQ(events(), std::vector<std::string>{"beep"});

    // A number without records loads an empty employee, not the last one.
    setText("Form7.Text162", "97");
    press("Form7.Command10");
    EXPECT_EQ(get("Form7.Text1"), "");
    EXPECT_EQ(get("Form7.Label50"), "");
    EXPECT_EQ(window().loaded().personKey, 1298);
    EXPECT_TRUE(events().empty());
}

TEST_F(PrintWindow, BackToTheMainWindowSelectsTheEmployee)
{
    store(employee(1, "山田 太郎"));
    store(employee(2, "鈴木 次郎"));
    openFromMainWindow(1);
    press("Form7.Command10");
    press("Form7.Command14");
    EXPECT_TRUE(platform::form("Form1").visibleForm());
    EXPECT_FALSE(window().visibleForm());
    EXPECT_EQ(get("Form1.Text162"), "2");
    EXPECT_EQ(platform::ctl<platform::CommandButton>("Form1.Command11").caption().toStdString(),
              "鈴木 次郎");
    // The ledger the selection opened stays open behind the main window.
    EXPECT_TRUE(platform::form("Form2").visibleForm());
    EXPECT_EQ(platform::frontForm(), &platform::form("Form1"));
}

// A step onto an employee whose record does not read is refused with
// words at every arrival, from either side, the window staying on the one
// it shows; the same button pressed again goes on past him.
TEST_F(PrintWindow, AStepOntoAnEmployeeItCannotReadIsRefusedEveryTime)
{
    store(employee(1, "山田 太郎"));
    drive.writeRecord("年末調整/個人名/1202.txt", {"2", "\"スズキ\""});
    store(employee(3, "佐藤 三郎"));
    openFromMainWindow(1);
    events();
    const std::string refusal =
        "box title=個人呼び出し text=個人のデータを読み取れません。壊れているか、途中で切れて"
        "います。\\n個人コード 2 (1202.txt)\\n「";
    const std::string end = " buttons=OK icon=exclamation reply=OK";
    const std::string next =
        refusal + "次の人」をもう一度押すと、この人を飛ばして先へ進みます。" + end;
    const std::string previous =
        refusal + "前の人」をもう一度押すと、この人を飛ばして、その前の人へ進みます。" + end;
    struct Press {
        const char* button;
        std::vector<std::string> told;
        const char *number, *name;
    } presses[] = {
        {"Form7.Command10", {next}, "1", "山田 太郎"},
        {"Form7.Command10", {}, "3", "佐藤 三郎"},
        {"Form7.Command13", {previous}, "3", "佐藤 三郎"},
        {"Form7.Command13", {}, "1", "山田 太郎"},
        {"Form7.Command10", {next}, "1", "山田 太郎"},
        // Another press in between: the next arrival is refused again.
        {"Form7.Command13", {"beep"}, "1", "山田 太郎"},
        {"Form7.Command10", {next}, "1", "山田 太郎"},
        {"Form7.Command10", {}, "3", "佐藤 三郎"},
    };
    int n = 0;
    for (const Press& p : presses) {
        SCOPED_TRACE(++n);
        press(p.button);
        EXPECT_EQ(events(), p.told);
        EXPECT_EQ(get("Form7.Text162"), p.number);
        EXPECT_EQ(get("Form7.Text1"), p.name);
        EXPECT_EQ(window().loaded().employee.name, p.name);
    }
}

// Back in the main window from an employee it cannot choose (no record, or
// one cut short since the print window showed him), its number box stays
// on the employee its windows show, and the next 印刷 opens on him.
TEST_F(PrintWindow, BackToTheMainWindowFromAnEmployeeItCannotChooseStaysOnTheShownOne)
{
    store(employee(1, "山田 太郎"));
    struct Case {
        const char* what;
        std::function<void()> make; // employee 2's record
        bool beforeTheStep;
        std::string refusal;
    } cases[] = {
        {"no record", [] {}, true, "個人のデータが見つかりません。(個人コード 2)"},
        {"cut short",
         [&] {
             drive.writeRecord("年末調整/個人名/1202.txt", {"2", "\"スズキ\""});
         },
         false,
         "個人のデータを読み取れません。壊れているか、途中で切れています。\\n個人コード 2 "
         "(1202.txt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(records::employeeRecordPath(1202));
        if (!c.beforeTheStep)
            store(employee(2, "鈴木 次郎"));
        openFromMainWindow(1);
        if (c.beforeTheStep)
            c.make();
        press("Form7.Command10");
        EXPECT_EQ(get("Form7.Text162"), "2");
        if (!c.beforeTheStep)
            c.make();
        events();
        press("Form7.Command14");
        EXPECT_EQ(events(), std::vector<std::string>{"box title=個人呼び出し text=" + c.refusal +
                                                     " buttons=OK icon=exclamation reply=OK"});
        EXPECT_EQ(get("Form1.Text162"), "1");
        EXPECT_EQ(get("Form1.Command11"), "山田 太郎");
        EXPECT_EQ(get("Form2.Text162"), "1");
        press("Form1.Command6");
        EXPECT_EQ(get("Form7.Text162"), "1");
        EXPECT_EQ(get("Form7.Text1"), "山田 太郎");
        EXPECT_TRUE(events().empty());
    }
}

TEST_F(PrintWindow, ShiftBoxesAreCheckedBeforeAStatementPrints)
{
    store(employee(1, "山田 太郎"));
    openFromMainWindow(1);
    struct Case {
        const char *right, *down;
        bool accepted;
    } cases[] = {
        {"0", "0", true},    {"", "", true},        {"2.5", "-3", true},
        {"abc", "0", false}, {"0", "40000", false},
    };
    for (const auto& c : cases) {
        setText("Form7.Text3", c.right);
        setText("Form7.Text6", c.down);
        for (const char* button : {"Form7.Command12", "Form7.Command11"}) {
            press(button);
            auto e = events();
            auto jobs = drive.host().takePrints();
            // An accepted shift prints one job, which says where its file
            // went; a refused one warns and prints nothing.
            ASSERT_EQ(e.size(), 1u) << button;
            EXPECT_EQ(jobs.empty(), !c.accepted) << button;
            EXPECT_EQ(isPdfBox(e[0]), c.accepted) << e[0];
            if (!c.accepted) {
                EXPECT_NE(e[0].find("icon=exclamation"), std::string::npos) << e[0];
            } else {
                ASSERT_FALSE(jobs.empty());
                EXPECT_EQ(jobs.back(), "job end");
            }
        }
    }
    press("Form7.Command9");
    EXPECT_EQ(get("Form7.Text3"), "");
    EXPECT_EQ(get("Form7.Text6"), "");
    EXPECT_EQ(window().statementShifts("t"), (std::pair{0, 0}));
}

// The print window reads the dependants declaration to line 80, the typed
// counts of the dependants, whether or not a spouse amount is stored: a
// file that ends after it serves the window whole, one that ends before it
// is reported and nothing of it shows.
TEST_F(PrintWindow, ADependantsFileIsReadToLine80)
{
    store(employee(1, "山田 太郎"));
    storeYearEnd(1, 5000);
    openFromMainWindow(1);
    events();
    const auto path = records::yearFilePath("H18", 1201, records::YearFile::Dependants);
    const std::string bytes =
        drive.readBytes(std::filesystem::relative(path, drive.root()).string());
    for (int lines : {80, 79, 74}) {
        SCOPED_TRACE(lines);
        std::size_t end = 0;
        for (int line = 0; line < lines; ++line)
            end = bytes.find("\r\n", end) + 2;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, end);

        // The print window's own load, as its "データ呼出" runs it.
        setText("Form7.Text162", "1");
        press("Form7.Command5");
        const auto shown = events();
        const bool whole = lines == 80;
        ASSERT_EQ(shown.size(), whole ? 0u : 1u);
        if (!whole) {
            EXPECT_NE(shown[0].find("H18\\12012.txt"), std::string::npos) << shown[0];
        }
        EXPECT_EQ(get("Form7.Label14"), whole ? "有" : "無");
        EXPECT_EQ(get("Form7.Label16"), whole ? "1" : "");
        EXPECT_EQ(get("Form7.Label18"), whole ? "1" : "");
        EXPECT_EQ(window().loaded().spouseFlag, whole ? 1 : 0);
    }
}

// A spouse whose condition the dependants window holds by her amount (her
// 〇 selects it, so no 合計 row counts her) shows and prints among the
// disabled once; the typed counts give the other dependants.
TEST_F(PrintWindow, ASpouseMarkedDisabledIsCountedOnTheStatement)
{
    store(employee(1, "山田 太郎"));
    storeYearEnd(1, 5000);
    const auto path = records::yearFilePath("H18", 1201, records::YearFile::Dependants);
    yearend::DependantsRecord d;
    d.grid[1] = "山田 花子";
    d.amounts[7] = 400000;
    d.amounts[17] = 1160000;
    d.categoryCounts[7] = 1;
    ASSERT_TRUE(yearend::dependantsRecord(d).writeTo(path));
    openFromMainWindow(1);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(get("Form7.Label14"), "有");
    EXPECT_EQ(get("Form7.Label19"), "1");
    EXPECT_EQ(get("Form7.Label20"), "");

    // Stored as 障害者, with one more disabled dependant typed.
    d.amounts[7] = 0;
    d.amounts[6] = 270000;
    d.categoryCounts[1] = 2;
    d.categoryCounts[7] = 2;
    d.dependantCounts[yearend::kRowDisabled] = 1;
    d.amounts[10] = 270000;
    d.amounts[17] = 3 * 380000 + 270000 + 270000;
    ASSERT_TRUE(yearend::dependantsRecord(d).writeTo(path));
    press("Form7.Command5");
    EXPECT_EQ(get("Form7.Label19"), "");
    EXPECT_EQ(get("Form7.Label20"), "2");

    // A file that ends before the typed counts cannot say how many
    // dependants there are: it is reported, and nothing of it shows.
    std::string bytes = drive.readBytes(std::filesystem::relative(path, drive.root()).string());
    std::size_t end = 0;
    for (int line = 0; line < 75; ++line)
        end = bytes.find("\r\n", end) + 2;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, end);
    press("Form7.Command5");
    const auto shown = events();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("H18\\12012.txt"), std::string::npos) << shown[0];
    EXPECT_EQ(get("Form7.Label14"), "無");
    EXPECT_EQ(get("Form7.Label20"), "");
}

TEST_F(PrintWindow, DamagedRecordsAreReportedOnceAndStayEmpty)
{
    store(employee(1, "山田 太郎"));
    drive.writeRecord("年末調整/個人名/1202.txt", {"2", "\"スズキ\""});
    drive.writeRecord("年末調整/H18年末調整/12020.txt", {"1"});
    openFromMainWindow(1);
    events();
    setText("Form7.Text162", "2");
    press("Form7.Command5");
    auto e = events();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NE(e[0].find("title=データ呼出"), std::string::npos);
    EXPECT_NE(e[0].find("1202.txt"), std::string::npos);
    EXPECT_NE(e[0].find("12020.txt"), std::string::npos);
    EXPECT_EQ(get("Form7.Text1"), "");
}

// Stepping back and forth over an employee whose dependants file, or
// remarks, did not read tells it once per file and content in a run, as the
// other windows do; a file that changed since is told again.
TEST_F(PrintWindow, StepsOverADamagedFileTellItOncePerContent)
{
    store(employee(1, "山田 太郎"));
    store(employee(2, "鈴木 次郎"));
    struct File {
        const char* name;
        std::vector<std::string> damaged, otherwise;
    } files[] = {
        {"12022.txt", {"0", "0", "0"}, {"0", "0"}},
        {"12024.txt", {"\"摘要\""}, {"\"別の摘要\""}},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        const std::string file = std::string("年末調整/H18年末調整/") + f.name;
        drive.writeRecord(file, f.damaged);
        openFromMainWindow(1);
        events();
        auto told = [&] {
            std::size_t n = 0;
            for (const std::string& e : events())
                n += e.find(f.name) != std::string::npos ? 1 : 0;
            return n;
        };
        std::size_t boxes = 0;
        for (int step = 0; step < 4; ++step) {
            press("Form7.Command10");
            boxes += told();
            press("Form7.Command13");
            boxes += told();
        }
        EXPECT_EQ(boxes, 1u);
        drive.writeRecord(file, f.otherwise);
        press("Form7.Command10");
        EXPECT_EQ(told(), 1u);
        std::filesystem::remove(drive.root() / file);
    }
}

// A declaration the dependants window's opening would hold (a 寡婦's amount
// under a register that names no condition) is shown and printed as stored,
// and said once per content as the print window steps onto it.
TEST_F(PrintWindow, StepsOntoAHeldDeclarationTellItOncePerContent)
{
    store(employee(1, "山田 太郎"));
    store(employee(2, "鈴木 次郎"));
    yearend::DependantsRecord held;
    held.amounts[2] = 270000;
    held.amounts[16] = 380000;
    held.amounts[17] = 650000;
    const auto path = records::yearFilePath("H18", 1202, records::YearFile::Dependants);
    ASSERT_TRUE(yearend::dependantsRecord(held).writeTo(path));
    openFromMainWindow(1);
    events();
    auto told = [this] {
        std::size_t n = 0;
        for (const std::string& e : events())
            n += e.find("保留") != std::string::npos &&
                 e.find("H18\\12022.txt") != std::string::npos;
        return n;
    };
    std::size_t boxes = 0;
    for (int step = 0; step < 3; ++step) {
        press("Form7.Command10");
        boxes += told();
        press("Form7.Command13");
        boxes += told();
    }
    EXPECT_EQ(boxes, 1u);
    held.amounts[2] = 350000;
    held.amounts[17] = 730000;
    ASSERT_TRUE(yearend::dependantsRecord(held).writeTo(path));
    press("Form7.Command10");
    EXPECT_EQ(told(), 1u);
}

// A held declaration is told as what its statement prints: "as recorded"
// only where the persons and marks it shows are worth the stored total;
// otherwise both figures, the stored one named 0円 where it is 0.
TEST_F(PrintWindow, AHeldDeclarationIsToldAsWhatItsStatementPrints)
{
    store(employee(1, "山田 太郎"));
    store(employee(2, "鈴木 次郎"));
    const std::string lead =
        "box title=データ呼出 text=扶養控除等の申告は、画面で開くと記録された合計のまま保留"
        "されるファイルです。";
    const std::string differs =
        "源泉徴収票は記録のとおりになりません。記録されている扶養控除額合計は ";
    const std::string end = "\\nH18\\12022.txt buttons=OK icon=exclamation reply=OK";
    struct Case {
        const char* what;
        std::map<int, std::int32_t> amounts; // lines 1-17
        int headCount, typedDisabled;
        std::string words;
    } cases[] = {
        // A 寡婦's amount under a register that names no condition: the
        // statement marks no 寡婦.
        {"a 寡婦's amount the register no longer explains",
         {{2, 270000}, {16, 380000}, {17, 650000}},
         0,
         0,
         differs + "650,000円 ですが、源泉徴収票に表示し印刷する人数と〇の控除額は 380,000円 "
                   "です。扶養控除等の画面で確かめ、正しく登録してから印刷してください。"},
        {"a stored total of 0",
         {{16, 380000}},
         0,
         0,
         differs + "0円 ですが、源泉徴収票に表示し印刷する人数と〇の控除額は 380,000円 です。"
                   "扶養控除等の画面で確かめ、正しく登録してから印刷してください。"},
        // A typed disabled dependant beyond a head count of 0, which the
        // computation refuses: the statement shows him, at his worth.
        {"a typed dependant beyond the head count",
         {{10, 270000}, {16, 380000}, {17, 650000}},
         0,
         1,
         "記録のとおりに表示し、印刷します。扶養控除等の画面で確かめてください。"},
    };
    const auto path = records::yearFilePath("H18", 1202, records::YearFile::Dependants);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        yearend::DependantsRecord held;
        for (const auto& [line, yen] : c.amounts)
            held.amounts[std::size_t(line)] = yen;
        held.categoryCounts[yearend::kHeadCountCategory] = c.headCount;
        held.dependantCounts[yearend::kRowDisabled] = c.typedDisabled;
        ASSERT_TRUE(yearend::dependantsRecord(held).writeTo(path));
        openFromMainWindow(1);
        events();
        press("Form7.Command10");
        EXPECT_EQ(events(), std::vector<std::string>{lead + c.words + end});
    }
}

// Every press that prints the statement of a held declaration says whether
// the statement is what the record holds, whoever told the file before:
// where it is not, with both figures, asking whether to print it all the
// same.
TEST_F(PrintWindow, EveryStatementPressOfAHeldDeclarationSaysWhatItPrints)
{
    store(employee(1, "山田 太郎"));
    store(employee(2, "鈴木 次郎"));
    const std::string lead = "扶養控除等の申告は、画面で開くと記録された合計のまま保留"
                             "されるファイルです。";
    const std::string file = "\\nH18\\12022.txt";
    struct Case {
        const char* what;
        std::map<int, std::int32_t> amounts; // lines 1-17
        int typedDisabled;
        std::string words;
        bool asks;
    } cases[] = {
        {"a 寡婦's amount the register no longer explains",
         {{2, 270000}, {16, 380000}, {17, 650000}},
         0,
         lead +
             "源泉徴収票は記録のとおりではありません。記録されている扶養控除額合計は 650,000円"
             " ですが、源泉徴収票に印刷する人数と〇の控除額は 380,000円 です。扶養控除等の画面"
             "で確かめ、正しく登録してから印刷してください。" +
             file + "\\nこのまま印刷しますか。",
         true},
        {"a typed dependant beyond the head count",
         {{10, 270000}, {16, 380000}, {17, 650000}},
         1,
         lead + "源泉徴収票は記録のとおりに印刷します。扶養控除等の画面で確かめてください。" + file,
         false},
    };
    struct Order {
        const char* what;
        std::function<void()> walk;
    } orders[] = {
        {"the main window first", [&] { openFromMainWindow(2); }},
        {"the print window first",
         [&] {
             openFromMainWindow(1);
             press("Form7.Command10");
         }},
    };
    const auto path = records::yearFilePath("H18", 1202, records::YearFile::Dependants);
    for (const Case& c : cases) {
        yearend::DependantsRecord held;
        for (const auto& [line, yen] : c.amounts)
            held.amounts[std::size_t(line)] = yen;
        held.dependantCounts[yearend::kRowDisabled] = c.typedDisabled;
        ASSERT_TRUE(yearend::dependantsRecord(held).writeTo(path));
        for (const Order& order : orders) {
            records::forgetTellings();
            order.walk();
            ASSERT_EQ(get("Form7.Text162"), "2");
            events();
            for (const char* button : {"Form7.Command12", "Form7.Command11"}) {
                SCOPED_TRACE(std::string(c.what) + ", " + order.what + ", " + button);
                const std::string box = "box title=" + get(button) + " text=" + c.words +
                                        (c.asks ? " buttons=OKCancel icon=question reply="
                                                : " buttons=OK icon=exclamation reply=OK");
                if (c.asks) {
                    // Answered キャンセル, nothing prints; the next press asks again.
                    drive.host().queueReply(platform::Reply::Cancel);
                    press(button);
                    EXPECT_EQ(events(), std::vector<std::string>{box + "Cancel"});
                    EXPECT_TRUE(drive.host().takePrints().empty());
                }
                for (int again = 0; again < 2; ++again) {
                    press(button);
                    const auto e = events();
                    ASSERT_EQ(e.size(), 2u);
                    EXPECT_EQ(e[0], box + (c.asks ? "OK" : ""));
                    EXPECT_TRUE(isPdfBox(e[1])) << e[1];
                    EXPECT_EQ(drive.host().takePrints().back(), "job end");
                }
            }
        }
    }
}

// A declaration or a ledger that did not read, or a held declaration, is
// told once in a run whichever window meets it first: the print window
// stepping onto him and then 初期画面に戻る, or the main window's choice of
// him and then 印刷. A held declaration the print window told first is told
// by the dependants window all the same, which alone says why it is held
// and what 計算実行 stores; told there first, the print window's load says
// nothing more.
TEST_F(PrintWindow, AFileIsToldOnceWhicheverWindowMeetsItFirst)
{
    store(employee(1, "山田 太郎"));
    store(employee(2, "鈴木 次郎"));
    const auto path = records::yearFilePath("H18", 1202, records::YearFile::Dependants);
    struct Shape {
        const char* what;
        std::string file;
        std::function<void()> make;
    } shapes[] = {
        {"a declaration cut short", "12022.txt",
         [&] {
             drive.writeRecord("年末調整/H18年末調整/12022.txt", {"0", "0", "0"});
         }},
        {"a folder for the declaration", "12022.txt",
         [&] { std::filesystem::create_directories(path); }},
        {"a held declaration", "12022.txt",
         [&] {
             yearend::DependantsRecord held;
             held.amounts[2] = 270000;
             held.amounts[16] = 380000;
             held.amounts[17] = 650000;
             ASSERT_TRUE(yearend::dependantsRecord(held).writeTo(path));
         }},
        {"a ledger cut short", "12020.txt",
         [&] {
             drive.writeRecord("年末調整/H18年末調整/12020.txt", {"0", "0", "0"});
         }},
    };
    struct Order {
        const char* what;
        std::function<void()> walk;
    } orders[] = {
        {"the print window first",
         [&] {
             openFromMainWindow(1);
             press("Form7.Command10");
             press("Form7.Command14");
         }},
        {"the main window first",
         [&] {
             openFromMainWindow(2);
             press("Form7.Command14");
             press("Form1.Command6");
         }},
    };
    for (const Shape& shape : shapes) {
        for (const Order& order : orders) {
            SCOPED_TRACE(std::string(shape.what) + ", " + order.what);
            std::filesystem::remove_all(path);
            std::filesystem::remove(drive.root() / "年末調整/H18年末調整/12020.txt");
            shape.make();
            records::forgetTellings();
            order.walk();
            // The dependants window's hold names no file.
            std::vector<std::string> told;
            for (const std::string& e : events())
                if (e.find(shape.file) != std::string::npos ||
                    e.find("のままにしています") != std::string::npos)
                    told.push_back(e);
            const bool heldAndPrintFirst =
                std::string(shape.what) == "a held declaration" && order.what == orders[0].what;
            ASSERT_EQ(told.size(), heldAndPrintFirst ? 2u : 1u) << ::testing::PrintToString(told);
            if (heldAndPrintFirst) {
                EXPECT_NE(told[0].find("保留されるファイルです"), std::string::npos) << told[0];
                EXPECT_NE(told[1].find("のままにしています。\\n「計算実行」を押すと 380,000円 で"
                                       "登録します。\\n本人の控除額（2行目）270,000円は"),
                          std::string::npos)
                    << told[1];
            }
        }
    }
}

// The print window prints no statement from files that did not read, as
// the batch prints none: its refusal names them in the batch's words, and
// what to do.
TEST_F(PrintWindow, NoStatementPrintsFromADeclarationThatDidNotRead)
{
    store(employee(1, "山田 太郎"));
    storeYearEnd(1, 5000);
    const auto path = records::yearFilePath("H18", 1201, records::YearFile::Dependants);
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* cause;
    } cases[] = {
        {"cut short",
         [&] {
             drive.writeRecord("年末調整/H18年末調整/12012.txt", {"0", "0", "0"});
         },
         "壊れているか、途中で切れています。"},
        {"a folder",
         [&] {
             std::filesystem::remove(path);
             std::filesystem::create_directories(path);
         },
         "同じ名前のフォルダーがあります。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        openFromMainWindow(1);
        events();
        const std::string reason =
            std::string("読み取れないファイルがあります: H18\\12012.txt: ") + c.cause;
        // Every sheet of his, as the batch refuses every sheet of his: a
        // form printed with a part left empty would pass for his true one.
        for (const char* button : {"Form7.Command12", "Form7.Command11", "Form7.Command16",
                                   "Form7.Command17", "Form7.Command18"}) {
            press(button);
            EXPECT_EQ(events(),
                      std::vector<std::string>{
                          "box title=" + get(button) + " text=印刷できませんでした。\\n" + reason +
                          "\\nそのファイルの画面で入力し直して登録するか、ファイルを直してから印"
                          "刷してください。 buttons=OK icon=exclamation reply=OK"})
                << button;
            EXPECT_TRUE(drive.host().takePrints().empty()) << button;
        }
        // The batch's own words for him.
        press("Form7.Command2");
        setText("Form17.Text1", "1");
        setText("Form17.Text3", "1");
        press("Form17.Command9");
        const auto batch = events();
        ASSERT_FALSE(batch.empty());
        EXPECT_NE(batch[0].find("\\n1 人目: " + reason + " buttons="), std::string::npos)
            << batch[0];
        EXPECT_TRUE(drive.host().takePrints().empty());
        // Mended, every sheet prints again.
        std::filesystem::remove_all(path);
        openFromMainWindow(1);
        events();
        press("Form7.Command16");
        EXPECT_EQ(drive.host().takePrints().back(), "job end");
        events();
    }
}

TEST_F(PrintWindow, LoadWithoutAnEmployeeShowsNothing)
{
    store(employee(1, "山田 太郎"));
    openFromMainWindow(1);
    events();
    for (const char* number : {"", "0", "100", "x"}) {
        setText("Form7.Text162", number);
        press("Form7.Command5");
        press("Form7.Command3");
        EXPECT_EQ(get("Form7.Text1"), "") << number;
        EXPECT_EQ(get("Form7.Label31"), "") << number;
        EXPECT_EQ(get("Form7.Label14"), "") << number;
        EXPECT_EQ(window().loaded().personKey, 0);
        EXPECT_EQ(events(), std::vector<std::string>{"beep"});
    }
}

TEST_F(PrintWindow, EndAndCloseBoxEndTheProgram)
{
    EXPECT_THROW(press("Form7.Command15"), platform::ProgramEnded);
    EXPECT_EQ(events().front(), "beep");
    int cancel = 0;
    window().Form_QueryUnload(cancel, 1);
    EXPECT_TRUE(events().empty());
    EXPECT_THROW(window().Form_QueryUnload(cancel, 0), platform::ProgramEnded);
}

TEST_F(PrintWindow, SheetsOverFormsPrintTheLoadedEmployeeTheSameEachTime)
{
    store(employee(1, "山田 太郎"));
    storeYearEnd(1, -4500);
    openFromMainWindow(1);
    events();
    struct Case {
        const char* button;
        const char* picture;
        const char* mustPrint;
    } cases[] = {
        {"Form7.Command16", "picture LedgerTemplate 0.00 0.00 296.00 209.00",
         "text 216.00 159.00 ＝＝＝＝"}, // a refund
        {"Form7.Command17", "picture DependantsDeclarationTemplate 0.00 0.00 296.00 209.00",
         "text 56.00 68.00 山田 花子"},
        {"Form7.Command18", "picture InsuranceDeclarationTemplate 0.00 0.00 291.00 208.00",
         "text 72.00 18.00 株式会社ラクモア商事"},
    };
    for (const Case& c : cases) {
        press(c.button);
        const auto first = drive.host().takePrints();
        press(c.button);
        EXPECT_EQ(drive.host().takePrints(), first) << c.button;
        const auto e = events();
        EXPECT_EQ(e.size(), 2u) << c.button;
        for (const auto& event : e)
            EXPECT_TRUE(isPdfBox(event)) << event;
        ASSERT_GE(first.size(), 3u) << c.button;
        EXPECT_EQ(first[0], "job begin");
        EXPECT_EQ(first[1], c.picture);
        EXPECT_EQ(first.back(), "job end");
        const bool found = std::any_of(first.begin(), first.end(), [&](const std::string& l) {
            return l.rfind(c.mustPrint, 0) == 0;
        });
        EXPECT_TRUE(found) << c.button << " lacks " << c.mustPrint;
    }
}

TEST_F(PrintWindow, AnItemCutInEveryCopyOfTheStatementIsNamedOnce)
{
    store(employee(1, "山田 太郎"));
    storeYearEnd(1, 0);
    // Names far longer than their place on the line of 摘要, in a
    // declaration that counts both as its window stores it.
    yearend::DependantsRecord d;
    d.grid[1] = "長谷川部左衛門太郎兵衛之助五郎丸八幡";
    d.grid[9] = "長谷川部左衛門太郎兵衛之助五郎丸八郎";
    d.categoryCounts[yearend::kHeadCountCategory] = 2;
    d.amounts[yearend::kBasicAmount] = d.amounts[yearend::kTotalAmount] = 3 * 380000;
    ASSERT_TRUE(yearend::dependantsRecord(d).writeTo(
        records::yearFilePath("H18", 1201, records::YearFile::Dependants)));
    openFromMainWindow(1);
    events();
    for (const char* button : {"Form7.Command12", "Form7.Command11"}) {
        press(button);
        const auto e = events();
        ASSERT_EQ(e.size(), 2u) << button;
        EXPECT_NE(e[0].find(": 控除対象配偶者の氏名、扶養親族1の氏名 buttons="), std::string::npos)
            << e[0];
        // The sheet printed, cut: its file is named after the warning.
        EXPECT_TRUE(isPdfBox(e[1])) << e[1];
        EXPECT_EQ(drive.host().takePrints().back(), "job end") << button;
    }
}

// Every print button on the PDF printer: one box, titled by the button's
// caption, names by its full path the one file the press wrote; on another
// printer, or when the print fails, there is no such box.
TEST_F(PrintWindow, APrintToPdfNamesTheFileItWrote)
{
    store(employee(1, "山田 太郎"));
    storeYearEnd(1, -4500);
    openFromMainWindow(1);
    events();
    struct Case {
        const char* button;
        const char* caption;
        const char* fileEnd;
    } cases[] = {
        {"Form7.Command12", "源泉徴収票の印刷", " 源泉徴収票 12-1.pdf"},
        {"Form7.Command11", "データのみ印刷", " 源泉徴収票データ 12-1.pdf"},
        {"Form7.Command1", "源泉徴収票のフォームのみ印刷", " 源泉徴収票フォーム.pdf"},
        {"Form7.Command16", "源泉徴収簿", " 源泉徴収簿 12-1.pdf"},
        {"Form7.Command17", "扶養控除等申告書", " 扶養控除等申告書 12-1.pdf"},
        {"Form7.Command18", "保険控除 兼 配偶者特別控除申告書", " 保険料控除申告書 12-1.pdf"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(get(std::string(c.button)), c.caption);
        const auto before = pdfFiles();
        press(c.button);
        const auto after = pdfFiles();
        ASSERT_EQ(after.size(), before.size() + 1) << c.button;
        const std::filesystem::path& file = after.back();
        EXPECT_TRUE(file.string().ends_with(c.fileEnd)) << file;
        EXPECT_TRUE(file.is_absolute()) << file;
        EXPECT_EQ(events(), std::vector<std::string>{pdfBox(c.caption, file)}) << c.button;
    }

    // A sheet that does not go into a file says nothing of files.
    drive.host().setPrinters({"Office", "PDF"});
    ASSERT_TRUE(drive.host().setDefaultPrinter("Office").made);
    events();
    press("Form7.Command16");
    EXPECT_EQ(drive.host().takePrints().back(), "job end");
    EXPECT_TRUE(events().empty());

    // Nor one that fails: the PDF folder cannot be made.
    ASSERT_TRUE(drive.host().setDefaultPrinter("PDF").made);
    events();
    std::filesystem::remove_all(drive.root() / "年末調整印刷");
    std::ofstream(drive.root() / "年末調整印刷") << "x";
    press("Form7.Command16");
    const auto e = events();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NE(e[0].find("text=印刷できませんでした。"), std::string::npos) << e[0];
}

TEST_F(PrintWindow, SheetButtonsShowTheirCaptionsWholeAtTheWindowsSize)
{
    store(employee(1, "山田 太郎"));
    openFromMainWindow(1);
    struct Case {
        platform::CommandButton* button;
        QString lines;
    } cases[] = {
        {&window().Command12, QStringLiteral("源泉徴収票の印刷")},
        {&window().Command11, QStringLiteral("データのみ印刷")},
        {&window().Command1, QStringLiteral("源泉徴収票のフォームのみ印刷")},
        {&window().Command16, QStringLiteral("源泉徴収簿")},
        {&window().Command17, QStringLiteral("扶養控除等申告書")},
        {&window().Command18, QStringLiteral("保険控除 兼\n配偶者特別控除申告書")},
    };
    for (const Case& c : cases) {
        testing_support::expectWrappedCaption(*c.button, c.lines);
        EXPECT_GE(c.button->findChild<QLabel*>()->font().pointSizeF(), 9) << c.button->name();
    }
    EXPECT_EQ(get("Form7.Command18"), "保険控除 兼 配偶者特別控除申告書");

    // Their own texts are empty (the captions stand in labels over them):
    // assistive technology names each by its caption, not all six by the
    // frame around them.
    for (const Case& c : cases) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(c.button);
        ASSERT_NE(button, nullptr) << c.button->name();
        EXPECT_EQ(button->text(QAccessible::Name).toStdString(), c.button->caption().toStdString())
            << c.button->name();
    }

    // Wrapped, the red note would leave its last character alone on a line.
    const platform::Label& note = window().Label44;
    EXPECT_EQ(note.caption(), QStringLiteral("※ 印刷はA4コピー用紙に印刷してください"));
    EXPECT_FALSE(note.wordWrap());
    EXPECT_LE(QFontMetrics(note.font()).horizontalAdvance(note.caption()), note.width());
    EXPECT_GE(note.font().pointSizeF(), 7);
}

TEST_F(PrintWindow, HisConditionsShowWholeHoweverManyTheStatementMarks)
{
    // Registered with one condition of each kind, no declaration: the
    // statement marks all of them.
    struct Case {
        std::vector<int> statuses;
        QString shown;
    } cases[] = {
        {{1}, QStringLiteral("特別障害者")},
        {{1, 3}, QStringLiteral("特別障害者・老年者")},
        {{1, 3, 5, 7}, QStringLiteral("特別障害者・老年者\n特別寡婦・勤労学生")},
    };
    for (const Case& c : cases) {
        registry::EmployeeRecord e = employee(1, "山田 太郎");
        for (int s : c.statuses)
            e.status[std::size_t(s)] = registry::kStatusLiteral[std::size_t(s)];
        store(e);
        openFromMainWindow(1);
        const platform::Label& label = window().Label29;
        SCOPED_TRACE(label.caption().toStdString());
        EXPECT_EQ(label.caption(), c.shown);
        const QFontMetrics m(label.font());
        const QStringList lines = label.caption().split(u'\n');
        for (const QString& line : lines)
            EXPECT_LE(m.horizontalAdvance(line), label.width() - 4) << line.toStdString();
        EXPECT_LE(m.height() * lines.size(), label.height());
        EXPECT_GE(label.font().pointSizeF(), 6);
        platform::unloadAllForms();
        platform::form("Form1");
    }
}
