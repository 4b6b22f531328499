#pragma once
// The spouse special deduction and housing loan credit window: the
// spouse's name, pay and income, the deduction the income gives, and the
// housing loan credit, stored in the employee's spouse and housing file.

#include "platform/form.h"
#include "yearend/damageddeclaration.h"
#include "yearend/rules/spousehousingfile.h"

#include <array>

namespace yearend
{

class Form16 : public platform::Form
{
  public:
    Form16();

    // The frame before the controls placed in it.
    platform::Frame Frame1{this, "Frame1"};
    platform::CommandButton Command2{this, "Command2", &Frame1};
    platform::TextBox Text4{this, "Text4", &Frame1};
    platform::CommandButton Command7{this, "Command7", &Frame1};

    platform::CommandButton Command4{this, "Command4"};
    platform::TextBox Text5{this, "Text5"};
    platform::CommandButton Command8{this, "Command8"};
    platform::TextBox Text6{this, "Text6"};
    platform::CommandButton Command6{this, "Command6"};
    platform::TextBox Text2{this, "Text2"};
    platform::CommandButton Command1{this, "Command1"};
    platform::TextBox Text3{this, "Text3"};
    platform::Label Label1{this, "Label1"};
    platform::PictureBox Picture1{this, "Picture1"};
    platform::CommandButton Command26{this, "Command26"};
    platform::TextBox Text1{this, "Text1"};
    platform::CommandButton Command5{this, "Command5"};
    platform::CommandButton Command10{this, "Command10"};
    platform::CommandButton Command3{this, "Command3"};

    platform::TextBox Text85{this, "Text85"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    platform::CommandButton Command36{this, "Command36"};

    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;

  private:
    void layOut();
    void load();
    void clear();
    void incomeFromPay(bool byOperator);
    void deductionFromIncome(bool byOperator);
    void store(bool byOperator);

    // The declaration shown: the employee and year of the last "DATA", and
    // whether its file did not read.
    DamagedDeclaration declaration_;
    // The reserved amounts as "DATA" read them, written back unchanged.
    std::array<Amount, 4> reserved_{};
};

} // namespace yearend
