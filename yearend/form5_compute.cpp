// "計算実行": the window's marks and counts into the deduction total and
// the dependants file.

#include "yearend/form5.h"
#include "yearend/form5_names.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/dependantsreading.h"
#include "yearend/rules/openingwords.h"
#include "yearend/rules/registeredconditions.h"

#include "platform/boxtext.h"
#include "platform/core/host.h"
#include "records/amounts.h"
#include "records/registration.h"
#include "records/toldonce.h"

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

int toggleFlagOf(int toggle)
{
    for (const auto& t : kToggles)
        if (t.button == toggle)
            return t.flag;
    return 0;
}

// Which kind of condition exceeds the persons who can hold it, and what it
// was counted against; a spouse counted by her name alone is one of the
// head count, or no spouse of this declaration.
std::string refusalText(const DependantsResult& r)
{
    using Exceeded = DependantsResult::Exceeded;
    const std::string persons =
        "扶養家族の人数 " + std::to_string(r.dependantsBesideSpouse()) +
        (r.spouseCounted ? "（人数合計 " + std::to_string(r.headCount) + " から配偶者を除く）"
                         : std::string(" "));
    const std::string byName =
        r.spouseByNameAlone
            ? "\n配偶者も扶養家族の人数合計に含めるか、配偶者の氏名を消してください。"
            : "";
    switch (r.exceeded) {
    case Exceeded::Age:
        return "年齢の条件（老人扶養・特定扶養家族・同居老親等）の人数 " +
               std::to_string(r.typedAge) + " が、" + persons + "を超えています。" + byName;
    case Exceeded::Disability:
        return "障害の条件（障害者・特別障害者・同居特別障害者）の人数 " +
               std::to_string(r.typedDisabled) + " が、" + persons + "を超えています。" + byName;
    case Exceeded::Spouse:
        return std::string(r.spouseByNameAlone ? "配偶者の氏名" : "配偶者の条件") +
               "がありますが、扶養家族の人数合計が 0 です。" + byName;
    case Exceeded::None:
        break;
    }
    return {};
}

const std::string kOverflow = "オーバーフローしました。人数が扱える範囲を超えています。";

} // namespace

std::optional<platform::Holding> Form5::keysInBoxes() const
{
    return keysIn(box(kCompanyBox).text(), box(kEmployeeBox).text(), yearCode);
}

std::optional<std::pair<DependantsInput, std::int64_t>> Form5::readInput(std::string* refusal) const
{
    // Every typed count and the spouse's income must convert before anything changes.
    DependantsInput in;
    auto typed = [this, refusal](int n, const char* name) -> std::optional<std::int64_t> {
        auto v = records::tryParseWhole(textOf(n));
        if (!v && refusal)
            *refusal = std::string(name) + "が数字ではありません。\n登録していません。";
        return v;
    };
    static const char* kCountNames[kConditionRows] = {
        "扶養家族の障害者/勤労学生の人数", "扶養家族の特別障害者の人数",
        "扶養家族の同居特別障害者の人数",  "扶養家族の老人扶養の人数",
        "扶養家族の特定扶養家族の人数",    "扶養家族の同居老親等の人数"};
    for (int row = 1; row <= kConditionRows; ++row) {
        auto v = typed(form5::kConditionTable[row - 1].count, kCountNames[row - 1]);
        if (!v)
            return std::nullopt;
        in.dependantCounts[row] = *v;
    }
    auto head = typed(kHeadCountBox, "扶養家族の人数合計");
    if (!head)
        return std::nullopt;
    in.headCount = *head;
    auto income = typed(kSpouseIncomeBox, "配偶者の年間所得");
    if (!income)
        return std::nullopt;

    in.employeeMarks[kRowDisabled] = stateNumber(textOf(kOwnDisabledFlag));
    in.employeeMarks[kRowSpecialDisabled] = stateNumber(textOf(kOwnSpecialFlag));
    for (int row = 1; row <= 4; ++row) {
        in.spouseMarks[row] = stateNumber(textOf(toggleFlagOf(kSpouseConditions[row - 1].toggle)));
        in.restoredSpouseMarks[row] = stateNumber(textOf(kRestoredSpouseMarks[row - 1]));
    }
    in.selectorAmounts = amounts;
    in.employeeAmountKind = employeeAmountKind(own_);
    in.registeredDisabilityRow = registeredSelection(own_).disabilityRow;
    in.spouseWorkingStudent = spouseWorkingStudent_;
    in.spouseNamed = !textOf(gridBox(gridCell(1, 1))).empty();
    return std::pair{in, *income};
}

