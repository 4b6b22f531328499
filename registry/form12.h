#pragma once
// The data maintenance window: deleting an employee or a company, giving an
// employee a new number, and copying a company's data to another drive and
// back.

#include "platform/form.h"
#include "registry/backup.h"

namespace registry
{

class Form12 : public platform::Form
{
  public:
    Form12();
    void Form_Load() override;

    platform::ListBox List1{this, "List1"};
    platform::ListBox List2{this, "List2"};

    platform::CommandButton Command9{this, "Command9"};
    platform::TextBox Text1{this, "Text1"};
    platform::CommandButton Command6{this, "Command6"};
    platform::CommandButton Command8{this, "Command8"};
    platform::Label Label1{this, "Label1"};
    platform::TextBox Text2{this, "Text2"};
    platform::CommandButton Command5{this, "Command5"};
    platform::Label Label3{this, "Label3"};

    platform::CommandButton Command2{this, "Command2"};
    platform::TextBox Text4{this, "Text4"};
    platform::CommandButton Command4{this, "Command4"};
    platform::CommandButton Command3{this, "Command3"};
    platform::Label Label2{this, "Label2"};
    platform::TextBox Text3{this, "Text3"};
    platform::CommandButton Command1{this, "Command1"};
    platform::TextBox Text5{this, "Text5"};
    platform::CommandButton Command10{this, "Command10"};

    // Backup row, then restore row, then the notice.
    platform::TextBox Text7{this, "Text7"};
    platform::CommandButton Command15{this, "Command15"};
    platform::Label Label6{this, "Label6"};
    platform::DriveList Drive1{this, "Drive1"};
    platform::CommandButton Command14{this, "Command14"};
    platform::ProgressBar ProgressBar1{this, "ProgressBar1"};
    platform::TextBox Text6{this, "Text6"};
    platform::CommandButton Command7{this, "Command7"};
    platform::Label Label7{this, "Label7"};
    platform::DriveList Drive2{this, "Drive2"};
    platform::CommandButton Command16{this, "Command16"};
    platform::ProgressBar ProgressBar2{this, "ProgressBar2"};
    platform::Label Label4{this, "Label4"};
    platform::Label Label5{this, "Label5"};

    platform::CommandButton Command12{this, "Command12"};
    platform::TextBox Text10{this, "Text10"};
    platform::CommandButton Command36{this, "Command36"};

  private:
    void layOut();
    std::string yearCode() const;

    void fillCompanyList();
    void pickCompany();
    void recallCompany();
    void fillEmployeeList();
    void recallEmployee();
    void nextEmployee();
    void deleteEmployee();
    void deleteCompany();
    void changeNumber();

    void refreshDrives();
    void copyData(CopyDirection direction);

    std::string yearCode_;
    // The name of the employee record read last, by a list, a recall or NEXT.
    QString lastEmployeeName_;
};

} // namespace registry
