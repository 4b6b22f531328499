#pragma once
// The dependants window of company 1, employee 1, year H18, with every
// window registered as the program has them.

#include "app/startup.h"
#include "platform/form.h"
#include "records/cp932.h"
#include "records/paths.h"
#include "tests/support/tempdrive.h"
#include "yearend/form5.h"

#include <gtest/gtest.h>

namespace form5_test {

using Lines = std::vector<std::string>;

class DependantsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::registerAllForms();
        std::filesystem::create_directories(records::yearFolder("H18"));
        w = &platform::formAs<yearend::Form5>("Form5");
        w->box(73).setText("H18");
        w->button(36).press();
        choose("1", "1");
    }
    void TearDown() override { platform::unloadAllForms(); }

    // As the main window's selection: the keys, then "データ呼出".
    void choose(const char* company, const char* employee)
    {
        w->box(161).setText(company);
        w->box(162).setText(employee);
        w->button(9).press();
        drive.host().takeEvents();
    }
    std::string text(int box) const { return w->box(box).text().toStdString(); }
    std::string caption(int button) const { return w->button(button).caption().toStdString(); }
    void press(int button) { w->button(button).press(); }
    Lines events() { return drive.host().takeEvents(); }

    static std::string filePath(int key = 101) { return "年末調整/H18年末調整/" + std::to_string(key * 10 + 2) + ".txt"; }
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

    testing_support::TempDrive drive;
    yearend::Form5* w = nullptr;
};

} // namespace form5_test
