/*
 * Wires the employee registration window. The constructor lays the window out, then connects the
 * choice controls, the actions and the navigation. Choice handlers write into work_: the birth
 * era, the position, status slots 1–11 and 17–18, the joined, left and change-date slots, and the
 * pay kind slots. They use the literals from kBirthEras, kStatusLiteral and kPayKindLiteral. A
 * status choice also sets the dependants window (Form5) when it holds the same employee. yearCode_
 * is copied from the hidden year box Text3 and is preferred by taxYear once set.
 */
#include "registry/form6.h"

#include "platform/core/host.h"
#include "records/keys.h"

namespace registry
{

Form6::Form6() : Form("Form6")
{
    layOut();
    connectChoices();
    connectActions();
    connectNavigation();
}

void Form6::connectChoices()
{
    // Option1–Option4 pair with kBirthEras by index. showBirthEra uses the same order, so the two
    // tables must stay in step.
    const std::pair<platform::OptionButton*, const char*> eras[] = {{&Option1, kBirthEras[0]},
                                                                    {&Option2, kBirthEras[1]},
                                                                    {&Option3, kBirthEras[2]},
                                                                    {&Option4, kBirthEras[3]}};
    for (auto [option, era] : eras)
        option->onClick = [this, era = std::string(era)] { work_.birthEra = era; };

    // Option9 stands for no position: it stores an empty position and empties Text16.
    const std::pair<platform::OptionButton*, const char*> positions[] = {
        {&Option6, "代表取締役"}, {&Option7, "取締役"}, {&Option8, "監査役"}, {&Option9, ""}};
    for (auto [option, position] : positions)
        option->onClick = [this, position = std::string(position)] {
            work_.position = position;
            Text16.setText(QString::fromStdString(position));
        };

    // The slot numbers do not follow the option names: Option10 is slot 3. Option22 clears all
    // seven slots.
    const std::pair<platform::OptionButton*, int> statuses[] = {
        {&Option11, 1}, {&Option12, 2}, {&Option10, 3}, {&Option13, 4},
        {&Option14, 5}, {&Option15, 6}, {&Option16, 7}};
    for (auto [option, slot] : statuses)
        option->onClick = [this, slot] { chooseStatus(slot); };
    // Clears every status slot and, through the null condition, unselects all four own conditions
    // in Form5.
    Option22.onClick = [this] {
        for (int s = 1; s <= 7; ++s)
            work_.status[s].clear();
        selectOwnCondition(nullptr);
    };

    // Check slots 8–11, 17 and 18 are set independently of one another. Each holds its literal
    // while checked and is empty otherwise.
    const std::pair<platform::CheckBox*, int> checks[] = {
        {&Check1, 8}, {&Check2, 9}, {&Check4, 10}, {&Check6, 11}, {&Check3, 17}, {&Check5, 18}};
    for (auto [check, slot] : checks)
        check->onClick = [this, check, slot] {
            work_.status[slot] = check->value() ? kStatusLiteral[slot] : "";
        };
    // The second loop empties the slots whether or not setValue(0) runs each check's onClick.
    Command2.onClick = [this, checks] {
        for (auto [check, slot] : checks)
            check->setValue(0);
        for (auto [check, slot] : checks)
            work_.status[slot].clear();
    };

    // Joining and leaving are kept apart: an employee may do both in a year.
    Option20.onClick = [this] { work_.status[kJoinedSlot] = kStatusLiteral[kJoinedSlot]; };
    Option21.onClick = [this] { work_.status[kLeftSlot] = kStatusLiteral[kLeftSlot]; };
    // Clears the joined, left, change-month and change-day slots along with the month and day
    // boxes. The year box Text12 keeps the tax year.
    Option24.onClick = [this] {
        for (int s : {kJoinedSlot, kLeftSlot, kChangeMonthSlot, kChangeDaySlot})
            work_.status[s].clear();
        Text13.setText(QString());
        Text14.setText(QString());
    };

    const std::pair<platform::OptionButton*, int> payKinds[] = {
        {&Option5, 1}, {&Option26, 2}, {&Option27, 3}, {&Option28, 4}};
    for (auto [option, slot] : payKinds)
        option->onClick = [this, slot] { choosePayKind(slot); };
}

// Keeps only one status. For example, slot 2 (Option12) empties slots 1–7, stores slot 2's literal
// and selects Form5's "Option1". Index 0 of kCondition is never used, since slots start at 1.
void Form6::chooseStatus(int slot)
{
    for (int s = 1; s <= 7; ++s)
        work_.status[s].clear();
    work_.status[slot] = kStatusLiteral[slot];
    // The dependants window's own-condition option for each status.
    static constexpr const char* kCondition[] = {"",        "Option2",  "Option1", "Option7",
                                                 "Option1", "Option12", "Option1", "Option1"};
    selectOwnCondition(kCondition[slot]);
}

// Returns without effect when Form5 is not open or lacks either box, or when either own box does
// not parse.
void Form6::selectOwnCondition(const char* condition)
{
    // The dependants window follows the register only while it holds this
    // employee: another employee's deduction must not change under it.
    platform::Form* form5 = platform::existingForm("Form5");
    if (!form5)
        return;
    auto* company = dynamic_cast<platform::TextBox*>(form5->control("Text161"));
    auto* employee = dynamic_cast<platform::TextBox*>(form5->control("Text162"));
    if (!company || !employee)
        return;
    auto ownCompany = records::parseCompanyCode(Text1.text().toStdString());
    auto ownEmployee = employeeNumberIn(Text5.text().toStdString());
    if (!ownCompany || !ownEmployee ||
        records::parseCompanyCode(company->text().toStdString()) != ownCompany ||
        records::parseEmployeeNumber(employee->text().toStdString()) != ownEmployee)
        return;
    if (condition) {
        if (auto* o = dynamic_cast<platform::OptionButton*>(form5->control(condition)))
            o->setValue(true);
        return;
    }
    // These are the four option names that kCondition selects.
    for (const char* name : {"Option1", "Option2", "Option12", "Option7"})
        if (auto* o = dynamic_cast<platform::OptionButton*>(form5->control(name)))
            o->setValue(false);
}

// Exactly one pay kind slot keeps its literal. For example, slot 3 stores kPayKindLiteral[3] and
// empties every other slot up to kPayKindSlots.
void Form6::choosePayKind(int slot)
{
    for (int k = 1; k <= kPayKindSlots; ++k)
        work_.payKind[k] = k == slot ? kPayKindLiteral[k] : "";
}

// The first era in kBirthEras that matches is selected. An era matching none of the four, such as
// an empty one, unselects every option.
void Form6::showBirthEra()
{
    const std::string era = work_.birthEra;
    platform::OptionButton* const options[] = {&Option1, &Option2, &Option3, &Option4};
    for (int i = 0; i < 4; ++i)
        if (era == kBirthEras[i]) {
            options[i]->setValue(true);
            return;
        }
    for (platform::OptionButton* o : options)
        o->setValue(false);
}

// Text12 shows the code from its second character on. For example, "abc" shows "bc", and an empty
// code shows nothing.
void Form6::takeYearCode()
{
    yearCode_ = Text3.text();
    Text12.setText(yearCode_.mid(1));
}

std::string Form6::taxYear() const
{
    // The main window writes the year box at start-up; "nenGO" and "クリア"
    // take it over, so the box stands in until one of them has run.
    return (yearCode_.isEmpty() ? Text3.text() : yearCode_).toStdString();
}

void Form6::connectActions()
{
    // Unlike takeYearCode, nenGO leaves Text12 as it is.
    Command36.onClick = [this] { yearCode_ = Text3.text(); };
    Command10.onClick = [] { platform::host().endProgram(0); };
    Command5.onClick = [this] { clearRemarks(); };
    // takeYearCode runs first, so Text12, which is not in the list, shows the current year after
    // the clear. The later presses run the handlers of Command2 and Command5, so the check slots
    // and the remarks are cleared along with their controls.
    Command6.onClick = [this] {
        takeYearCode();
        for (platform::TextBox* box : {&Text5, &Text6, &Text7, &Text8, &Text15, &Text9, &Text10,
                                       &Text11, &Text13, &Text14, &Text16})
            box->setText(QString());
        // The era and the pay kind outlive a clear: the next employee
        // usually shares them, and registration stores them unless the
        // operator chooses again, so they stay on show.
        showBirthEra();
        for (platform::OptionButton* position : {&Option6, &Option7, &Option8})
            position->setValue(false);
        // Option9 stands for no position, as set in connectChoices.
        Option9.setValue(true);
        Option22.setValue(true);
        Command2.press();
        Option24.setValue(true);
        Command5.press();
    };
    Command3.onClick = [this] { registerEmployee(); };
    Command4.onClick = [this] { recallEmployee(); };
    Command9.onClick = [this] { saveRemarks(); };
    Command8.onClick = [this] { loadRemarks(); };
}

// Starts with the Option3 era and with no position, status-none, change-none or Option26 pay kind
// selected.
void Form6::Form_Load()
{
    takeYearCode();
    for (platform::OptionButton* o : {&Option9, &Option22, &Option24, &Option26})
        o->setValue(false);
    Option3.setValue(true);
}

} // namespace registry
