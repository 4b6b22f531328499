// "計算実行": the window's marks and counts into the deduction total and
// the dependants file.

#include "yearend/form5.h"
#include "yearend/form5_names.h"
#include "yearend/rules/dependantsfile.h"

#include "platform/host.h"
#include "records/amounts.h"
#include "records/paths.h"
#include "records/registration.h"

namespace yearend
{

using namespace form5;

namespace
{

const std::string kTitle = "扶養控除等";

// A hidden state box: a flag or a restored mark, anything else counting 0.
std::int64_t stateNumber(const std::string& text)
{
    return records::tryParseWhole(text).value_or(0);
}

std::string countsText(const DependantsResult& r)
{
    static const char* kNames[kConditionRows + 1] = {
        "",         "障害者/勤労学生", "特別障害者", "同居特別障害者",
        "老人扶養", "特定扶養家族",    "同居老親等"};
    std::string out;
    for (int row = 1; row <= kConditionRows; ++row)
        if (r.rowTotals[row] != 0)
            out += std::string(kNames[row]) + " " + std::to_string(r.rowTotals[row]) + "\n";
    if (r.employeeBySelector)
        out += "本人の条件 1\n";
    if (r.spouseBySelector)
        out += "配偶者の条件 1\n";
    return out;
}

} // namespace

std::optional<platform::Holding> Form5::keysInBoxes() const
{
    auto company = records::parseCompanyCode(textOf(kCompanyBox));
    auto employee = records::parseEmployeeNumber(textOf(kEmployeeBox));
    if (!company || !employee)
        return std::nullopt;
    return platform::Holding{*company, *employee, yearCode.toStdString()};
}

void Form5::compute()
{
    // Only the declaration this window loaded is stored, under its own keys.
    if (!bound_ || keysInBoxes() != bound_) {
        if (!platform::pressedByAnotherHandler())
            platform::warning("扶養控除等が呼び出されていないため、登録できません。", kTitle);
        return;
    }

    // Every typed count and the spouse's income must convert before anything changes.
    DependantsInput in;
    auto typed = [this](int n, const char* name) -> std::optional<std::int64_t> {
        auto v = records::tryParseWhole(textOf(n));
        if (!v)
            platform::warning(std::string(name) + "が数字ではありません。\n登録していません。",
                              kTitle);
        return v;
    };
    static const char* kCountNames[kConditionRows] = {
        "扶養家族の障害者/勤労学生の人数", "扶養家族の特別障害者の人数",
        "扶養家族の同居特別障害者の人数",  "扶養家族の老人扶養の人数",
        "扶養家族の特定扶養家族の人数",    "扶養家族の同居老親等の人数"};
    for (int row = 1; row <= kConditionRows; ++row) {
        auto v = typed(form5::kConditionTable[row - 1].count, kCountNames[row - 1]);
        if (!v)
            return;
        in.dependantCounts[row] = *v;
    }
    auto head = typed(kHeadCountBox, "扶養家族の人数合計");
    if (!head)
        return;
    in.headCount = *head;
    auto income = typed(kSpouseIncomeBox, "配偶者の年間所得");
    if (!income)
        return;
    if (!records::fitsAmount(*income)) {
        platform::warning("配偶者の年間所得が大きすぎます。\n登録していません。", kTitle);
        return;
    }

    in.employeeMarks[kRowDisabled] = stateNumber(textOf(80));
    in.employeeMarks[kRowSpecialDisabled] = stateNumber(textOf(81));
    for (int row = 1; row <= 4; ++row) {
        in.spouseMarks[row] = stateNumber(textOf(kToggles[row + 1].flag));
        in.restoredSpouseMarks[row] = stateNumber(textOf(kRestoredSpouseMarks[row - 1]));
    }
    in.selectorAmounts = amounts;
    in.spouseWorkingStudent =
        button(kSpouseConditionButton).caption() == QStringLiteral("勤労学生");

    const DependantsResult r = computeDependants(in);
    if (r.status == DependantsResult::Status::Overflow) {
        platform::warning(
            "オーバーフローしました。人数が扱える範囲を超えています。\n登録していません。", kTitle);
        return;
    }
    if (r.status == DependantsResult::Status::TooManyConditions) {
        platform::warning("条件の数 " + std::to_string(r.conditionsCounted) +
                              " が、本人と扶養家族の人数 " + std::to_string(r.persons) +
                              " を超えています。\n" + countsText(r) + "扶養家族の人数合計 " +
                              std::to_string(r.categoryCounts[7]) + "\n登録していません。",
                          kTitle);
        return;
    }

    DependantsRecord record;
    record.amounts = r.amounts;
    for (int i = 1; i <= 7; ++i)
        record.categoryCounts[i] = r.categoryCounts[i];
    for (int cell = 1; cell <= kGridCells; ++cell)
        if (cell != kSpouseIncomeCell)
            record.grid[cell] = box(gridBox(cell)).text().toStdString();
    record.spouseIncome = static_cast<std::int32_t>(*income);
    for (int row = 1; row <= kConditionRows; ++row)
        record.dependantCounts[row] = r.dependantCounts[row];
    const auto writer = dependantsRecord(record);
    if (!records::checkRecordTexts(writer, kTitle))
        return;

    amounts = r.amounts;
    for (int row = 1; row <= kConditionRows; ++row)
        box(form5::kConditionTable[row - 1].total)
            .setText(QString::fromStdString(records::formatAmount(r.rowTotals[row])));
    box(kGrandCountBox).setText(r.grandCount ? QString::number(r.grandCount) : QString());
    box(kTotalBox).setRightAligned(true);
    box(kTotalBox).setText(QString::fromStdString(records::formatAmount(r.amounts[kTotalAmount])) +
                           QStringLiteral("円"));

    const auto key = records::personKey(bound_->company, bound_->employee);
    const auto path = records::yearFilePath(bound_->yearCode, *key, records::YearFile::Dependants);
    // Set off by another window's work (a load, the ledger's save, the
    // main window), the store mostly writes back the bytes the file holds:
    // only a change is written then. The operator's own press always writes.
    const bool saved = platform::pressedByAnotherHandler()
                           ? records::saveRecordIfChanged(path, writer, kTitle)
                           : records::saveRecord(path, writer, kTitle);
    if (!saved)
        return;
    keptSpouseIncome = record.spouseIncome;
    platform::Form& print = platform::form("Form7");
    if (auto* label = dynamic_cast<platform::Label*>(print.control("Label25")))
        label->setCaption(QString::fromStdString(records::formatAmount(record.spouseIncome)));
}

} // namespace yearend
