// The loads: the employee's own conditions from the register ("表示"), the
// stored declaration of the year ("データ呼出") and that of the year before
// ("前年度データ取込").

#include "yearend/form5.h"
#include "yearend/form5_names.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/employeeconditions.h"

#include "platform/host.h"
#include "records/amounts.h"
#include "records/paths.h"

namespace yearend
{

using namespace form5;

namespace
{

const QString kMarked = QStringLiteral("〇");

QString amountText(std::int32_t v)
{
    return QString::fromStdString(records::formatAmount(v));
}

// A load selects a condition's selector for a stored amount above 10 yen.
// That is the window's own rule for restoring a selector, by which the files
// of every earlier version load; every amount a selector sets lies far above
// it. It is not whether an amount holds a condition (above 0, as
// spouseConditionByAmount has it), by which the computation counts and the
// statement reads: an amount of 1 to 10 yen, which no selector writes, stays
// in the window as stored and counts as it did when it was written; only no
// selector or 〇 stands for it.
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

} // namespace

void Form5::showOwnConditions()
{
    box(kOwnConditionBox).setText(QString());
    const auto keys = keysInBoxes();
    if (!keys)
        return;
    // A damaged record was reported by the load that came before.
    const auto own = readOwnConditions(
        records::employeeRecordPath(*records::personKey(keys->company, keys->employee)));
    if (own.status != LoadStatus::Ok)
        return;
    struct Row {
        int option;
        const char* shown;
        bool disabled, special;
    };
    static const Row kRows[kOwnConditionCount + 1] = {
        {},
        {2, "特別障害者", false, true},
        {1, "障害者", true, false},
        {7, "老年者", false, false},
        {1, "寡  婦", false, false},
        {12, "特別寡婦", false, false},
        {1, "寡  夫", false, false},
        {1, "勤労学生", true, false},
    };
    for (int s = 1; s <= kOwnConditionCount; ++s) {
        if (!own.record.has(s))
            continue;
        const Row& row = kRows[s];
        option(row.option).setValue(true);
        box(kOwnConditionBox).setText(QString::fromUtf8(row.shown));
        button(1).setCaption(row.disabled ? kMarked : QString());
        button(2).setCaption(row.special ? kMarked : QString());
    }
}

void Form5::loadDeclaration()
{
    if (load(yearCode.toStdString(), "データ呼出"))
        button(3).press();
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
    if (own.status == LoadStatus::Missing)
        return false;
    if (own.status == LoadStatus::Unreadable) {
        platform::warning("社員の記録が読めません。\n" + employeePath.filename().string(), title);
        return false;
    }
    button(1).setCaption(QString());
    button(2).setCaption(QString());
    for (int s : {2, 7, 1, 4, 5, 6}) {
        if (!own.record.has(s))
            continue;
        box(kOwnConditionBox).setText(QString::fromUtf8(kOwnConditionWords[s]));
        if (s == 2 || s == 7 || s == 1) {
            button(1).setCaption(s == 1 ? QString() : kMarked);
            button(2).setCaption(s == 1 ? kMarked : QString());
        }
    }

    const auto path = records::yearFilePath(fileYear, key, records::YearFile::Dependants);
    const auto stored = readDependantsFile(path, DependantsReader::WholeDeclaration);
    if (stored.status == DependantsLoad::Status::Unreadable) {
        // Left unbound, so that nothing writes over the damaged file.
        platform::warning("扶養控除等のファイルが読めません。\n" + fileYear + "\\" +
                              path.filename().string(),
                          title);
        return false;
    }
    // The window now holds this employee's declaration of its own year: a
    // new, blank one when there was no file.
    bound_ = keys;
    if (stored.status == DependantsLoad::Status::Missing) {
        restoreOwnMarks(nullptr);
        return false;
    }
    restore(stored.record, fileYear != keys->yearCode);
    return true;
}

void Form5::restore(const DependantsRecord& record, bool previousYear)
{
    amounts = record.amounts;
    keptSpouseIncome = record.spouseIncome;
    keptZero = record.reservedZero;
    for (int cell = 1; cell <= kGridCells; ++cell)
        if (cell != kSpouseIncomeCell)
            box(gridBox(cell)).setText(QString::fromStdString(record.grid[cell]));
    for (int row = 1; row <= kConditionRows; ++row)
        box(kConditionTable[row - 1].count).setText(amountText(record.dependantCounts[row]));

    // The employee's condition, as its amount was stored.
    if (previousYear && restoresSelector(record.amounts[kEmployeeElderly]))
        option(7).setValue(true);
    if (restoresSelector(record.amounts[kEmployeeDisabled]))
        option(1).setValue(true);
    if (restoresSelector(record.amounts[kEmployeeSpecialDisabled]))
        option(2).setValue(true);
    if (restoresSelector(record.amounts[kEmployeeSpecialWidow]))
        option(12).setValue(true);
    restoreOwnMarks(&record);
    restoreSpouseCondition(record);

    const int categoryBoxes[8] = {0, 92, 96, 100, 59, 51, 70, kHeadCountBox};
    for (int c = 1; c <= 7; ++c)
        box(categoryBoxes[c]).setText(amountText(record.categoryCounts[c]));
    box(kTotalBox).setRightAligned(true);
    box(kTotalBox).setText(amountText(record.amounts[kTotalAmount]) + QStringLiteral("円"));
    box(kSpouseIncomeBox).setText(amountText(record.spouseIncome));
    box(kKeptZeroBox).setText(amountText(record.reservedZero));

    for (int row = 1; row <= 6; ++row)
        button(markButtonOfRow(row)).setCaption(box(markBoxOfRow(row)).text());
    for (const auto& t : kToggles)
        box(t.flag).setText(button(t.button).caption() == kMarked ? QStringLiteral("1")
                                                                  : QStringLiteral("0"));
}

void Form5::restoreOwnMarks(const DependantsRecord* record)
{
    // Where a stored amount holds the employee's condition (above 0, as the
    // computation takes it), his 〇s count for nothing, and the register's
    // show as they are.
    if (record && employeeConditionByAmount(record->amounts))
        return;
    // The register's 〇 is his condition, held by its amount as after
    // "表示": it counts the same yen as it would in its row, and a press of
    // the 〇 cannot change what the next load gives back.
    if (button(1).caption() == kMarked) {
        option(1).setValue(true);
        return;
    }
    if (button(2).caption() == kMarked) {
        option(2).setValue(true);
        return;
    }
    if (!record)
        return;
    // Otherwise his own 〇 is stored as it has always been: as the one it
    // adds to its row beyond the dependants typed there (the spouse counts
    // by her amount, never in a row). Of two, the later row wins, as in the
    // register.
    const auto beyondTyped = [record](int row) {
        return record->categoryCounts[categoryOfRow(row)] > record->dependantCounts[row];
    };
    const bool special = beyondTyped(kRowSpecialDisabled);
    button(1).setCaption(!special && beyondTyped(kRowDisabled) ? kMarked : QString());
    button(2).setCaption(special ? kMarked : QString());
}

void Form5::restoreSpouseCondition(const DependantsRecord& record)
{
    button(13).setCaption(QString());
    // Of several stored amounts the last, as the selectors chosen in turn leave it.
    int restored = -1;
    for (int i = 0; i < 4; ++i)
        if (restoresSelector(record.amounts[kSpouseConditions[i].amountIndex]))
            restored = i;
    // A file written before her 老人 age mark came with its amount holds
    // the mark alone: the mark is the elderly spouse's amount. Without it
    // she would count as an elderly dependant in the 老人扶養 row.
    if (restored < 0 && record.grid[gridCell(1, 4)] == "老人")
        restored = 3;
    if (restored < 0) {
        // No amount holds a condition of hers: no 〇, no age mark.
        showSpouseAgeMark(false);
        return;
    }
    // The selector's click also gives the age mark to the elderly spouse
    // and takes it from any other.
    option(kSpouseConditions[restored].option).setValue(true);
    for (int j = 0; j < 4; ++j) {
        button(kSpouseConditions[j].toggle).setCaption(restored == j ? kMarked : QString());
        box(kRestoredSpouseMarks[j])
            .setText(restored == j ? QStringLiteral("1") : QStringLiteral("0"));
    }
    button(kSpouseConditionButton).setCaption(QString::fromUtf8(kSpouseConditions[restored].word));
}

} // namespace yearend
