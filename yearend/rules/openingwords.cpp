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

// Who holds a share of the row of line 10 or 11 beyond its typed
// dependants: as the file reads, and as "計算実行" counts it.
enum class Holder { None, Employee, Spouse, NoOne };

Holder readingHolder(int index, const DependantsReading& reading, int row)
{
    for (const auto& m : reading.moved)
        if (m.from == index)
            return m.to >= kSpouseDisabled ? Holder::Spouse : Holder::Employee;
    if (reading.employeeMark == row)
        return Holder::Employee;
    for (const auto& a : reading.unexplained)
        if (a.index == index)
            return Holder::NoOne;
    return Holder::None;
}

Holder computedHolder(const DependantsResult& r, int row)
{
    if (r.employeeDisabilityRow == row)
        return Holder::Employee;
    return r.rowTotals[std::size_t(row)] > r.dependantCounts[std::size_t(row)] ? Holder::Spouse
                                                                               : Holder::None;
}

std::string holderWords(Holder h, int row)
{
    const std::string condition = row == kRowDisabled ? "障害者" : "特別障害者";
    switch (h) {
    case Holder::Employee:
        return "本人の" + condition + "の〇";
    case Holder::Spouse:
        return "配偶者の" + condition + "の〇";
    case Holder::NoOne:
        return "だれの控除でもない分";
    case Holder::None:
        break;
    }
    return {};
}

// A line of the 障害者 or 特別障害者 row that keeps its figure while the
// share in it goes from one person to another: from whom, to whom.
std::string changedHands(int index, const DependantsRecord& stored,
                         const DependantsReading& reading, const DependantsResult& r)
{
    const int row = index == kRowAmountFirst + categoryOfRow(kRowDisabled) - 1 ? kRowDisabled
                    : index == kRowAmountFirst + categoryOfRow(kRowSpecialDisabled) - 1
                        ? kRowSpecialDisabled
                        : 0;
    if (row == 0 || stored.amounts[std::size_t(index)] <= 0)
        return {};
    const Holder was = readingHolder(index, reading, row);
    const Holder will = computedHolder(r, row);
    if (was == Holder::None || will == Holder::None || was == will)
        return {};
    return lineName(index) + "の " + records::yenWords(rowRate(row)) + "は、申告からは" +
           holderWords(was, row) + "と読みますが、「計算実行」では" + holderWords(will, row) +
           "として数えます。\n";
}

// What a share of the 障害者/勤労学生 row may be that the file counts beside
// his amount 2 holding the same row's condition, which "計算実行" (storing
// `will` on line 10) does not count again; and how to mark each.
std::string countedBesideHisAmount(const DependantsRecord& stored, const DependantsReading& reading,
                                   const OwnConditions& own, std::int32_t will)
{
    const int index = kRowAmountFirst + categoryOfRow(kRowDisabled) - 1;
    const std::int64_t beyond =
        reading.amounts[std::size_t(index)] / rowRate(kRowDisabled) - reading.typed[kRowDisabled];
    if (stored.amounts[kEmployeeDisabled] <= 0 || beyond <= 0 ||
        readingHolder(index, reading, kRowDisabled) != Holder::None)
        return {};
    const RegisteredSelection selection = registeredSelection(own);
    const std::string yen =
        "この " + records::yenWords(stored.amounts[std::size_t(index)] - will) + "は、";
    const EmployeeAmountKind kind = employeeAmountKind(own);
    if (kind == EmployeeAmountKind::Disability && selection.counted[kOwnDisabled])
        return yen +
               "本人の障害者（2行目）と重ねて数えた本人の〇と読み、「計算実行」では数えません。\n";
    if (kind != EmployeeAmountKind::WorkingStudent || !selection.counted[kOwnWorkingStudent])
        return {};
    // Her 障害者 〇 is one of them where a spouse is declared who holds no
    // disability of her own.
    bool spouseCanHold = declaresSpouse(reading);
    for (int i = kSpouseDisabled; i <= kSpouseLivingSpecialDisabled; ++i)
        spouseCanHold = spouseCanHold && reading.amounts[std::size_t(i)] <= 0;
    return yen + "本人の勤労学生（2行目）と重ねて数えた本人の〇か、本人の障害者" +
           (spouseCanHold ? "か、配偶者の障害者の〇" : "") +
           "か、申告からは分かりません。重ねて数えたものなら、このまま「計算実行」を押してくださ"
           "い。" +
           (spouseCanHold ? "配偶者が障害者なら、この画面で配偶者の障害者の〇を付けてから「計算"
                            "実行」を押してください。"
                          : "") +
           "本人が障害者でもあるなら、その障害者は、社員登録の本人の条件に障害者と勤労学生の両方"
           "があるときに本人の〇で数えます。\n";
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
        const Amounts& stores = wouldStore->amounts;
        // What the words above and the moves "計算実行" makes as the file
        // reads account for: a share set aside is said already, and one
        // that goes from its row into the amount of the person who holds
        // it changes no money and no person.
        Amounts told = stored.amounts;
        for (const auto& a : reading.unexplained)
            told[std::size_t(a.index)] -= a.amount;
        for (const auto& m : reading.moved)
            if (stores[std::size_t(m.to)] - told[std::size_t(m.to)] >= m.amount &&
                told[std::size_t(m.from)] - stores[std::size_t(m.from)] >= m.amount) {
                told[std::size_t(m.from)] -= m.amount;
                told[std::size_t(m.to)] += m.amount;
            }
        for (int i = 1; i <= kBasicAmount; ++i) {
            if (i == kUnusedAmount)
                continue;
            const std::int32_t was = stored.amounts[std::size_t(i)];
            const std::int32_t will = stores[std::size_t(i)];
            if (was == will) {
                // The line keeps its figure: said only where it changes hands.
                words += changedHands(i, stored, reading, *wouldStore);
                continue;
            }
            if (told[std::size_t(i)] == will)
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
            if (i == kRowAmountFirst)
                words += countedBesideHisAmount(stored, reading, own, will);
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
