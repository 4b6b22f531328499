#pragma once
// The dependants window of company 1, employee 1, year H18, with every
// window registered as the program has them.

#include "app/startup.h"
#include "platform/form.h"
#include "records/cp932.h"
#include "records/paths.h"
#include "tests/support/tempdrive.h"
#include "tests/yearend/storedrecords.h"
#include "yearend/form5.h"
#include "yearend/form5_names.h"

#include <gtest/gtest.h>

#include <map>

namespace form5_test
{

using Lines = std::vector<std::string>;

// The controls the tests' tables name: a condition row's typed 扶養家族
// count, the spouse's 〇 of a condition row (1–4), her name.
constexpr int countBox(int row)
{
    return yearend::form5::kConditionTable[row - 1].count;
}
constexpr int spouseToggle(int row)
{
    return yearend::form5::kSpouseConditions[row - 1].toggle;
}
inline constexpr int kSpouseNameBox = yearend::form5::kGridBoxes[0][0];

class DependantsWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        app::registerAllForms();
        std::filesystem::create_directories(records::yearFolder("H18"));
        w = &platform::formAs<yearend::Form5>("Form5");
        w->box(yearend::form5::kYearBox).setText("H18");
        w->button(yearend::form5::kYearButton).press();
        writeEmployee(101);
        writeEmployee(102);
        choose("1", "1");
    }
    void TearDown() override { platform::unloadAllForms(); }

    // As the main window's selection: the keys, then "データ呼出".
    void choose(const char* company, const char* employee)
    {
        w->box(yearend::form5::kCompanyBox).setText(company);
        w->box(yearend::form5::kEmployeeBox).setText(employee);
        w->button(yearend::form5::kLoadButton).press();
        drive.host().takeEvents();
    }
    // As the main window's opener of the window: "nenGO", "クリア",
    // "データ呼出", "表示".
    void openAsTheMainWindowDoes()
    {
        for (int b : {yearend::form5::kYearButton, yearend::form5::kClearButton,
                      yearend::form5::kLoadButton, yearend::form5::kOwnConditionsButton})
            press(b);
    }
    std::string text(int box) const { return w->box(box).text().toStdString(); }
    std::string caption(int button) const { return w->button(button).caption().toStdString(); }
    void press(int button) { w->button(button).press(); }
    Lines events() { return drive.host().takeEvents(); }

    static std::string filePath(int key = 101)
    {
        return "年末調整/H18年末調整/" + std::to_string(key * 10 + 2) + ".txt";
    }
    Lines fileLines(int key = 101)
    {
        auto decoded = records::fromCp932(drive.readBytes(filePath(key))).value_or("?");
        Lines out;
        for (std::size_t at = 0; at < decoded.size();) {
            auto end = decoded.find("\r\n", at);
            out.push_back(decoded.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }

    // An employee record of 43 lines holding `status` (1–7) or no status.
    void writeEmployee(int key, int status = 0)
    {
        drive.writeRecord("年末調整/個人名/" + std::to_string(key) + ".txt",
                          yearend_test::employeeRecordLines(key, status));
    }
    // One holding each of `statuses`, as a record edited outside the program may.
    void writeEmployee(int key, const std::vector<int>& statuses)
    {
        drive.writeRecord("年末調整/個人名/" + std::to_string(key) + ".txt",
                          yearend_test::employeeRecordLines(key, statuses));
    }
    // A dependants file of 92 lines: `amounts` at their lines, `cells` at theirs.
    void writeDeclaration(int key, const std::string& year, const std::map<int, std::string>& lines)
    {
        drive.writeRecord("年末調整/" + year + "年末調整/" + std::to_string(key * 10 + 2) + ".txt",
                          yearend_test::declarationLines(lines));
    }

    testing_support::TempDrive drive;
    yearend::Form5* w = nullptr;
};

} // namespace form5_test