std::string Form5::holdWords(const std::optional<DependantsResult>& r) const
{
    const std::int32_t storedTotal = storedRecord_->amounts[kTotalAmount];
    std::string instead;
    if (!r)
        instead = "「計算実行」では登録できません。数字でない人数があります。";
    else if (r->status == DependantsResult::Status::Overflow)
        instead = "「計算実行」では登録できません。\n" + kOverflow;
    else if (r->status == DependantsResult::Status::TooManyConditions)
        instead = "「計算実行」では登録できません。\n" + refusalText(*r);
    else
        instead = "「計算実行」を押すと " + records::yenWords(r->amounts[kTotalAmount]) +
                  " で登録します。";
    // Why, and where to correct it.
    const std::string causes = openingHoldCauses(*storedRecord_, own_, r ? &*r : nullptr);
    return "記録されている扶養控除額合計 " + records::yenWords(storedTotal) +
           " のままにしています。\n" + instead + (causes.empty() ? "" : "\n") + causes;
}

void Form5::holdIfTheTotalWouldChange(const std::string& title)
{
    if (!storedRecord_ || !declaration_.keys())
        return;
    const std::int32_t storedTotal = storedRecord_->amounts[kTotalAmount];
    const auto input = readInput();
    std::optional<DependantsResult> r;
    if (input)
        r = computeDependants(input->first);
    if (!heldByOpening_ && !setAside_ && r && r->status == DependantsResult::Status::Ok &&
        r->amounts[kTotalAmount] == storedTotal) {
        if (!notCountedTold_)
            tellNotCounted(title);
        return;
    }
    heldByOpening_ = true;
    notCountedTold_ = true;
    box(kTotalBox).setRightAligned(true);
    box(kTotalBox).setText(QString::fromStdString(records::yenWords(storedTotal)));
    // Said once per file and content in a run, whichever window set off the
    // opening; said again where the opener's "表示" changed what "計算実行"
    // would store, for the total named first would be wrong. What the print
    // window said of the file does not stand for it: only these words give
    // the cause and what "計算実行" stores.
    records::warnWhatItIsUnlessSaid(declaration_.path(), holdWords(r), title);
}

Form5::Shown Form5::shownNow()
{
    Shown shown{amounts, storedRecord_, keptSpouseIncome, {}, {}, {}, {}};
    shown.totalAlignment = box(kTotalBox).alignment();
    for (const auto& row : form5::kConditionTable)
        shown.boxes.emplace_back(row.total, box(row.total).text());
    for (int n : {kGrandCountBox, kTotalBox})
        shown.boxes.emplace_back(n, box(n).text());
    for (int n : {kOwnDisabledToggle, kOwnSpecialToggle})
        shown.captions.emplace_back(n, button(n).caption());
    if (auto* label = spouseIncomeLabel())
        shown.spouseIncomeLabel = label->caption();
    return shown;
}

void Form5::showAgain(const Shown& shown)
{
    amounts = shown.amounts;
    storedRecord_ = shown.storedRecord;
    keptSpouseIncome = shown.keptSpouseIncome;
    for (const auto& [n, text] : shown.boxes)
        box(n).setText(text);
    box(kTotalBox).setAlignment(shown.totalAlignment);
    for (const auto& [n, caption] : shown.captions)
        button(n).setCaption(caption);
    if (auto* label = spouseIncomeLabel(); label && shown.spouseIncomeLabel)
        label->setCaption(*shown.spouseIncomeLabel);
}

platform::Label* Form5::spouseIncomeLabel()
{
    platform::Form* print = platform::existingForm("Form7");
    return print ? dynamic_cast<platform::Label*>(print->control("Label25")) : nullptr;
}

