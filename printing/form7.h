#pragma once
// The one-employee print window: it loads every record of one employee of
// one year, shows the withholding statement on screen, steps between
// employees and prints the employee's sheets.

#include "platform/form.h"
#include "printing/employeeload.h"
#include "printing/employeeprint.h"
#include "records/damage.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace printing
{

class Form7 : public platform::Form
{
  public:
    Form7();
    void Form_QueryUnload(int& cancel, int reason) override;

    // What the last load left: the sheets print from this and nothing else.
    const EmployeePrint& loaded() const { return loaded_; }
    // The shift boxes of the statement prints in millimetres; a warning
    // under `title` and nothing when one of them holds no usable number.
    std::optional<std::pair<int, int>> statementShifts(const std::string& title);

    // Key boxes, written by the main window and the navigation.
    platform::TextBox Text9{this, "Text9"};   // year digits printed on the sheets
    platform::TextBox Text10{this, "Text10"}; // year code for "nenGO"
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};

    // The on-screen statement and everything shown in it.
    platform::Frame Frame1{this, "Frame1"};
    platform::TextBox Text1{this, "Text1", &Frame1};   // the name
    platform::Label Label31{this, "Label31", &Frame1}; // position
    platform::Label Label50{this, "Label50", &Frame1}; // birth date
    platform::Label Label6{this, "Label6", &Frame1};
    platform::Label Label7{this, "Label7", &Frame1};
    platform::Label Label8{this, "Label8", &Frame1};
    platform::Label Label9{this, "Label9", &Frame1};
    platform::Label Label10{this, "Label10", &Frame1};
    platform::Label Label14{this, "Label14", &Frame1};
    platform::Label Label15{this, "Label15", &Frame1};
    platform::Label Label16{this, "Label16", &Frame1};
    platform::Label Label17{this, "Label17", &Frame1};
    platform::Label Label18{this, "Label18", &Frame1};
    platform::Label Label19{this, "Label19", &Frame1};
    platform::Label Label20{this, "Label20", &Frame1};
    platform::Label Label30{this, "Label30", &Frame1};
    platform::Label Label21{this, "Label21", &Frame1};
    platform::Label Label22{this, "Label22", &Frame1};
    platform::Label Label23{this, "Label23", &Frame1};
    // Also written by the year-end windows; every display rewrites them.
    platform::Label Label24{this, "Label24", &Frame1};
    platform::Label Label25{this, "Label25", &Frame1};
    platform::Label Label26{this, "Label26", &Frame1};
    platform::Label Label27{this, "Label27", &Frame1};
    platform::Label Label28{this, "Label28", &Frame1};
    platform::Label Label33{this, "Label33", &Frame1};
    platform::Label Label34{this, "Label34", &Frame1};
    platform::Label Label35{this, "Label35", &Frame1};
    platform::Label Label36{this, "Label36", &Frame1};
    platform::Label Label37{this, "Label37", &Frame1};
    // The employee's conditions.
    platform::Label Label29{this, "Label29", &Frame1};
    platform::Label Label40{this, "Label40", &Frame1};
    platform::Label Label46{this, "Label46", &Frame1};
    platform::Label Label47{this, "Label47", &Frame1};
    platform::Label Label41{this, "Label41", &Frame1};
    platform::Label Label48{this, "Label48", &Frame1};
    platform::Label Label49{this, "Label49", &Frame1};
    platform::Label Label45{this, "Label45", &Frame1};
    platform::Label Label42{this, "Label42", &Frame1}; // remark lines
    platform::Label Label43{this, "Label43", &Frame1};
    platform::Label Label38{this, "Label38", &Frame1}; // "不 足 額" / "還 付 額"
    platform::Label Label32{this, "Label32", &Frame1};
    platform::Label Label51{this, "Label51", &Frame1};
    platform::Label Label52{this, "Label52", &Frame1};
    platform::Label Label53{this, "Label53", &Frame1};
    platform::Label Label54{this, "Label54", &Frame1};

    // The statement's hidden buttons.
    platform::CommandButton Command3{this, "Command3"};   // 表示実行
    platform::CommandButton Command4{this, "Command4"};   // 配偶者あり
    platform::CommandButton Command6{this, "Command6"};   // 配偶者なし
    platform::CommandButton Command7{this, "Command7"};   // クリア
    platform::CommandButton Command8{this, "Command8"};   // 特記事項呼出
    platform::CommandButton Command5{this, "Command5"};   // データ呼出
    platform::CommandButton Command36{this, "Command36"}; // nenGO

    // The shift of the statement prints.
    platform::TextBox Text2{this, "Text2"};
    platform::TextBox Text3{this, "Text3"};
    platform::TextBox Text4{this, "Text4"};
    platform::TextBox Text5{this, "Text5"};
    platform::TextBox Text6{this, "Text6"};
    platform::TextBox Text7{this, "Text7"};
    platform::CommandButton Command9{this, "Command9"};
    platform::Label Label44{this, "Label44"};

    // The sheets.
    platform::Frame Frame2{this, "Frame2"};
    platform::CommandButton Command12{this, "Command12", &Frame2}; // statement, complete
    platform::CommandButton Command11{this, "Command11", &Frame2}; // statement, data only
    platform::CommandButton Command1{this, "Command1", &Frame2};   // statement, form only
    platform::CommandButton Command16{this, "Command16", &Frame2}; // ledger sheet
    platform::CommandButton Command17{this, "Command17", &Frame2}; // dependants declaration
    platform::CommandButton Command18{this, "Command18", &Frame2}; // insurance declaration

    // Navigation.
    platform::CommandButton Command13{this, "Command13"}; // 前の人
    platform::CommandButton Command10{this, "Command10"}; // 次の人
    platform::CommandButton Command14{this, "Command14"}; // 初期画面に戻る
    platform::CommandButton Command15{this, "Command15"}; // 終了
    platform::CommandButton Command2{this, "Command2"};   // 全員の一括印刷

    // The tax year this window loads, taken from its year box by "nenGO".
    QString yearCode;

  private:
    void layOut();
    void wirePrintButtons();

    void load();
    void fillPreview();
    void decideSpouse(std::int32_t spouseFlag);
    void clearPreview();
    void readRemarks();
    void step(int direction);
    void backToMainWindow();
    void handOverToBatch();
    // Whether a sheet may print from what the last load read: not while a
    // file it read (and for a statement, the remarks) did not read whole,
    // which is told under `title` as the batch tells it.
    bool filesRead(const std::string& title, bool withRemarks) const;

    // Shows a caption whole, in a smaller font when it would not fit.
    void show(platform::Label& label, const std::string& text);
    void showCaptions(const std::map<std::string, std::string>& captions);

    // The captions and headings of the mock-up, which never change.
    std::vector<std::unique_ptr<platform::Label>> headings_;
    std::map<platform::Label*, QFont> fonts_;
    EmployeePrint loaded_;
    // The files of the last load, and of its remarks, that did not read
    // whole, as warnings name them.
    std::vector<std::string> unreadable_, unreadableRemarks_;
    records::RefusedStep refusedStep_;
    // The last load's dependants declaration, where the dependants window's
    // opening holds it.
    std::optional<HeldDeclaration> held_;
};

} // namespace printing
