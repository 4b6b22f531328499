#include "yearend/form5.h"
#include "yearend/form5_names.h"
#include "yearend/rules/dependantsfile.h"

#include "platform/core/host.h"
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

const Toggle& toggleOf(int button)
{
    return *std::find_if(std::begin(kToggles), std::end(kToggles),
                         [button](const Toggle& t) { return t.button == button; });
}

// Which of the spouse's disabilities (0–2) a toggle marks; -1 for her age
// toggle and the employee's.
int spouseDisabilityOf(int toggle)
{
    for (int i = 0; i < kSpouseDisabilities; ++i)
        if (kSpouseConditions[i].toggle == toggle)
            return i;
    return -1;
}

// A press counter or the mark cycle: a signed 16-bit count, anything else
// counting as 0, advanced by one and starting again at 1 after 32767.
int advanced(const std::string& text)
{
    auto v = records::tryParseWhole(text);
    const int n = v && *v >= INT16_MIN && *v <= INT16_MAX ? static_cast<int>(*v) : 0;
    return n >= INT16_MAX ? 1 : n + 1;
}

} // namespace

Form5::Form5()
    : Form("Form5"),
      declaration_(*this, {records::YearFile::Dependants, "扶養控除等", "データ呼出", "扶養控除等"},
                   [this] { return keysInBoxes(); })
{
    layOut();
    connectHandlers();
    connectMarks();
    clearWindow();
    platform::declarePostingUndo(*this, [this] {
        if (beforePress_)
            showAgain(*beforePress_);
        beforePress_.reset();
    });
}

platform::TextBox& Form5::box(int number) const
{
    return boxes_.at(number);
}
platform::CommandButton& Form5::button(int number) const
{
    return buttons_.at(number);
}
platform::OptionButton& Form5::option(int number) const
{
    return options_.at(number);
}

std::string Form5::textOf(int n) const
{
    return box(n).text().toStdString();
}

void Form5::connectHandlers()
{
    button(kYearButton).onClick = [this] { yearCode = box(kYearBox).text(); };
    button(kClearButton).onClick = [this] { clearPressed(); };
    button(kGridClearButton).onClick = [this] { clearGrid(); };
    button(kSpouseRowClearButton).onClick = [this] { clearSpouseRow(); };
    button(kTotalsClearButton).onClick = [this] { clearTotals(); };
    button(kSpouseConditionsClearButton).onClick = [this] { clearSpouseConditions(); };
    button(kCountsClearButton).onClick = [this] {
        for (const auto& row : form5::kConditionTable)
            box(row.count).setText(QString());
    };
    button(kHeadCountUpButton).onClick = [this] { addOneToHeadCount(); };
    button(kHeadCountClearButton).onClick = [this] { box(kHeadCountBox).setText(QString()); };
    button(kNoticeButton).onClick = [] { platform::showForm("Form18"); };
    button(kEndButton).onClick = [] { platform::host().endProgram(0); };
    button(kComputeButton).onClick = [this] { compute(); };
    button(kLoadButton).onClick = [this] { loadDeclaration(); };
    button(kPreviousYearButton).onClick = [this] { importPreviousYear(); };
    button(kOwnConditionsButton).onClick = [this] { showOwnConditions(); };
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
    // Her 〇s, her age mark and 条件変更's caption go with her amounts: a
    // load would not give them back without the amount.
    dropSpouseCondition();
    showTotalCaption(kTotalCaption);
}

void Form5::clearWindow()
{
    // Nothing of the employee shown before may reach a later computation:
    // the window holds no one until its next load.
    declaration_.release();
    emptyWindow();
}

void Form5::clearPressed()
{
    const bool kept = declaration_.clear();
    emptyWindow();
    // Kept, a declaration that did not read starts afresh for the employee
    // and year the window still holds: his register's conditions stand as
    // the opening shows them beside a blank declaration, so that what the
    // operator enters next is stored with them.
    if (kept)
        showOwnConditions();
}

void Form5::emptyWindow()
{
    heldByOpening_ = false;
    storedRecord_.reset();
    setAside_ = false;
    notCountedTold_ = false;
    own_ = {};
    spouseWorkingStudent_ = false;
    // Her selectors stand for her amounts, which go.
    for (const auto& c : kSpouseConditions)
        option(c.option).setValue(false);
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
    // that goes with it; a disability of hers stays.
    for (int row = 1; row <= 6; ++row)
        button(markButtonOfRow(row)).setCaption(QString());
    if (amounts[kSpouseElderly] > 0) {
        setSpouseElderly(false);
        showSpouseCaption();
    }
}

void Form5::clearSpouseRow()
{
    // All but her 続柄 and her age mark.
    for (int column : {1, 3, 5, 6, 7, 8})
        box(gridBox(gridCell(1, column))).setText(QString());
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

    option(kOwnDisabledOption).onClick = [this] {
        selectEmployeeCondition(kEmployeeDisabled, kDisabledAmount);
    };
    option(kOwnSpecialOption).onClick = [this] {
        selectEmployeeCondition(kEmployeeSpecialDisabled, kSpecialDisabledAmount);
    };
    option(kOwnSpecialWidowOption).onClick = [this] {
        selectEmployeeCondition(kEmployeeSpecialWidow, kSpecialWidowAmount);
    };
    option(kOwnElderlyOption).onClick = [this] { selectEmployeeCondition(kEmployeeElderly, 0); };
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
    // Her age and her disability are two conditions, each its own amount.
    if (amountIndex == kSpouseElderly) {
        amounts[kSpouseElderly] = amount;
        // Her 老人 age mark and the elderly spouse's amount are one: a load
        // gives the mark only with the amount.
        showSpouseAgeMark(true);
        return;
    }
    for (int i = 0; i < kSpouseDisabilities; ++i)
        amounts[kSpouseConditions[i].amountIndex] = 0;
    amounts[amountIndex] = amount;
}

