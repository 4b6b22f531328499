#include "yearend/rules/openingwords.h"

#include "records/amounts.h"
#include "yearend/rules/dependantsreading.h"

namespace yearend
{

namespace
{

std::string lineName(int index)
{
    static const char* const kNames[kBasicAmount + 1] = {
        "",
        "本人の控除額",
        "本人の控除額",
        "本人の控除額",
        "",
        "本人の控除額",
        "配偶者の障害者・勤労学生の控除額",
        "配偶者の特別障害者の控除額",
        "配偶者の同居特別障害者の控除額",
        "配偶者の老人の控除額",
        "障害者/勤労学生の行の控除額",
        "特別障害者の行の控除額",
        "同居特別障害者の行の控除額",
        "特定扶養家族の行の控除額",
        "老人扶養の行の控除額",
        "同居老親等の行の控除額",
        "基礎・人数分の控除額",
    };
    return std::string(kNames[index]) + "（" + std::to_string(index) + "行目）";
}

// The rate of the 合計 row stored on line `index` (10–15).
std::int32_t rateOfLine(int index)
{
    for (int row = 1; row <= kConditionRows; ++row)
        if (kRowAmountFirst + categoryOfRow(row) - 1 == index)
            return rowRate(row);
    return 0;
}

bool employeeLine(int index)
{
    return index < kSpouseDisabled;
}

// The register's conditions, joined by "・"; "なし" for none.
std::string registerWords(const OwnConditions& own)
{
    std::string words;
    for (int s = 1; s <= kOwnConditionCount; ++s)
        if (own.has(s))
            words += (words.empty() ? "" : "・") + std::string(kOwnConditionWords[std::size_t(s)]);
    return words.empty() ? "なし" : words;
}

} // namespace

std::string openingHoldCauses(const DependantsRecord& stored, const OwnConditions& own,
                              const DependantsResult* wouldStore)
{
    using Why = DependantsReading::SetAside::Why;
    const DependantsReading reading = interpretDeclaration(stored, own);
    const std::string registered = "いまの社員登録の本人の条件（" + registerWords(own) + "）";
    std::string words;
    // Where to correct: the register, this window, or either.
    bool byRegister = false, byWindow = false;

    for (const auto& a : reading.unexplained) {
        switch (a.why) {
        case Why::NoCondition:
            words += lineName(a.index) + records::yenWords(a.amount) +
                     "は、どの条件の金額でもなく、画面に表せません。\n";
            byWindow = true;
            break;
        case Why::Register:
            words += lineName(a.index) + records::yenWords(a.amount) + "は、" + registered +
                     "では何の控除か分かりません。社員登録の条件が、この申告を登録したときと違い"
                     "ます。\n";
            byRegister = true;
            break;
        case Why::ExcludedByRegister:
            words += lineName(a.index) + "のうち本人の〇の " + records::yenWords(a.amount) +
                     "は障害者の控除で、" + registered +
                     "と重ねて数えられないため、だれの控除にも数えていません。\n";
            byRegister = true;
            break;
        case Why::Unplaceable: {
            // Amount 2 read as his 障害者 leaves the share to her, or to a
            // 〇 of his counted twice; read as nothing, to either of them.
            const bool disabled =
                own.has(kOwnDisabled) && employeeAmountKind(own) == EmployeeAmountKind::Disability;
            words += lineName(a.index) + "のうち " + records::yenWords(a.amount) +
                     (disabled ? "は、本人の障害者（2行目）と重ねて数えた本人の〇か配偶者の障害者の"
                                 "〇か、申告から分からないため"
                               : "は、本人の控除額（2行目）が寡婦・寡夫・勤労学生のものなら本人の"
                                 "障害者の〇、障害者のものなら配偶者の障害者の〇ですが、" +
                                     registered + "ではどちらか分からないため") +
                     "、だれの控除にも数えていません。配偶者が障害者なら、この画面で配偶者の障害者"
                     "の〇を付けてから「計算実行」を押してください。\n";
            byRegister = byRegister || !disabled;
            break;
        }
        }
    }

    const RegisteredSelection selection = registeredSelection(own);
    const bool computes = wouldStore && wouldStore->status == DependantsResult::Status::Ok;
    if (computes) {
        // Each line that "計算実行" would store otherwise.
        for (int i = 1; i <= kBasicAmount; ++i) {
            if (i == kUnusedAmount)
                continue;
            const std::int32_t was = reading.amounts[std::size_t(i)];
            const std::int32_t will = wouldStore->amounts[std::size_t(i)];
            if (was == will)
                continue;
            words += lineName(i) + "は、記録では " + records::yenWords(was) + " ですが、";
            // A condition of today's register that the stored amounts do
            // not hold: his amount, or the disability his 〇 holds beside it.
            const bool registersMark =
                selection.disabilityRow &&
                i == kRowAmountFirst + categoryOfRow(selection.disabilityRow) - 1 &&
                reading.employeeMark != selection.disabilityRow;
            if (employeeLine(i) || registersMark) {
                words +=
                    registered +
                    (registersMark
                         ? std::string("の") +
                               (selection.disabilityRow == kRowDisabled ? "障害者" : "特別障害者") +
                               "を本人の〇で数えると "
                         : std::string("では ")) +
                    records::yenWords(will) + " です。\n";
                byRegister = true;
                continue;
            }
            if (i == kBasicAmount)
                words += "扶養家族の人数合計 " + std::to_string(wouldStore->headCount) + "人では " +
                         records::yenWords(will) + " です。\n";
            else
                words += "この画面の〇と人数では " + records::yenWords(will) + " です。\n";
            if (const std::int32_t rate = rateOfLine(i); rate && was % rate != 0)
                words += "（記録の " + records::yenWords(was) + "は、1人 " +
                         records::yenWords(rate) + "の何人分にもなりません。）\n";
            byWindow = true;
        }
    } else {
        byWindow = true;
    }
    // A stored total that the stored lines do not add to.
    const std::int64_t sum = totalOfLines(stored.amounts);
    if (sum != stored.amounts[kTotalAmount]) {
        words += "記録されている合計（17行目）は、記録されている各行の控除額の和 " +
                 records::yenWords(sum) + " と違います。\n";
        byWindow = true;
    }

    if (byRegister)
        words += "社員登録の本人の条件がいまのとおりなら「計算実行」を押し、違っていれば社員登録で"
                 "本人の条件を直してください。\n";
    if (byWindow)
        words += "この画面の〇と人数を確かめてから「計算実行」を押してください。\n";
    words += notCountedWords(selection);
    if (!words.empty())
        words.pop_back();
    return words;
}

} // namespace yearend
