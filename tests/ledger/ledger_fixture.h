#pragma once
// A ledger window over a fresh drive C with the fixture ledger of company 1,
// employee 1: 250,000 / 28,314 / 221,686 / 2 / 3,610 in every month, bonus 1
// 500,000 / 3,500 / 496,500 / 2 / 39,720, month-end pay days.

#include "app/startup.h"
#include "ledger/ledgerfile.h"
#include "ledger/monthlypay.h"
#include "platform/form.h"
#include "records/paths.h"
#include "tests/support/tempdrive.h"
#include "tests/yearend/storedrecords.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace ledger_test
{

using namespace ledger;

inline QString get(const std::string& path)
{
    return platform::text(path);
}
inline void set(const std::string& path, const char* text)
{
    platform::setText(path, QString::fromUtf8(text));
}

// What a window shows: every box's text and every button's caption.
inline std::map<std::string, QString> shownIn(const char* formName)
{
    std::map<std::string, QString> out;
    for (const auto& [name, control] : platform::form(formName).controls()) {
        if (auto* box = dynamic_cast<platform::TextBox*>(control))
            out[name] = box->text();
        else if (auto* button = dynamic_cast<platform::CommandButton*>(control))
            out[name] = button->caption();
    }
    return out;
}

// January 250,000 / 28,314 / 221,686 / 2 / 3,610 in every month, bonus 1
// 500,000 / 3,500 / 496,500 / 2 / 39,720, month-end pay days, stored totals.
inline LedgerRecord fixture()
{
    LedgerRecord r;
    for (int m = 1; m <= 12; ++m) {
        r.row.at(m, GrossPay) = 250000;
        r.row.at(m, SocialInsuranceWithheld) = 28314;
        r.row.at(m, PayAfterSocialInsurance) = 221686;
        r.row.at(m, DependantCount) = 2;
        r.row.at(m, WithholdingTax) = 3610;
    }
    const int b = bonusRow(1);
    r.row.at(b, GrossPay) = 500000;
    r.row.at(b, SocialInsuranceWithheld) = 3500;
    r.row.at(b, PayAfterSocialInsurance) = 496500;
    r.row.at(b, DependantCount) = 2;
    r.row.at(b, WithholdingTax) = 39720;
    for (int col = GrossPay; col <= WithholdingTax; ++col) {
        std::int64_t months = 0;
        for (int m = 1; m <= 12; ++m)
            months += r.row.at(m, col);
        r.row.at(13, col) = static_cast<Amount>(months);
        r.row.at(17, col) = r.row.at(b, col);
        r.row.at(18, col) = r.row.at(13, col) + r.row.at(17, col);
    }
    const char* ends[] = {"31", "28", "31", "30", "31", "30", "31", "31", "30", "31", "30", "31"};
    for (int m = 0; m < 12; ++m)
        r.payDays[m] = ends[m];
    r.payDays[12] = "7";
    r.payDays[13] = "10";
    return r;
}

class LedgerWindow : public ::testing::Test
{
  protected:
    testing_support::TempDrive drive;

    void SetUp() override
    {
        app::registerAllForms();
        std::filesystem::create_directories(records::yearFolder("H18"));
        // The dependants window holds only an employee who is registered.
        for (int key : {101, 102, 201}) {
            drive.writeRecord("年末調整/個人名/" + std::to_string(key) + ".txt",
                              yearend_test::employeeRecordLines(key));
        }
        for (const char* box : {"Form2.Text10", "Form3.Text16", "Form4.Text85", "Form5.Text73"})
            set(box, "H18");
        platform::press("Form2.Command36");
        platform::press("Form4.Command36");
        platform::press("Form5.Command36");
        if (countDeclarationPresses) {
            platform::ctl<platform::CommandButton>("Form4.Command1").onClick = [this] {
                ++insurancePresses;
            };
            platform::ctl<platform::CommandButton>("Form5.Command3").onClick = [this] {
                ++dependantsPresses;
            };
        }
    }
    void TearDown() override { platform::unloadAllForms(); }

    std::filesystem::path ledgerPath(int key)
    {
        return records::yearFilePath("H18", key, records::YearFile::Ledger);
    }
    void storeFixture(int key = 101)
    {
        ASSERT_TRUE(ledgerRecord(fixture()).writeTo(ledgerPath(key)));
    }
    // The fixture ledger and January's payslip beside it, called up in the
    // ledger and the year-end windows: what January's posting rewrites.
    void storeFixtureAndPayslip()
    {
        storeFixture();
        ASSERT_TRUE(monthlyPayRecord({1, 250000, 10660, 17654, 0, 3610, 31924, 218076})
                        .writeTo(records::monthlyPayPath("H18", 101, 1)));
        load("1", "1");
    }
    // Selects an employee in the ledger and, as the main window does, in the year-end windows.
    void select(const char* company, const char* employee, bool yearEndToo = true)
    {
        set("Form2.Text161", company);
        set("Form2.Text162", employee);
        if (yearEndToo) {
            for (const char* f : {"Form3", "Form4", "Form5"}) {
                set(std::string(f) + ".Text161", company);
                set(std::string(f) + ".Text162", employee);
            }
            // The insurance and dependants windows take the employee by their
            // own loads, as the main window's selection has them do; the
            // dependants load's own computation is not one of the ledger's
            // presses.
            platform::press("Form4.Command2");
            const int presses = dependantsPresses;
            platform::press("Form5.Command9");
            dependantsPresses = presses;
        }
    }
    void load(const char* company, const char* employee, bool yearEndToo = true)
    {
        select(company, employee, yearEndToo);
        platform::press("Form2.Command2");
    }
    std::string fileBytes(int key)
    {
        return drive.readBytes(std::filesystem::relative(ledgerPath(key), drive.root()).string());
    }
    // The 123 cells that "データ表示クリア" blanks.
    static std::vector<int> displayedCells()
    {
        std::vector<int> cells;
        for (int m = 1; m <= 12; ++m)
            for (int k : {-1, 0, 1, 2, 3, 4, 6})
                cells.push_back(monthBase(m) + k);
        for (int n = 1; n <= 3; ++n)
            for (int k : {-2, -1, 0, 1, 2, 3, 4, 6})
                cells.push_back(bonusBase(n) + k);
        for (int base : {120, 154, 165})
            for (int k : {0, 1, 2, 4, 6})
                cells.push_back(base + k);
        return cells;
    }
    static std::string cell(int n) { return "Form2.Text" + std::to_string(n); }

    // The declaration windows' stores replaced by counters of their
    // presses; a fixture that saves through them sets this false first.
    bool countDeclarationPresses = true;
    int insurancePresses = 0, dependantsPresses = 0;
};

} // namespace ledger_test
