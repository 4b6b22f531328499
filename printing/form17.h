#pragma once
// The batch print window: one of the four sheets for every employee of a
// company, or for a range of employee numbers, one print job per employee.
// The print window hands it the year, the company and an employee.

#include "platform/form.h"
#include "platform/printer.h"
#include "printing/batchprint.h"
#include "printing/sheetwriter.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace printing
{

class Form17 : public platform::Form
{
  public:
    Form17();

    // What the last load left: the hidden print buttons print from it.
    const EmployeePrint& loaded() const { return loaded_.state; }

    // Every employee of the company.
    platform::Frame Frame1{this, "Frame1"};
    platform::CommandButton Command2{this, "Command2", &Frame1}; // 源泉徴収票
    platform::CommandButton Command1{this, "Command1", &Frame1}; // 源泉徴収簿
    platform::CommandButton Command3{this, "Command3", &Frame1}; // 扶養控除等申告書
    platform::CommandButton Command4{this, "Command4", &Frame1}; // 保険控除 兼 配偶者

    // A range of employee numbers.
    platform::Frame Frame2{this, "Frame2"};
    platform::TextBox Text1{this, "Text1", &Frame2}; // first number
    platform::TextBox Text4{this, "Text4", &Frame2};
    platform::TextBox Text3{this, "Text3", &Frame2}; // last number
    platform::TextBox Text5{this, "Text5", &Frame2};
    platform::CommandButton Command14{this, "Command14", &Frame2}; // Ｃ
    platform::CommandButton Command15{this, "Command15", &Frame2}; // 同
    platform::CommandButton Command9{this, "Command9", &Frame2};   // 源泉徴収票
    platform::CommandButton Command10{this, "Command10", &Frame2}; // 源泉徴収簿
    platform::CommandButton Command11{this, "Command11", &Frame2}; // 扶養控除等申告書
    platform::CommandButton Command13{this, "Command13", &Frame2}; // 保険控除 兼 配偶者

    platform::TextBox Text6{this, "Text6"};
    platform::TextBox Text7{this, "Text7"};
    platform::CommandButton Command6{this, "Command6"}; // ＥＮＤ

    // Written by the hand-over and by every run.
    platform::TextBox Text10{this, "Text10"};             // year code
    platform::TextBox Text161{this, "Text161"};           // company
    platform::TextBox Text162{this, "Text162"};           // employee to load
    platform::TextBox Text11{this, "Text11"};             // last employee number found
    platform::TextBox Text9{this, "Text9"};               // the tax year's two digits
    platform::CommandButton Command36{this, "Command36"}; // nenGO
    platform::CommandButton Command5{this, "Command5"};   // データ呼出
    platform::CommandButton Command8{this, "Command8"};   // 特記事項呼出
    platform::CommandButton Command7{this, "Command7"};   // ラストナンバーの取得
    platform::CommandButton Command12{this, "Command12"}; // one statement
    platform::CommandButton Command16{this, "Command16"}; // one ledger sheet
    platform::CommandButton Command17{this, "Command17"}; // one dependants declaration
    platform::CommandButton Command18{this, "Command18"}; // one insurance declaration
    platform::PictureBox Picture1{this, "Picture1"};
    platform::PictureBox Picture2{this, "Picture2"};
    platform::PictureBox Picture3{this, "Picture3"};

    // The tax year the window loads, taken from Text10 by "nenGO".
    QString yearCode;

  private:
    void layOut();
    void load();
    void readRemarks();
    void scanLastNumber();
    void sameAsStart();
    // Walks the numbers, loading each employee and pressing the print button.
    void run(platform::CommandButton& runButton, const std::vector<int>& numbers,
             platform::CommandButton& printButton);
    void runAll(platform::CommandButton& runButton, platform::CommandButton& printButton);
    void runRange(platform::CommandButton& runButton, platform::CommandButton& printButton);
    // One sheet of the loaded employee: into the run's job when a run is
    // going, else on its own with the printer's warnings.
    void printOne(const std::string& caption, const SheetJob& job,
                  const std::function<void(SheetWriter&)>& sheet);

    EmployeePrintLoad loaded_;
    // While a run goes: its printer, and the employees it could not print.
    std::unique_ptr<platform::Printer> runPrinter_;
    std::vector<BatchFailure> failures_;
    // Whose sheet went out from a declaration the dependants window's
    // opening holds.
    std::vector<BatchHeld> held_;
    std::vector<BatchCut> cuts_;
    // The employee at whom the printer was lost (its server does not
    // answer), which ends the run there.
    std::optional<BatchStop> stoppedAt_;
};

} // namespace printing
