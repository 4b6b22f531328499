#pragma once
// The insurance premium declaration window: the life, individual pension
// and non-life policies with their premiums, the mutual aid premium and the
// social insurance the employee paid himself; it computes the deductions
// and stores them in the employee's insurance file.

#include "platform/form.h"
#include "yearend/damageddeclaration.h"
#include "yearend/rules/insurancefile.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace yearend
{

class Form4 : public platform::Form
{
  public:
    Form4();

    // Frames before the boxes placed in them.
    platform::Frame Frame1{this, "Frame1"};
    platform::Frame Frame2{this, "Frame2"};

    platform::TextBox Text85{this, "Text85"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    platform::CommandButton Command36{this, "Command36"};
    platform::CommandButton Command1{this, "Command1"};
    platform::CommandButton Command2{this, "Command2"};
    platform::CommandButton Command3{this, "Command3"};
    platform::CommandButton Command4{this, "Command4"};
    platform::CommandButton Command5{this, "Command5"};
    platform::CommandButton Command6{this, "Command6"};
    platform::CommandButton Command7{this, "Command7"};
    platform::CommandButton Command8{this, "Command8"};
    platform::CommandButton Command9{this, "Command9"};

    // The boxes of the two frames and of the rows below them, by number.
    platform::TextBox& box(int number) const;

    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;

  private:
    void layOut();
    void newBox(int number, QWidget* parent, int left, int top, int width, int height);

    void load();
    void clear();
    void showSocialInsuranceWithheld();
    void clearBoxes();
    void store(bool byOperator);
    void copyDeclaredToPension();

    // The boxes' record, or the name of the first box that does not hold an
    // amount or a text that can be stored.
    std::optional<InsuranceRecord> recordFromBoxes(std::string& refusedBox) const;
    void showRecord(const InsuranceRecord& r);

    platform::NumberedControls<platform::TextBox> boxes_;
    // The declaration shown: the employee and year of the last load, and
    // whether its file did not read.
    DamagedDeclaration declaration_;
    // The totals' boxes and their texts before another window's press
    // stored the declaration.
    std::vector<std::pair<int, QString>> shownBeforePress_;
};

} // namespace yearend