void Form5::showSpouseAgeMark(bool elderly)
{
    const QString mark = elderly ? QStringLiteral("老人") : QString();
    button(kSpouseMarkButton).setCaption(mark);
    box(markBoxOfRow(1)).setText(mark);
}

void Form5::setSpouseDisability(int which)
{
    // One disability of hers at a time: its amount, its selector, its 〇.
    spouseWorkingStudent_ = false;
    for (int i = 0; i < kSpouseDisabilities; ++i) {
        const auto& c = kSpouseConditions[i];
        const bool mark = i == which;
        if (!mark)
            option(c.option).setValue(false);
        button(c.toggle).setCaption(mark ? kMarked : QString());
        box(toggleOf(c.toggle).flag).setText(mark ? QStringLiteral("1") : QString());
    }
    if (which >= 0)
        option(kSpouseConditions[which].option).setValue(true);
    else
        for (int i = 0; i < kSpouseDisabilities; ++i)
            amounts[kSpouseConditions[i].amountIndex] = 0;
    // A mark a load restored no longer counts: the amount holds her condition.
    for (int mark : kRestoredSpouseMarks)
        box(mark).setText(QStringLiteral("0"));
}

void Form5::setSpouseElderly(bool elderly)
{
    const auto& c = kSpouseElderlyCondition;
    if (elderly) {
        option(c.option).setValue(true); // with her age mark
    } else {
        option(c.option).setValue(false);
        amounts[c.amountIndex] = 0;
        showSpouseAgeMark(false);
    }
    button(c.toggle).setCaption(elderly ? kMarked : QString());
    box(toggleOf(c.toggle).flag).setText(elderly ? QStringLiteral("1") : QString());
    for (int mark : kRestoredSpouseMarks)
        box(mark).setText(QStringLiteral("0"));
}

void Form5::showSpouseCaption()
{
    // 条件変更 names her disability, as a load names it from her amount, or
    // the working student; else her age; else nothing.
    QString word;
    if (spouseWorkingStudent_)
        word = kWorkingStudent;
    for (int i = kSpouseDisabilities - 1; i >= 0 && word.isEmpty(); --i)
        if (amounts[kSpouseConditions[i].amountIndex] > 0)
            word = QString::fromUtf8(kSpouseConditions[i].word);
    if (word.isEmpty() && amounts[kSpouseElderly] > 0)
        word = QString::fromUtf8(kSpouseElderlyCondition.word);
    button(kSpouseConditionButton).setCaption(word);
}

void Form5::dropSpouseCondition()
{
    setSpouseDisability(-1);
    setSpouseElderly(false);
    button(kSpouseConditionButton).setCaption(QString());
}

void Form5::pressToggle(int pressed)
{
    const Toggle& t = toggleOf(pressed);
    if (!t.spouse && t.button == kOwnDisabledToggle && own_.has(kOwnSpecialDisabled)) {
        // His disability grade is the register's to change.
        platform::warning("社員登録では本人は特別障害者です。障害者の〇は付けられません。\n"
                          "区分を変えるときは、社員登録で直してください。",
                          "扶養控除等");
        return;
    }
    const int n = advanced(textOf(t.counter));
    box(t.counter).setText(QString::number(n));
    const bool marked = n % 2 == 1;
    if (!t.spouse) {
        // One mark for the employee: the other cell is emptied.
        for (const auto& other : kToggles)
            if (!other.spouse && other.button != t.button) {
                button(other.button).setCaption(QString());
                box(other.flag).setText(QString());
            }
        button(t.button).setCaption(marked ? kMarked : QString());
        box(t.flag).setText(marked ? QStringLiteral("1") : QStringLiteral("0"));
        showOwnMarks();
        return;
    }
    // The spouse's 〇 is the amount of the condition it marks, and no 〇 no
    // amount: a load gives her 〇s back from her amounts alone. Her age
    // toggle and her disability toggles are two conditions side by side.
    const int disability = spouseDisabilityOf(t.button);
    if (disability < 0) {
        setSpouseElderly(marked);
    } else if (marked && disability == 0 && spouseWorkingStudent_) {
        // A working student's 〇 sits in the 障害者 row and adds nothing.
        setSpouseDisability(-1);
        spouseWorkingStudent_ = true;
        button(t.button).setCaption(kMarked);
    } else {
        setSpouseDisability(marked ? disability : -1);
    }
    box(t.flag).setText(marked ? QStringLiteral("1") : QStringLiteral("0"));
    showSpouseCaption();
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
    // Her age mark is her elderly amount; a disability of hers stays beside it.
    setSpouseElderly(advanceMarkCycle() % 2 == 1);
    showSpouseCaption();
}

void Form5::nextSpouseCondition()
{
    // 条件変更 chooses her disability (or 勤労学生, which adds nothing); her
    // age stays with her age mark.
    switch (advanceMarkCycle() % 5) {
    case 1:
        setSpouseDisability(0);
        break;
    case 2:
        // The working-student deduction is the employee's alone: a spouse
        // who is a working student keeps the caption and adds nothing.
        setSpouseDisability(-1);
        spouseWorkingStudent_ = true;
        break;
    case 3:
        setSpouseDisability(1);
        break;
    case 4:
        setSpouseDisability(2);
        break;
    default:
        setSpouseDisability(-1);
        showTotalCaption(kTotalCaption);
        break;
    }
    showSpouseCaption();
}

} // namespace yearend
