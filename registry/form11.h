#pragma once
// The company registration window: four boxes on show, the other sixteen
// fields of the company record carried in hidden boxes.

#include "platform/form.h"
#include "registry/companyrecord.h"

#include <functional>
#include <string>

namespace registry
{

class Form11 : public platform::Form
{
  public:
    Form11();

    // Top row.
    platform::CommandButton Command9{this, "Command9"};
    platform::TextBox Text1{this, "Text1"};
    platform::CommandButton Command6{this, "Command6"};
    platform::CommandButton Command7{this, "Command7"};
    platform::CommandButton Command11{this, "Command11"};
    platform::TextBox Text26{this, "Text26"};
    // Name, tax place, phone.
    platform::Label Label1{this, "Label1"};
    platform::CommandButton Command1{this, "Command1"};
    platform::CommandButton Command2{this, "Command2"};
    platform::TextBox Text3{this, "Text3"};
    platform::TextBox Text27{this, "Text27"};
    platform::Label Label2{this, "Label2"};
    platform::TextBox Text5{this, "Text5"};
    platform::TextBox Text28{this, "Text28"};
    platform::Label Label3{this, "Label3"};
    platform::TextBox Text12{this, "Text12"};
    platform::TextBox Text29{this, "Text29"};
    // Bottom row.
    platform::CommandButton Command10{this, "Command10"};
    platform::CommandButton Command4{this, "Command4"};
    platform::Label Label4{this, "Label4"};
    platform::TextBox Text30{this, "Text30"};
    platform::Label Label5{this, "Label5"};

    // The record fields the window carries without showing them.
    platform::TextBox Text11{this, "Text11"};
    platform::TextBox Text13{this, "Text13"};
    platform::TextBox Text14{this, "Text14"};
    platform::TextBox Text15{this, "Text15"};
    platform::TextBox Text17{this, "Text17"};
    platform::TextBox Text18{this, "Text18"};
    platform::TextBox Text19{this, "Text19"};
    platform::TextBox Text2{this, "Text2"};
    platform::TextBox Text6{this, "Text6"};
    platform::TextBox Text25{this, "Text25"};
    platform::TextBox Text7{this, "Text7"};
    platform::TextBox Text8{this, "Text8"};
    platform::TextBox Text9{this, "Text9"};
    platform::TextBox Text21{this, "Text21"};
    platform::TextBox Text20{this, "Text20"};
    platform::TextBox Text4{this, "Text4"};
    // Keys handed over by the main window, and the buttons only code presses.
    platform::TextBox Text23{this, "Text23"};
    platform::TextBox Text24{this, "Text24"};
    platform::CommandButton Command36{this, "Command36"};
    platform::CommandButton Command12{this, "Command12"};
    platform::CommandButton Command3{this, "Command3"};

  private:
    void layOut();
    void clearRecordBoxes();
    void load();
    void importCorporateTax();
    // Shows a record read for the boxes, or tells why it cannot be shown
    // (damaged() words a record that is there but does not read); false
    // when nothing was shown.
    bool showRead(const records::Load<CompanyRecord>& r,
                  const std::function<std::string(records::ReadFailure)>& damaged,
                  const std::string& title, bool withRepresentativeName);
    void registerCompany();
    void showRecord(const CompanyRecord& r, bool withRepresentativeName);
    CompanyRecord heldRecord(int companyCode) const;

    std::string yearCode_;
};

} // namespace registry