void Form5::compute()
{
    // Only the declaration this window loaded is stored, under its own keys,
    // and over a file that did not read only as the operator decides.
    const bool automatic = platform::pressedByAnotherHandler();
    beforePress_.reset();
    if (!declaration_.holdsKeyBoxes(!automatic) || !declaration_.mayReplace(!automatic))
        return;
    // An opening that would have changed the stored total holds it against
    // every press but the operator's own, and has said so already.
    if (automatic && heldByOpening_)
        return;

    // A refusal is told to the operator's own press every time; met by
    // another window's press (every save of the ledger), once per file and
    // content.
    std::string refusal;
    const auto input = readInput(&refusal);
    if (!input) {
        declaration_.tell(!automatic, refusal);
        return;
    }
    const DependantsInput& in = input->first;
    const std::int64_t income = input->second;
    if (!records::fitsAmount(income)) {
        declaration_.tell(!automatic, "配偶者の年間所得が大きすぎます。\n登録していません。");
        return;
    }

    const DependantsResult r = computeDependants(in);
    if (r.status == DependantsResult::Status::Overflow) {
        declaration_.tell(!automatic, kOverflow + "\n登録していません。");
        return;
    }
    if (r.status == DependantsResult::Status::TooManyConditions) {
        declaration_.tell(!automatic, refusalText(r) + "\n登録していません。");
        return;
    }
    // A held total is replaced only once the clerk has been shown why it
    // was held and what replaces it: asked here where the words for what
    // this press stores were not told.
    if (heldByOpening_ && storedRecord_ &&
        r.amounts[kTotalAmount] != storedRecord_->amounts[kTotalAmount]) {
        const std::string words = holdWords(r);
        if (!records::toldAlready(declaration_.path(), words) &&
            !platform::askOkCancel(words + "\n" + records::yenWords(r.amounts[kTotalAmount]) +
                                       " で登録しますか。",
                                   kTitle))
            return;
    }

    DependantsRecord record;
    record.amounts = r.amounts;
    for (int i = 1; i <= 7; ++i)
        record.categoryCounts[i] = r.categoryCounts[i];
    for (int cell = 1; cell <= kGridCells; ++cell)
        if (cell != kSpouseIncomeCell)
            record.grid[cell] = box(gridBox(cell)).text().toStdString();
    record.spouseIncome = static_cast<std::int32_t>(income);
    for (int row = 1; row <= kConditionRows; ++row)
        record.dependantCounts[row] = r.dependantCounts[row];
    const auto writer = dependantsRecord(record);
    if (!records::checkRecordTexts(writer, kTitle))
        return;

    // Another window's press may be taken back when the save its store
    // joined does not go through: the window shows again what it showed,
    // and keeps the stored total it knew.
    if (automatic)
        beforePress_ = shownNow();
    amounts = r.amounts;
    // The register's 障害者 stays selected behind his special 〇: it counts
    // again if he takes the 〇 back.
    if (r.disabledRaisedBySpecialMark)
        amounts[kEmployeeDisabled] = in.selectorAmounts[kEmployeeDisabled];
    showOwnMarks();
    for (int row = 1; row <= kConditionRows; ++row)
        box(form5::kConditionTable[row - 1].total).setText(platform::amountText(r.rowTotals[row]));
    box(kGrandCountBox).setText(r.grandCount ? QString::number(r.grandCount) : QString());
    box(kTotalBox).setRightAligned(true);
    box(kTotalBox).setText(platform::amountText(r.amounts[kTotalAmount]) + QStringLiteral("円"));

    const auto path = declaration_.path();
    // Set off by another window's work (a load, the ledger's save, the
    // main window), the store mostly writes back the bytes the file holds:
    // only a change is written then. The operator's own press always writes.
    const bool saved = automatic ? records::saveRecordIfChanged(path, writer, kTitle)
                                 : records::saveRecord(path, writer, kTitle);
    if (!saved)
        return;
    declaration_.replaced();
    storedRecord_ = record;
    // The window's own store of what it showed: what it said of the
    // register stands for the bytes it wrote.
    if (automatic && notCountedTold_)
        if (std::string words = notCountedWords(registeredSelection(own_)); !words.empty()) {
            words.pop_back();
            records::noteToldAgain(path, words);
        }
    if (!automatic) {
        heldByOpening_ = false;
        setAside_ = false;
    }
    // Stored as his 特別障害者, while the register still says 障害者: the
    // clerk is to correct the register.
    if (r.employeeDisabilityRow == kRowSpecialDisabled && own_.has(kOwnDisabled) &&
        !own_.has(kOwnSpecialDisabled) && !automatic)
        records::warnOnce(path,
                          "本人を特別障害者として登録しました。社員登録では障害者です。\n"
                          "社員登録の本人の条件を特別障害者に直してください。",
                          kTitle);
    if (!automatic)
        tellNotCounted(kTitle);
    keptSpouseIncome = record.spouseIncome;
    platform::Form& print = platform::form("Form7");
    if (auto* label = dynamic_cast<platform::Label*>(print.control("Label25")))
        label->setCaption(platform::amountText(record.spouseIncome));
}

} // namespace yearend
