#pragma once
// The employee window as the program runs it: every window registered, the
// main window started, company 1 chosen and the window opened by its
// launcher. The ledger's load and clear buttons are watched, so that a test
// sees what the ledger was handed and when.

#include "app/startup.h"
#include "platform/form.h"
#include "records/cp932.h"
#include "registry/form6.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>

namespace form6_test
{

class EmployeeWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        app::registerAllForms();
        platform::form("Form1");
        watch("Form2.Command2", [] {
            return "データ呼出 " + platform::text("Form2.Text161").toStdString() + "/" +
                   platform::text("Form2.Text162").toStdString();
        });
        watch("Form2.Command3", [] { return std::string("データ表示クリア"); });
        w = &platform::formAs<registry::Form6>("Form6");
        // Company 1 as the main window's selection hands it over, then the
        // main window's "個人登録".
        w->Text1.setText("1");
        platform::press("Form1.Command13");
        drive.host().takeEvents();
    }
    void TearDown() override { platform::unloadAllForms(); }

    // Records each press of the button, then runs it as before.
    void watch(const std::string& button, std::function<std::string()> describe)
    {
        auto& b = platform::ctl<platform::CommandButton>(button);
        b.onClick = [this, describe, inner = b.onClick] {
            ledgerLog.push_back(describe());
            if (inner)
                inner();
        };
    }
    std::vector<std::string> events() { return drive.host().takeEvents(); }

    static std::string employeePath(int key)
    {
        return "年末調整/個人名/" + std::to_string(key) + ".txt";
    }
    static std::string remarksPath(int key)
    {
        return "年末調整/H18年末調整/" + std::to_string(key * 10 + 4) + ".txt";
    }

    // A stored file as its decoded lines.
    std::vector<std::string> lines(const std::string& relative)
    {
        auto text = records::fromCp932(drive.readBytes(relative)).value_or("?");
        std::vector<std::string> out;
        for (std::size_t start = 0; start < text.size();) {
            auto end = text.find("\r\n", start);
            if (end == std::string::npos) {
                out.push_back("(no CR LF) " + text.substr(start));
                break;
            }
            out.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return out;
    }

    void seedEmployee(int company, int number, const std::string& name = "社員")
    {
        std::vector<std::string> l = {std::to_string(number),
                                      "\"シャイン\"",
                                      "\"" + name + "\"",
                                      "\"\"",
                                      "\"昭和\"",
                                      "45",
                                      "6",
                                      "1",
                                      "\"\""};
        for (int s = 1; s <= 18; ++s)
            l.push_back(s == 14 ? "\"18\"" : "\"\"");
        for (int k = 1; k <= 4; ++k)
            l.push_back(k == 3 ? "\"給与\"" : "\"\"");
        l.push_back("\"\"");
        for (int i = 2; i <= 12; ++i)
            l.push_back("\"予備" + std::to_string(i) + "\"");
        drive.writeRecord(employeePath(company * 100 + number), l);
    }

    // A minor working student, director, who joined on April 1st, 乙欄,
    // paid a salary, with two address lines and a remark.
    void fillRealisticEmployee(const QString& number)
    {
        w->Text5.setText(number);
        w->Text6.setText(QStringLiteral("サトウ　ハナコ"));
        w->Text7.setText(QStringLiteral("佐藤　花子"));
        w->Text8.setText(QStringLiteral("東京都港区芝公園2-4-1"));
        w->Text15.setText(QStringLiteral("芝パークハイツ305号"));
        w->Option4.setValue(true);
        w->Text9.setText("2");
        w->Text10.setText("4");
        w->Text11.setText("15");
        w->Option7.setValue(true);
        w->Option16.setValue(true);
        w->Option20.setValue(true);
        w->Text13.setText("4");
        w->Text14.setText("1");
        w->Check2.setValue(1);
        w->Check3.setValue(1);
        w->Option27.setValue(true);
        w->Text20.setText(QStringLiteral("前職　株式会社しば物産"));
        w->Text21.setText(QStringLiteral("平成18年3月31日退職"));
    }

    static std::vector<std::string> realisticRecord()
    {
        std::vector<std::string> l = {"3",
                                      "\"サトウ　ハナコ\"",
                                      "\"佐藤　花子\"",
                                      "\"東京都港区芝公園2-4-1\"",
                                      "\"平成\"",
                                      "2",
                                      "4",
                                      "15",
                                      "\"取締役\""};
        for (int s = 1; s <= 18; ++s) {
            const char* v = s == 7    ? "勤労学生"
                            : s == 9  ? "未成年者"
                            : s == 12 ? "就　職"
                            : s == 14 ? "18"
                            : s == 15 ? "4"
                            : s == 16 ? "1"
                            : s == 17 ? "乙欄"
                                      : "";
            std::string quoted = "\""; // no "\"" + …: GCC 12 -O3 warns falsely
            quoted += v;
            quoted += '"';
            l.push_back(quoted);
        }
        for (int k = 1; k <= 4; ++k)
            l.push_back(k == 3 ? "\"給与\"" : "\"\"");
        l.push_back("\"芝パークハイツ305号\"");
        for (int i = 2; i <= 12; ++i)
            l.push_back("\"予備" + std::to_string(i) + "\"");
        return l;
    }

    testing_support::TempDrive drive;
    registry::Form6* w = nullptr;
    std::vector<std::string> ledgerLog;
};

} // namespace form6_test
