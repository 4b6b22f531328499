/*
 * Declares the main window's controls as members, each built with this window and its name,
 * together with the state its handlers share across its source files. The constructor lays out the
 * controls and then wires the selection and launcher handlers. Form_Load applies the year H18,
 * which fills each work window's year box and presses the hidden Command19 to list the companies.
 * Selection handlers record loadedCompany_ and loadedEmployee_, and the launchers copy these into
 * each work window before opening it.
 */
#pragma once
// The main window: holds the tax year, lists the companies and employees,
// pushes the selection into the work windows and opens them.

#include "platform/form.h"
#include "records/damage.h"

#include <cstdint>
#include <optional>

namespace registry
{
struct CompanyHeading;
}

namespace app
{

class Form1 : public platform::Form
{
  public:
    Form1();
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int reason) override;

    // The year code last given to applyYear, such as "H18"; its last two digits form the captions.
    const QString& yearCode() const { return yearCode_; }
    // The company and employee of the last successful selection (0: none).
    std::int32_t loadedCompanyCode() const { return loadedCompany_; }
    std::int32_t loadedEmployeeNumber() const { return loadedEmployee_; }

    platform::TextBox Text161{this, "Text161"};
    platform::CommandButton Command10{this, "Command10"};
    platform::CommandButton Command12{this, "Command12"};
    platform::TextBox Text162{this, "Text162"};
    platform::CommandButton Command9{this, "Command9"};
    platform::CommandButton Command11{this, "Command11"};
    platform::CommandButton Command14{this, "Command14"};
    platform::CommandButton Command15{this, "Command15"};
    platform::Label Label1{this, "Label1"};

    platform::CommandButton Command17{this, "Command17"};
    platform::CommandButton Command1{this, "Command1"};
    platform::CommandButton Command3{this, "Command3"};
    platform::CommandButton Command4{this, "Command4"};
    platform::CommandButton Command21{this, "Command21"};
    platform::CommandButton Command2{this, "Command2"};
    platform::CommandButton Command24{this, "Command24"};
    platform::CommandButton Command23{this, "Command23"};
    platform::CommandButton Command6{this, "Command6"};
    platform::CommandButton Command20{this, "Command20"};
    platform::CommandButton Command5{this, "Command5"};
    platform::CommandButton Command13{this, "Command13"};
    platform::CommandButton Command16{this, "Command16"};
    platform::CommandButton Command8{this, "Command8"};
    platform::CommandButton Command18{this, "Command18"};

    platform::ListBox List1{this, "List1"};
    platform::ListBox List2{this, "List2"};
    platform::CommandButton Command25{this, "Command25"};

    platform::Frame Frame1{this, "Frame1"};
    platform::OptionButton Option1{this, "Option1", &Frame1};
    platform::OptionButton Option2{this, "Option2", &Frame1};
    platform::OptionButton Option3{this, "Option3", &Frame1};
    platform::OptionButton Option4{this, "Option4", &Frame1};
    platform::OptionButton Option5{this, "Option5", &Frame1};
    platform::OptionButton Option6{this, "Option6", &Frame1};
    platform::CommandButton Command30{this, "Command30"};
    platform::Frame Frame2{this, "Frame2"};
    platform::CommandButton Command28{this, "Command28", &Frame2};
    platform::CommandButton Command27{this, "Command27", &Frame2};
    platform::CommandButton Command26{this, "Command26", &Frame2};
    platform::Label Label4{this, "Label4"};

    // Hidden buttons used as steps. Each handler first presses Command7, whose click does nothing.
    // Command19 refills the company list at each year change and each return to this window.
    platform::CommandButton Command7{this, "Command7"};
    platform::CommandButton Command19{this, "Command19"};

  private:
    // StartUp hides the eleven windows of kStartUpHidden. Option hides the ten of
    // kYearChangeHidden, which adds Form10 and leaves out Form17 and Form18.
    enum class YearTrigger { StartUp, Option };
    void layOut();
    void applyYear(const QString& yearCode, YearTrigger trigger);
    void companyListScan();

    // Selection (form1_selection.cpp).
    void wireSelection();
    // Returns false, touching no window, when the company box does not parse or its heading is
    // missing or unreadable; an unreadable heading is also warned of.
    bool companyPart();
    void showCompany(int code, const registry::CompanyHeading& heading);
    void employeePart();
    void employeeListScan(bool skipGaps);
    // direction is +1 or -1; refusedStep_ picks the next number, so a second press past an
    // unreadable record goes beyond it.
    void step(int direction);
    void clearCompany();
    void clearEmployee();
    void loadInsuranceAndDependants();

    // Launchers (form1_launchers.cpp).
    void wireLaunchers();
    void openLedger();
    void openYearEnd();
    void openInsurance();
    void openDependants();
    void openSpouseHousing();
    void openPrint();
    void openSummary();
    void openCompanyRegistration();
    void openEmployeeRegistration();
    void openDataMaintenance();
    void showMainWindow();
    // Gives a work window the current year before it loads anything.
    void giveYear(const std::string& yearBox, const std::string& nenGO);

    QString yearCode_;
    // Set by showCompany, which first hides the work windows when it replaces another nonzero
    // code, and set by step.
    std::int32_t loadedCompany_ = 0;
    std::int32_t loadedEmployee_ = 0;
    // The work windows show loadedEmployee_: chosen or stepped onto, and
    // not cleared or left for another company since.
    bool employeeShown_ = false;
    // Forgotten at each employeePart; step records a refused unreadable employee here so the next
    // press in that direction passes it.
    records::RefusedStep refusedStep_;
};

} // namespace app
