// The loads: the employee's own conditions from the register ("表示"), the
// stored declaration of the year ("データ呼出") and that of the year before
// ("前年度データ取込").

#include "yearend/form5.h"
#include "yearend/form5_names.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/dependantsreading.h"
#include "yearend/rules/employeeconditions.h"
#include "yearend/rules/registeredconditions.h"

#include "platform/boxtext.h"
#include "platform/core/host.h"
#include "records/amounts.h"
#include "records/damage.h"
#include "records/paths.h"
#include "records/toldonce.h"

namespace yearend
{

using namespace form5;

namespace
{

const QString kMarked = QStringLiteral("〇");

// A load selects a condition's selector for a stored amount above 10 yen.
// That is the window's own rule for restoring a selector, by which the files
// of every earlier version load; every amount a selector sets lies far above
// it. An amount of 1 to 10 yen, which no selector writes, is no condition:
// the reading sets it aside, and the opening holds the file that holds one.
bool restoresSelector(std::int32_t amount)
{
    return amount > 10;
}

// "H17" for "H18", "H12" for "H13"; nothing for a code that is not "H" and two digits.
std::optional<std::string> previousYear(const std::string& yearCode)
{
    if (yearCode.size() != 3 || yearCode[0] != 'H' ||
        !std::isdigit(static_cast<unsigned char>(yearCode[1])) ||
        !std::isdigit(static_cast<unsigned char>(yearCode[2])))
        return std::nullopt;
    const int year = (yearCode[1] - '0') * 10 + (yearCode[2] - '0');
    if (year < 2)
        return std::nullopt;
    char out[4];
    std::snprintf(out, sizeof out, "H%02d", year - 1);
    return std::string(out);
}

// The selector that shows the register's selection (the amount it sets
// is the selection's all the same); 0 where the register names nothing.
int registeredOption(const RegisteredSelection& selection)
{
    if (!selection.names)
        return 0;
    if (selection.amounts[kEmployeeSpecialWidow] > 0)
        return kOwnSpecialWidowOption;
    if (selection.amounts[kEmployeeDisabled] > 0)
        return kOwnDisabledOption;
    if (selection.amounts[kEmployeeSpecialDisabled] > 0)
        return kOwnSpecialOption;
    return kOwnElderlyOption;
}

} // namespace

void Form5::showOwnMarks()
{
    // Each 〇 of his rows shows exactly while it counts: by the register's
    // amount, or as his own 〇 (or the register's disability) beside it.
    const EmployeeAmountKind kind = employeeAmountKind(own_);
    auto flagged = [this](int flag) -> std::int64_t {
        return records::tryParseWhole(textOf(flag)).value_or(0) > 0 ? 1 : 0;
    };
    const int counted = employeeDisabilityRow(
        amounts, kind, {0, flagged(kOwnDisabledFlag), flagged(kOwnSpecialFlag)},
        registeredSelection(own_).disabilityRow);
    // Amount 2 holds a 障害者 or a 勤労学生 in row 1, unless his special 〇 replaces it.
    const bool disabledByAmount =
        amounts[kEmployeeDisabled] > 0 && kind != EmployeeAmountKind::Widowhood &&
        !(counted == kRowSpecialDisabled && kind == EmployeeAmountKind::Disability);
    button(kOwnDisabledToggle)
        .setCaption(counted == kRowDisabled || disabledByAmount ? kMarked : QString());
    button(kOwnSpecialToggle)
        .setCaption(counted == kRowSpecialDisabled || amounts[kEmployeeSpecialDisabled] > 0
                        ? kMarked
                        : QString());
}

void Form5::selectRegistered(const OwnConditions& own)
{
    // The register's conditions, held by their amounts as "表示" selects
    // them, whichever button loads the window: the opening and the opener's
    // "表示" store one total, and a press of a 〇 cannot change what the
    // next load gives back. A disability beside an amount is held by his 〇,
    // which counts whatever its toggle says.
    const RegisteredSelection selection = registeredSelection(own);
    if (const int o = registeredOption(selection))
        option(o).setValue(true);
    if (selection.names)
        for (int i : kEmployeeAmounts)
            amounts[std::size_t(i)] = selection.amounts[std::size_t(i)];
}

void Form5::tellNotCounted(const std::string& title)
{
    // Said once per file and content: at the opening, and at the clerk's
    // "計算実行" where it stored other bytes.
    if (!declaration_.keys())
        return;
    notCountedTold_ = true;
    std::string words = notCountedWords(registeredSelection(own_));
    if (words.empty())
        return;
    words.pop_back();
    records::warnOnce(declaration_.path(), words, title);
}

void Form5::showOwnConditions()
{
    box(kOwnConditionBox).setText(QString());
    const auto keys = keysInBoxes();
    if (!keys)
        return;
    // A damaged record was reported by the load that came before.
    const auto own = readOwnConditions(
        records::employeeRecordPath(*records::personKey(keys->company, keys->employee)));
    if (!own.ok())
        return;
    if (declaration_.keys() == keys)
        own_ = own.record;
    static const char* const kShown[kOwnConditionCount + 1] = {
        "", "特別障害者", "障害者", "老年者", "寡  婦", "特別寡婦", "寡  夫", "勤労学生",
    };
    for (int s = 1; s <= kOwnConditionCount; ++s)
        if (own.record.has(s))
            box(kOwnConditionBox).setText(QString::fromUtf8(kShown[s]));
    selectRegistered(own.record);
    showOwnMarks();
    // The opener shows the register right after the load: that is still the
    // opening, which never changes the stored total.
    holdIfTheTotalWouldChange("扶養控除等");
}

void Form5::loadDeclaration()
{
    if (!load(yearCode.toStdString(), "データ呼出")) {
        // No file yet: what the register counts is said all the same.
        tellNotCounted("データ呼出");
        return;
    }
    holdIfTheTotalWouldChange("データ呼出");
    if (!heldByOpening_)
        button(kComputeButton).press();
}

void Form5::importPreviousYear()
{
    // Nothing is computed or stored until "計算実行".
    if (auto year = previousYear(yearCode.toStdString()))
        load(*year, "前年度データ取込");
    else
        clearWindow();
}

bool Form5::load(const std::string& fileYear, const std::string& title)
{
    // Nothing of the employee shown before survives into this one.
    clearWindow();
    const auto keys = keysInBoxes();
    if (!keys || keys->yearCode.empty())
        return false;
    const std::int32_t key = *records::personKey(keys->company, keys->employee);

    const auto employeePath = records::employeeRecordPath(key);
    const auto own = readOwnConditions(employeePath);
    // No one registered under this number: the window holds no one, so a
    // later "計算実行" cannot replace what is stored under the number.
    if (own.missing())
        return false;
    if (own.unreadable()) {
        platform::warning(records::damagedEmployee(key, own.failure), title);
        return false;
    }
    button(kOwnDisabledToggle).setCaption(QString());
    button(kOwnSpecialToggle).setCaption(QString());
    for (int s : {kOwnDisabled, kOwnWorkingStudent, kOwnSpecialDisabled, kOwnWidow,
                  kOwnSpecialWidow, kOwnWidower}) {
        if (!own.record.has(s))
            continue;
        box(kOwnConditionBox).setText(QString::fromUtf8(kOwnConditionWords[std::size_t(s)]));
        if (s == kOwnDisabled || s == kOwnWorkingStudent || s == kOwnSpecialDisabled) {
            const bool special = s == kOwnSpecialDisabled;
            button(kOwnDisabledToggle).setCaption(special ? QString() : kMarked);
            button(kOwnSpecialToggle).setCaption(special ? kMarked : QString());
        }
    }

    const auto path = records::yearFilePath(fileYear, key, records::YearFile::Dependants);
    const auto stored = readDependantsFile(path, DependantsReader::WholeDeclaration);
    const bool previous = fileYear != keys->yearCode;
    std::optional<records::ReadFailure> damaged = stored.whyUnreadable();
    if (previous) {
        // The year before is only read: a damage of its file is told, and
        // the window holds no one.
        if (damaged) {
            platform::warning(
                records::damagedYearFile(fileYear, key, records::YearFile::Dependants, *damaged),
                title);
            return false;
        }
        // What it fills in is this year's declaration, whose file may be
        // one that did not read: nothing is stored over that one unasked.
        damaged = readDependantsFile(
                      records::yearFilePath(keys->yearCode, key, records::YearFile::Dependants),
                      DependantsReader::WholeDeclaration)
                      .whyUnreadable();
    }
    // The window now holds this employee's declaration of its own year: a
    // new, blank one when there was no file, and a blank one that stores
    // nothing unasked over a file that did not read.
    declaration_.bind(*keys, damaged, title);
    own_ = own.record;
    if (!stored.ok()) {
        restoreOwnMarks(false, 0);
        showOwnMarks();
        return false;
    }
    restore(stored.record, previous);
    if (!previous)
        storedRecord_ = stored.record;
    return true;
}

void Form5::restore(const DependantsRecord& record, bool previousYear)
{
    // The file as the statement reads it too: each row's share beyond its
    // typed dependants with the person who holds it.
    const DependantsReading reading = interpretDeclaration(record, own_);
    amounts = reading.amounts;
    // What the window cannot show holds the opening.
    if (!previousYear)
        setAside_ = !reading.unexplained.empty();
    keptSpouseIncome = record.spouseIncome;
    keptZero = record.keptZero;
    for (int cell = 1; cell <= kGridCells; ++cell)
        if (cell != kSpouseIncomeCell)
            box(gridBox(cell)).setText(QString::fromStdString(record.grid[cell]));
    for (int row = 1; row <= kConditionRows; ++row)
        box(kConditionTable[row - 1].count)
            .setText(platform::amountText(record.dependantCounts[row]));

    // The employee's condition, as its amount was stored.
    if (previousYear && restoresSelector(amounts[kEmployeeElderly]))
        option(kOwnElderlyOption).setValue(true);
    if (restoresSelector(amounts[kEmployeeDisabled]))
        option(kOwnDisabledOption).setValue(true);
    if (restoresSelector(amounts[kEmployeeSpecialDisabled]))
        option(kOwnSpecialOption).setValue(true);
    if (restoresSelector(amounts[kEmployeeSpecialWidow]))
        option(kOwnSpecialWidowOption).setValue(true);
    restoreOwnMarks(true, reading.employeeMark);
    restoreSpouseCondition();

    for (int row = 1; row <= kConditionRows; ++row)
        box(kConditionTable[row - 1].total)
            .setText(platform::amountText(record.categoryCounts[std::size_t(categoryOfRow(row))]));
    box(kHeadCountBox).setText(platform::amountText(record.categoryCounts[kHeadCountCategory]));
    box(kTotalBox).setRightAligned(true);
    box(kTotalBox).setText(platform::amountText(record.amounts[kTotalAmount]) +
                           QStringLiteral("円"));
    box(kSpouseIncomeBox).setText(platform::amountText(record.spouseIncome));
    box(kKeptZeroBox).setText(platform::amountText(record.keptZero));

    for (int row = 1; row <= 6; ++row)
        button(markButtonOfRow(row)).setCaption(box(markBoxOfRow(row)).text());
    for (const auto& t : kToggles)
        box(t.flag).setText(button(t.button).caption() == kMarked ? QStringLiteral("1")
                                                                  : QStringLiteral("0"));
    showOwnMarks();
}

void Form5::restoreOwnMarks(bool fromFile, int ownMark)
{
    selectRegistered(own_);
    // His own 〇 is what a row counted for him beyond its typed dependants,
    // as it has always been stored, and it shows beside the register's: a
    // 〇 is on the screen exactly while it counts.
    if (!fromFile || ownMark == 0)
        return;
    button(ownMark == kRowDisabled ? kOwnDisabledToggle : kOwnSpecialToggle).setCaption(kMarked);
}

void Form5::restoreSpouseCondition()
{
    button(kSpouseElderlyToggle).setCaption(QString());
    // Her disability: of several stored amounts the last, as the selectors
    // chosen in turn leave it; her age beside it.
    int disability = -1;
    for (int i = 0; i < kSpouseDisabilities; ++i)
        if (restoresSelector(amounts[kSpouseConditions[i].amountIndex]))
            disability = i;
    const bool elderly = restoresSelector(amounts[kSpouseElderly]);
    // An age mark that no amount backs is not given back: it stands exactly
    // while her elderly amount does.
    if (amounts[kSpouseElderly] <= 0)
        showSpouseAgeMark(false);
    if (elderly)
        option(kSpouseElderlyCondition.option).setValue(true); // with her age mark
    if (disability >= 0)
        option(kSpouseConditions[disability].option).setValue(true);
    for (int j = 0; j < 4; ++j) {
        const bool restored = j == disability || (j == 3 && elderly);
        button(kSpouseConditions[j].toggle).setCaption(restored ? kMarked : QString());
        box(kRestoredSpouseMarks[j]).setText(restored ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (disability >= 0 || elderly)
        showSpouseCaption();
}

} // namespace yearend
