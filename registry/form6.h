#pragma once
// The employee registration window: registers and recalls employees, keeps
// their remarks for the tax year, proposes the next free number and steps
// through a company's employees.

#include "platform/form.h"
#include "registry/employeerecord.h"

#include <optional>
#include <string>

namespace registry
{

class Form6 : public platform::Form
{
  public:
    Form6();
    void Form_Load() override;

    // Hidden: company code, employee chosen in the main window, tax year.
    platform::TextBox Text1{this, "Text1"};
    platform::TextBox Text2{this, "Text2"};
    platform::TextBox Text3{this, "Text3"};

    platform::CommandButton Command11{this, "Command11"};
    platform::TextBox Text5{this, "Text5"};
    platform::CommandButton Command4{this, "Command4"};
    platform::CommandButton Command1{this, "Command1"};
    platform::CommandButton Command14{this, "Command14"};
    platform::TextBox Text6{this, "Text6"};
    platform::Label Label7{this, "Label7"};
    platform::TextBox Text7{this, "Text7"};
    platform::Label Label6{this, "Label6"};
    platform::CommandButton Command17{this, "Command17"};
    platform::TextBox Text8{this, "Text8"};
    platform::CommandButton Command18{this, "Command18"};
    platform::TextBox Text15{this, "Text15"};
    platform::CommandButton Command16{this, "Command16"};
    platform::CommandButton Command15{this, "Command15"};
    platform::CommandButton Command6{this, "Command6"};
    platform::CommandButton Command3{this, "Command3"};
    platform::CommandButton Command10{this, "Command10"};

    // Birth date and era.
    platform::Frame Frame1{this, "Frame1"};
    platform::OptionButton Option1{this, "Option1", &Frame1};
    platform::OptionButton Option3{this, "Option3", &Frame1};
    platform::TextBox Text9{this, "Text9", &Frame1};
    platform::TextBox Text10{this, "Text10", &Frame1};
    platform::TextBox Text11{this, "Text11", &Frame1};
    platform::OptionButton Option2{this, "Option2", &Frame1};
    platform::OptionButton Option4{this, "Option4", &Frame1};
    platform::Label Label1{this, "Label1", &Frame1};
    platform::Label Label10{this, "Label10", &Frame1};
    platform::Label Label11{this, "Label11", &Frame1};

    // Position.
    platform::Frame Frame2{this, "Frame2"};
    platform::OptionButton Option6{this, "Option6", &Frame2};
    platform::OptionButton Option7{this, "Option7", &Frame2};
    platform::OptionButton Option8{this, "Option8", &Frame2};
    platform::OptionButton Option9{this, "Option9", &Frame2};
    platform::TextBox Text16{this, "Text16", &Frame2};

    // Pay kind.
    platform::Frame Frame3{this, "Frame3"};
    platform::OptionButton Option5{this, "Option5", &Frame3};
    platform::OptionButton Option26{this, "Option26", &Frame3};
    platform::OptionButton Option27{this, "Option27", &Frame3};
    platform::OptionButton Option28{this, "Option28", &Frame3};

    // Status (slots 1–7).
    platform::Frame Frame4{this, "Frame4"};
    platform::OptionButton Option11{this, "Option11", &Frame4};
    platform::OptionButton Option12{this, "Option12", &Frame4};
    platform::OptionButton Option10{this, "Option10", &Frame4};
    platform::OptionButton Option13{this, "Option13", &Frame4};
    platform::OptionButton Option14{this, "Option14", &Frame4};
    platform::OptionButton Option15{this, "Option15", &Frame4};
    platform::OptionButton Option16{this, "Option16", &Frame4};
    platform::OptionButton Option22{this, "Option22", &Frame4};

    // Personal checks.
    platform::Frame Frame5{this, "Frame5"};
    platform::CheckBox Check1{this, "Check1", &Frame5};
    platform::CheckBox Check2{this, "Check2", &Frame5};
    platform::CheckBox Check3{this, "Check3", &Frame5};
    platform::CheckBox Check4{this, "Check4", &Frame5};
    platform::CheckBox Check5{this, "Check5", &Frame5};
    platform::CheckBox Check6{this, "Check6", &Frame5};
    platform::CommandButton Command2{this, "Command2", &Frame5};

