#include "yearend/form5.h"
#include "yearend/form5_names.h"

#include "platform/holding.h"
#include "platform/host.h"
#include "records/amounts.h"
#include "records/keys.h"

namespace yearend
{

using namespace form5;

namespace
{

const QString kMarked = QStringLiteral("〇");
const QString kTotalCaption = QStringLiteral("扶養控除額合計");
const QString kWorkingStudent = QStringLiteral("勤労学生");

// A press counter or the mark cycle: a signed 16-bit count, anything else
// counting as 0, advanced by one and starting again at 1 after 32767.
int advanced(const std::string& text)
{
    auto v = records::tryParseWhole(text);
    const int n = v && *v >= INT16_MIN && *v <= INT16_MAX ? static_cast<int>(*v) : 0;
    return n >= INT16_MAX ? 1 : n + 1;
}

} // namespace

Form5::Form5() : Form("Form5")
{
    layOut();
    connectHandlers();
    connectMarks();
    clearWindow();
    // A deletion or renumbering in the data window lets go of its employee.
    platform::declareHolder(
        *this, [this] { return bound_; }, [this] { bound_.reset(); });
}

platform::TextBox& Form5::box(int number) const
{
    return *boxes_.at(number);
}
platform::CommandButton& Form5::button(int number) const
{
    return *buttons_.at(number);
}
platform::OptionButton& Form5::option(int number) const
{
    return *options_.at(number);
}

std::string Form5::textOf(int n) const
{
    return box(n).text().toStdString();
}

void Form5::connectHandlers()
{
    button(36).onClick = [this] { yearCode = box(kYearBox).text(); };
    button(10).onClick = [this] { clearWindow(); };
    button(8).onClick = [this] { clearGrid(); };
    button(24).onClick = [this] { clearSpouseRow(); };
    button(6).onClick = [this] { clearTotals(); };
    button(5).onClick = [this] { clearSpouseConditions(); };
    button(29).onClick = [this] {
        for (const auto& row : form5::kConditionTable)
            box(row.count).setText(QString());
    };
    button(15).onClick = [this] { addOneToHeadCount(); };
    button(28).onClick = [this] { box(kHeadCountBox).setText(QString()); };
    button(31).onClick = [] { platform::showForm("Form18"); };
    button(14).onClick = [] { platform::host().endProgram(0); };
    button(3).onClick = [this] { compute(); };
    button(9).onClick = [this] { loadDeclaration(); };
    button(12).onClick = [this] { importPreviousYear(); };
    button(22).onClick = [this] { showOwnConditions(); };
}

void Form5::showTotalCaption(const QString& caption)
{
    box(kTotalBox).setAlignment(Qt::AlignCenter);
    box(kTotalBox).setText(caption);
}

void Form5::clearTotals()
{
    for (const auto& row : form5::kConditionTable)
        box(row.total).setText(QString());
    box(kGrandCountBox).setText(QString());
    for (int i = kRowAmountFirst; i < kBasicAmount; ++i)
        amounts[i] = 0;
    showTotalCaption(kTotalCaption);
}

void Form5::clearSpouseConditions()
{
    // Her 〇, her age mark and 条件変更's caption go with her amounts: a
    // load would not give them back without the amount.
    dropSpouseCondition();
    showTotalCaption(kTotalCaption);
}

void Form5::clearWindow()
{
    // Nothing of the employee shown before may reach a later computation:
    // the window holds no one until its next load.
    bound_.reset();
    clearTotals();
    button(kSpouseConditionButton).setCaption(QStringLiteral("条件変更"));
    for (int cell = 1; cell <= 48; ++cell)
        box(gridBox(cell)).setText(QString());
    box(kSpouseRelationBox).setText(QStringLiteral("妻"));
    box(kHeadCountBox).setText(QString());
    showTotalCaption(kTotalCaption + QLatin1Char(' '));
    box(kKeptZeroBox).setText(QString());
    amounts = {};
    keptSpouseIncome = keptZero = 0;
    for (int row = 1; row <= 6; ++row)
        button(markButtonOfRow(row)).setCaption(QString());
    for (const auto& t : kToggles) {
        button(t.button).setCaption(QString());
        box(t.flag).setText(QString());
        box(t.counter).setText(QString());
    }
    for (int n : kRestoredSpouseMarks)
        box(n).setText(QStringLiteral("0"));
    box(kOwnConditionBox).setText(QString());
    for (const auto& row : form5::kConditionTable)
        box(row.count).setText(QString());
}

void Form5::clearGrid()
{
    for (int cell = 1; cell <= 48; ++cell)
        if (gridBox(cell) != kSpouseIncomeBox)
            box(gridBox(cell)).setText(QString());
    // A button shows its row's stored mark: a mark left on it would be gone
    // after the next load. The spouse's 老人 mark is her elderly amount, so
    // that goes with it.
    for (int row = 1; row <= 6; ++row)
        button(markButtonOfRow(row)).setCaption(QString());
    if (amounts[kSpouseElderly] > 0)
        dropSpouseCondition();
}

void Form5::clearSpouseRow()
{
    for (int n : {13, 15, 19, 20, kSpouseIncomeBox, 22})
        box(n).setText(QString());
}

void Form5::addOneToHeadCount()
{
    box(kHeadCountBox).setText(QString::number(advanced(textOf(kHeadCountBox))));
}

void Form5::connectMarks()
{
    for (const auto& t : kToggles)
        button(t.button).onClick = [this, b = t.button] { pressToggle(b); };
    for (int row = 2; row <= 6; ++row)
        button(markButtonOfRow(row)).onClick = [this, row] { pressAgeMark(markButtonOfRow(row)); };
    button(kSpouseMarkButton).onClick = [this] { pressSpouseAgeMark(); };
    button(kSpouseConditionButton).onClick = [this] { nextSpouseCondition(); };

    option(1).onClick = [this] { selectEmployeeCondition(kEmployeeDisabled, kDisabledAmount); };
    option(2).onClick = [this] {
        selectEmployeeCondition(kEmployeeSpecialDisabled, kSpecialDisabledAmount);
    };
    option(12).onClick = [this] {
        selectEmployeeCondition(kEmployeeSpecialWidow, kSpecialWidowAmount);
    };
    option(7).onClick = [this] { selectEmployeeCondition(kEmployeeElderly, 0); };
    for (const auto& c : kSpouseConditions)
        option(c.option).onClick = [this, c] { selectSpouseCondition(c.amountIndex, c.amount); };
}

void Form5::selectEmployeeCondition(int amountIndex, std::int32_t amount)
{
    for (int i : kEmployeeAmounts)
        amounts[i] = 0;
    amounts[amountIndex] = amount;
}

void Form5::selectSpouseCondition(int amountIndex, std::int32_t amount)
{
    for (int i = kSpouseDisabled; i <= kSpouseElderly; ++i)
        amounts[i] = 0;
    amounts[amountIndex] = amount;
    // Her 老人 age mark and the elderly spouse's amount are one: a load
    // gives her the amount for the stored mark and the mark for the stored
    // amount, so neither may stand without the other.
    const bool elderly = amountIndex == kSpouseElderly;
    showSpouseAgeMark(elderly);
    if (elderly)
        button(kSpouseConditionButton).setCaption(QStringLiteral("老人扶養"));
}

void Form5::showSpouseAgeMark(bool elderly)
{
    const QString mark = elderly ? QStringLiteral("老人") : QString();
    button(kSpouseMarkButton).setCaption(mark);
    box(markBoxOfRow(1)).setText(mark);
}

void Form5::dropSpouseCondition()
{
    for (int n : {3, 4, 5, 6})
        option(n).setValue(false);
    for (int i = kSpouseDisabled; i <= kSpouseElderly; ++i)
        amounts[i] = 0;
    markSpouseCondition(0);
    showSpouseAgeMark(false);
    button(kSpouseConditionButton).setCaption(QString());
}

void Form5::pressToggle(int pressed)
{
    const auto* t = std::find_if(std::begin(kToggles), std::end(kToggles),
                                 [pressed](const auto& x) { return x.button == pressed; });
    const int n = advanced(textOf(t->counter));
    box(t->counter).setText(QString::number(n));
    const bool marked = n % 2 == 1;
    // One mark per person: the other cells of the same person are emptied.
    for (const auto& other : kToggles)
        if (other.button != t->button && other.spouse == t->spouse) {
            button(other.button).setCaption(QString());
            box(other.flag).setText(QString());
        }
    // A load gives the spouse her 〇 back from the amount stored for her
    // condition alone, so the 〇 a press leaves is that amount, and no 〇 no
    // amount; the selector's click gives or takes her 老人 age mark with
    // the elderly spouse's amount. A mark a load restored no longer counts.
    // A working student's 〇 sits in the 障害者 row, where only the caption
    // tells the two apart: it keeps 勤労学生, which holds no amount.
    const bool workingStudent = t->button == kSpouseConditions[0].toggle &&
                                button(kSpouseConditionButton).caption() == kWorkingStudent;
    if (t->spouse && !marked) {
        dropSpouseCondition();
    } else if (t->spouse) {
        for (int mark : kRestoredSpouseMarks)
            box(mark).setText(QStringLiteral("0"));
        for (const auto& c : kSpouseConditions)
            if (c.toggle == t->button && !workingStudent)
                option(c.option).setValue(true);
    }
    button(t->button).setCaption(marked ? kMarked : QString());
    box(t->flag).setText(marked ? QStringLiteral("1") : QStringLiteral("0"));
    if (t->spouse && !(marked && workingStudent))
        showSpouseConditionOf(marked ? t->button : 0);
}

void Form5::showSpouseConditionOf(int toggle)
{
    // The caption names the condition her 〇 stands for, as a load names
    // it from her amount; the computation takes a working student from it.
    QString word;
    for (const auto& c : kSpouseConditions)
        if (c.toggle == toggle)
            word = QString::fromUtf8(c.word);
    button(kSpouseConditionButton).setCaption(word);
}

void Form5::markSpouseCondition(int toggle)
{
    // One 〇 for the spouse, and it is the condition just chosen: a 〇 left
    // in another row would be counted there, or vanish at the next load.
    for (const auto& t : kToggles) {
        if (!t.spouse)
            continue;
        const bool mark = t.button == toggle;
        button(t.button).setCaption(mark ? kMarked : QString());
        box(t.flag).setText(mark ? QStringLiteral("1") : QString());
    }
    for (int mark : kRestoredSpouseMarks)
        box(mark).setText(QStringLiteral("0"));
}

int Form5::advanceMarkCycle()
{
    const int n = advanced(textOf(kMarkCycleBox));
    box(kMarkCycleBox).setText(QString::number(n));
    return n;
}

void Form5::pressAgeMark(int pressed)
{
    static const QString kMarks[3] = {QString(), QStringLiteral("老人"), QStringLiteral("特定")};
    const QString mark = kMarks[advanceMarkCycle() % 3];
    button(pressed).setCaption(mark);
    for (int row = 2; row <= 6; ++row)
        if (markButtonOfRow(row) == pressed)
            box(markBoxOfRow(row)).setText(mark);
}

void Form5::pressSpouseAgeMark()
{
    if (advanceMarkCycle() % 2 == 1) {
        markSpouseCondition(kSpouseConditions[3].toggle);
        option(6).setValue(true); // with her age mark and 条件変更's caption
        for (int n : {3, 4, 5})
            option(n).setValue(false);
    } else if (amounts[kSpouseElderly] > 0) {
        // The age mark is the elderly spouse's amount: her 〇 and 条件変更's
        // caption go with it, as a load would no longer give them back.
        dropSpouseCondition();
    } else {
        // Another condition of hers stands by its own amount and keeps its
        // caption, which a load gives back from that amount.
        showSpouseAgeMark(false);
        option(6).setValue(false);
    }
}

void Form5::nextSpouseCondition()
{
    auto& b = button(kSpouseConditionButton);
    // The 〇 of the condition chosen, none for 勤労学生 and the empty choice.
    int marked = 0;
    switch (advanceMarkCycle() % 5) {
    case 1:
        b.setCaption(QStringLiteral("障害者"));
        option(3).setValue(true);
        marked = kSpouseConditions[0].toggle;
        break;
    case 2:
        // The working-student deduction is the employee's alone: a spouse
        // who is a working student keeps the caption and adds nothing.
        b.setCaption(kWorkingStudent);
        for (int n : {3, 4, 5, 6})
            option(n).setValue(false);
        selectSpouseCondition(kSpouseDisabled, 0);
        break;
    case 3:
        b.setCaption(QStringLiteral("特別障害者"));
        option(4).setValue(true);
        marked = kSpouseConditions[1].toggle;
        break;
    case 4:
        b.setCaption(QStringLiteral("同居特別障害者"));
        option(5).setValue(true);
        marked = kSpouseConditions[2].toggle;
        break;
    default:
        b.setCaption(QString());
        button(5).press();
        break;
    }
    markSpouseCondition(marked);
}

} // namespace yearend
