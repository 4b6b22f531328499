// The loads: the employee's own conditions from the register ("表示"), the
// stored declaration of the year ("データ呼出") and that of the year before
// ("前年度データ取込").

#include "yearend/form5.h"
#include "yearend/form5_names.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/dependantsreading.h"
#include "yearend/rules/employeeconditions.h"

#include "platform/boxtext.h"
#include "platform/core/host.h"
#include "records/amounts.h"
#include "records/damage.h"
#include "records/paths.h"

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

// The selector of the register's condition, as "表示" chooses it (of
// several the last); 0 for none.
int registeredOption(const OwnConditions& own)
{
    static const int kOptions[kOwnConditionCount + 1] = {
        0,
        kOwnSpecialOption,
        kOwnDisabledOption,
        kOwnElderlyOption,
        kOwnDisabledOption,
        kOwnSpecialWidowOption,
        kOwnDisabledOption,
        kOwnDisabledOption,
    };
    int chosen = 0;
    for (int s = 1; s <= kOwnConditionCount; ++s)
        if (own.has(s))
            chosen = kOptions[s];
    return chosen;
}

std::string registerWords(const OwnConditions& own)
{
    std::string words;
    for (int s = 1; s <= kOwnConditionCount; ++s)
        if (own.has(s))
            words += (words.empty() ? "" : "・") + std::string(kOwnConditionWords[std::size_t(s)]);
    return words.empty() ? "なし" : words;
}

// Why the opening cannot show an amount of the file: the words name it by
// its line and say what differs.
std::string setAsideWords(const std::vector<DependantsReading::SetAside>& setAside,
                          const OwnConditions& own)
{
    std::string words;
    for (const auto& a : setAside) {
        const bool his = a.index < kSpouseDisabled;
        words += std::string(his ? "本人" : "配偶者") + "の控除額（" + std::to_string(a.index) +
                 "行目）" + records::formatAmount(a.amount) + "円は、";
        if (a.amount <= kLeastConditionAmount)
            words += "どの条件の金額でもなく、画面に表せません。\n";
        else
            words += "いまの社員登録の本人の条件（" + registerWords(own) +
                     "）では何の控除か分かりません。社員登録の条件が、この申告を登録した"
                     "ときと違います。\n";
    }
    return words;
}

} // namespace

void Form5::showOwnMarks()
{
    // Each 〇 of his rows shows exactly while it counts: by the register's
    // amount, or as his own 〇 beside it.
    const EmployeeAmountKind kind = employeeAmountKind(own_);
    auto flagged = [this](int flag) {
        return records::tryParseWhole(textOf(flag)).value_or(0) > 0;
    };
    const bool disabledCounts =
        flagged(kOwnDisabledFlag) && employeeMarkCounts(amounts, kind, kRowDisabled);
    const bool specialCounts =
        flagged(kOwnSpecialFlag) && employeeMarkCounts(amounts, kind, kRowSpecialDisabled);
    // Amount 2 holds a 障害者 or a 勤労学生 in row 1, unless his special 〇 replaces it.
    const bool disabledByAmount = amounts[kEmployeeDisabled] > 0 &&
                                  kind != EmployeeAmountKind::Widowhood &&
                                  !(specialCounts && kind == EmployeeAmountKind::Disability);
    button(kOwnDisabledToggle).setCaption(disabledCounts || disabledByAmount ? kMarked : QString());
    button(kOwnSpecialToggle)
        .setCaption(specialCounts || amounts[kEmployeeSpecialDisabled] > 0 ? kMarked : QString());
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
    if (const int registered = registeredOption(own.record))
        option(registered).setValue(true);
    showOwnMarks();
    // The opener shows the register right after the load: that is still the
    // opening, which never changes the stored total.
    holdIfTheTotalWouldChange("扶養控除等");
}

void Form5::loadDeclaration()
{
    if (!load(yearCode.toStdString(), "データ呼出"))
        return;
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
        storedTotal_ = stored.record.amounts[kTotalAmount];
    return true;
}

void Form5::restore(const DependantsRecord& record, bool previousYear)
{
    // The file as the statement reads it too: each row's share beyond its
    // typed dependants with the person who holds it.
    const DependantsReading reading = interpretDeclaration(record, own_);
    amounts = reading.amounts;
    // What the window cannot show holds the opening, in words that say why.
    if (!previousYear)
        setAsideWords_ = setAsideWords(reading.unexplained, own_);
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
    // The register's condition is selected, held by its amount, as "表示"
    // selects it, whichever button loads the window: the opening and the
    // opener's "表示" store one total, and a press of the 〇 cannot change
    // what the next load gives back.
    if (const int registered = registeredOption(own_))
        option(registered).setValue(true);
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