    // Change of employment and its date.
    platform::Frame Frame6{this, "Frame6"};
    platform::OptionButton Option20{this, "Option20", &Frame6};
    platform::OptionButton Option21{this, "Option21", &Frame6};
    platform::OptionButton Option24{this, "Option24", &Frame6};
    platform::TextBox Text12{this, "Text12", &Frame6};
    platform::TextBox Text13{this, "Text13", &Frame6};
    platform::TextBox Text14{this, "Text14", &Frame6};
    platform::Label Label13{this, "Label13", &Frame6};
    platform::Label Label14{this, "Label14", &Frame6};
    platform::Label Label15{this, "Label15", &Frame6};

    // Remarks.
    platform::Frame Frame7{this, "Frame7"};
    platform::CommandButton Command5{this, "Command5", &Frame7};
    platform::TextBox Text20{this, "Text20", &Frame7};
    platform::TextBox Text21{this, "Text21", &Frame7};

    // Hidden buttons pressed by code.
    platform::CommandButton Command36{this, "Command36"};
    platform::CommandButton Command13{this, "Command13"};
    platform::CommandButton Command12{this, "Command12"};
    platform::CommandButton Command8{this, "Command8"};
    platform::CommandButton Command9{this, "Command9"};

    // The working employee's era, position, status and pay kind, as the
    // choice controls leave them.
    const EmployeeRecord& working() const { return work_; }
    const QString& yearCode() const { return yearCode_; }

  private:
    void layOut();
    void connectChoices();
    void connectActions();
    void connectNavigation();

    // Choice controls.
    void chooseStatus(int slot);
    // nullptr unselects the four conditions.
    void selectOwnCondition(const char* condition);
    void choosePayKind(int slot);
    // Selects the era option of the birth era kept, none for another era.
    void showBirthEra();
    void takeYearCode();

    // Registration, recall and remarks. A failed registration is titled by
    // the file that failed: the record's under this title, the remarks
    // saved with it under their own.
    static inline const std::string kRegisterTitle = "個人登録";
    void registerEmployee();
    void afterNewRecord();
    void afterReplacedRecord();
    void recallEmployee();
    void showRecord(const EmployeeRecord& r);
    void saveRemarks();
    // The remarks of the employee being registered, saved with his record;
    // whether they were written.
    bool saveRemarksOf(std::int32_t key);
    // The title of a registration's warning about one of its files.
    static std::string registrationTitleOf(const records::fs::path& file, std::int32_t key);
    // Asks first where the file there did not read (see unreadRemarks_);
    // titled by the action, whose Cancel onCancel says. Whether they were
    // written.
    bool storeRemarks(std::int32_t key, const std::string& title, const std::string& onCancel);
    bool mayReplaceRemarks(std::int32_t key, const std::string& title, const std::string& onCancel);
    void loadRemarks();
    void clearRemarks();
    // The employee the number and company boxes name, when both hold one.
    std::optional<std::int32_t> keyInBoxes() const;
    EmployeeRecord recordFromBoxes(std::int32_t employeeNumber) const;

    // Numbering and navigation.
    void proposeNumber(); // scan, number box, beep
    void step(int delta);
    void partialClear();
    std::string taxYear() const;

    // The address lines take at most this many characters as typed.
    static constexpr int kAddressChars = 15;
    void showAddress(platform::TextBox& box, const std::string& text);

    EmployeeRecord work_;
    QString yearCode_;
    // The remarks file the last load could not read. Nothing is written over
    // it without a question naming it, until the operator's own clear of
    // the remarks starts them afresh for that employee and year.
    struct UnreadRemarks {
        std::string yearCode;
        std::int32_t key = 0;
        bool cleared = false;
    };
    std::optional<UnreadRemarks> unreadRemarks_;
    int scanResult_ = 1;
};

} // namespace registry
