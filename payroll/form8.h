#pragma once
// The monthly pay calculation window: one month of one employee, handed
// over by the ledger, computed automatically (premiums and tax) or typed
// by hand, and posted back into the ledger's month row.

#include "payroll/monthlypayfile.h"
#include "payroll/rules/withholding.h"
#include "platform/form.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace payroll
{

class Form8 : public platform::Form
{
  public:
    Form8();

    platform::TextBox Text3{this, "Text3"};
    platform::Label Label2{this, "Label2"};
    platform::Label Label3{this, "Label3"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    platform::TextBox Text11{this, "Text11"};

    platform::Frame Frame2{this, "Frame2"};
    platform::CommandButton Command1{this, "Command1", &Frame2};
    platform::CommandButton Command3{this, "Command3", &Frame2};
    platform::Frame Frame1{this, "Frame1", &Frame2};
    platform::OptionButton optFu0{this, "optFu0", &Frame1};
    platform::OptionButton optFu1{this, "optFu1", &Frame1};
    platform::OptionButton optFu2{this, "optFu2", &Frame1};
    platform::OptionButton optFu3{this, "optFu3", &Frame1};
    platform::OptionButton optFu4{this, "optFu4", &Frame1};
    platform::OptionButton optFu5{this, "optFu5", &Frame1};
    platform::CheckBox chkKoho{this, "chkKoho", &Frame2};
    platform::CheckBox chkNenkin{this, "chkNenkin", &Frame2};
    platform::CheckBox chkKenkou{this, "chkKenkou", &Frame2};

    platform::Label Label1{this, "Label1"};
    platform::Label Label4{this, "Label4"};
    platform::Label Label5{this, "Label5"};

    platform::Frame Frame3{this, "Frame3"};
    platform::TextBox Text4{this, "Text4", &Frame3};
    platform::TextBox Text1{this, "Text1", &Frame3};
    platform::TextBox Text5{this, "Text5", &Frame3};
    platform::TextBox Text2{this, "Text2", &Frame3};
    platform::CommandButton Command6{this, "Command6", &Frame3};
    platform::CommandButton Command5{this, "Command5", &Frame3};
    platform::TextBox Text7{this, "Text7", &Frame3};
    platform::CommandButton Command7{this, "Command7", &Frame3};
    platform::CommandButton Command2{this, "Command2", &Frame3};

    platform::CommandButton Command4{this, "Command4"};

    // The last automatic calculation, and the payslip rows written so far.
    std::optional<MonthlyPay> lastCalculation;
    std::array<std::optional<MonthlyPayRecord>, 13> monthlyPayTable;

  private:
    // The month and employee a posting goes to, once they are known to be
    // sound and the ledger holds that employee and year.
    struct Target {
        int month = 0;
        int companyCode = 0;
        int employeeNumber = 0;
        std::int32_t personKey = 0;
        std::string yearCode;
    };

    void layOut();
    void runAutomatic(bool withNursingCare);
    void Command2_Click();
    std::optional<Target> postingTarget();
    // The count of the chosen option; "５人以上" asks. Empty when cancelled.
    std::optional<int> chosenDependants();
    Yen grossPay() const;
};

} // namespace payroll
