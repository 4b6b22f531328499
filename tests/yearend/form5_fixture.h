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

#include <map>

namespace form5_test
{

using Lines = std::vector<std::string>;

class DependantsWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        app::registerAllForms();
        std::filesystem::create_directories(records::yearFolder("H18"));
        w = &platform::formAs<yearend::Form5>("Form5");
        w->box(73).setText("H18");
        w->button(36).press();
        writeEmployee(101);
        writeEmployee(102);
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
        static const char* kWords[] = {"",     "特別障害者", "障害者", "老年者",
                                       "寡婦", "特別寡婦",   "寡夫",   "勤労学生"};
        Lines lines = {std::to_string(key % 100),
                       "\"ヤマダ\"",
                       "\"山田\"",
                       "\"東京都\"",
                       "\"昭和\"",
                       "40",
                       "4",
                       "1",
                       "\"\""};
        for (int s = 1; s <= 18; ++s)
            lines.push_back(s == status ? std::string("\"") + kWords[s] + "\"" : "\"\"");
        for (int i = 0; i < 5; ++i)
            lines.push_back("\"\"");
        for (int i = 2; i <= 12; ++i)
            lines.push_back("\"予備" + std::to_string(i) + "\"");
        drive.writeRecord("年末調整/個人名/" + std::to_string(key) + ".txt", lines);
    }
    // A dependants file of 92 lines: `amounts` at their lines, `cells` at theirs.
    void writeDeclaration(int key, const std::string& year, std::map<int, std::string> lines)
    {
        Lines out;
        for (int line = 1; line <= 92; ++line) {
            std::string fallback = line >= 26 && line <= 72 ? "\"\"" : "0";
            if (line > 80)
                fallback = "\"予備" + std::to_string(line - 80) + "\"";
            out.push_back(lines.count(line) ? lines[line] : fallback);
        }
        drive.writeRecord("年末調整/" + year + "年末調整/" + std::to_string(key * 10 + 2) + ".txt",
                          out);
    }

    testing_support::TempDrive drive;
    yearend::Form5* w = nullptr;
};

} // namespace form5_test
