#include "printing/statement.h"

#include "records/amounts.h"

#include <array>
#include <vector>

namespace printing
{

namespace
{

struct Origin {
    int x, y;
};
// Upper left and right the municipal copies, lower left the tax office's,
// lower right the recipient's.
constexpr std::array<Origin, 4> kCopyOrigins = {{{0, 0}, {145, 0}, {0, 103}, {145, 103}}};
constexpr int kTaxOfficeCopy = 2;
bool isMunicipal(int copy)
{
    return copy < kTaxOfficeCopy;
}

// ---- data

std::int64_t checked32(std::int64_t v)
{
    if (!records::fitsAmount(v))
        throw platform::PrintError("金額の合計が大きすぎます。");
    return v;
}

std::int64_t checked16(std::int64_t v)
{
    if (v < INT16_MIN || v > INT16_MAX)
        throw platform::PrintError("人数の合計が大きすぎます。");
    return v;
}

// ---- the boxes of a copy, taken from its ruled lines (kCopyRules and the
// frame below): each item's left and right bound, copy-relative. Items
// that share a box end where the next one begins.

// The rules' widths in printer dots: the frames heavy, the rest thin.
constexpr int kHeavy = 6, kThin = 3;
// A box closed by the heavy frame ends short of the frame's line by the
// difference of their half widths: a text fitted inside it keeps from the
// frame's wider ink the white it keeps from a thin rule.
constexpr double kFrameRight = 141 - (kHeavy - kThin) * platform::kMillimetresPerDot / 2;

// 支払を受ける者
const Cell kAddressLine1{23, 83, "住所(1行目)"};
const Cell kAddressLine2{23, 83, "住所(2行目)"};
constexpr int kNameX = 108;
const Cell kTitle{87, kNameX, "役職名"};
const Cell kName{87, kFrameRight, "氏名"};
const Cell kReading{100, kFrameRight, "フリガナ"};
// The amount row: 種別, 支払金額, 給与所得控除後の金額, 所得控除の額の合計額,
// 源泉徴収税額.
const Cell kPayKind{8, 32, "種別"};
const Cell kTotalPaid{32, 60, "支払金額"};
const Cell kIncomeAfterDeduction{60, 87, "給与所得控除後の金額"};
const Cell kDeductionsTotal{87, 114, "所得控除の額の合計額"};
const Cell kTaxWithheld{114, kFrameRight, "源泉徴収税額"};
// The deductions row; the mutual aid part stands after its mark "内".
const Cell kSpouseSpecial{25, 37, "配偶者特別控除の額"};
const std::array<Cell, 5> kCounts{{{37, 47, "扶養親族の数(特定)"},
                                   {47, 61, "扶養親族の数(老人)"},
                                   {61, 70, "扶養親族の数(その他)"},
                                   {70, 80, "障害者の数(特別)"},
                                   {80, 84, "障害者の数(他)"}}};
constexpr int kMutualAidMarkX = 85;
constexpr float kMutualAidMarkPoints = 6;
const Cell kSocialInsurance{84, 103, "社会保険料等の金額"};
const Cell kMutualAid{kMutualAidMarkX + kMutualAidMarkPoints * 25.4 / 72, 103,
                      "社会保険料等の金額(内)"};
const Cell kLifeInsurance{103, 115, "生命保険料の控除額"};
const Cell kNonLifeInsurance{115, 128, "損害保険料の控除額"};
const Cell kHousingCredit{128, kFrameRight, "住宅借入金等特別控除の額"};
// 摘要 (x 8 to 82) and the three amounts on its right.
constexpr int kRemarksRight = 82;
constexpr std::array<Origin, 6> kDependantNamePlaces{
    {{20, 52}, {35, 52}, {50, 52}, {65, 52}, {20, 55}, {35, 55}}};
const Cell kSpouseIncome{114, kFrameRight, "配偶者の合計所得"};
const Cell kPensionPremiums{114, kFrameRight, "個人年金保険料の金額"};
const Cell kLongTermPremiums{114, kFrameRight, "長期損害保険料の金額"};
// 中途就・退職 and 受給者生年月日.
const Cell kChangeMonth{100, 105, "中途就・退職の月"};
const Cell kChangeDay{105, 110, "中途就・退職の日"};
const Cell kBirthYear{126, 131, "生年月日の年"};
const Cell kBirthMonth{131, 136, "生年月日の月"};
const Cell kBirthDay{136, kFrameRight, "生年月日の日"};
// 支払者: the telephone closes the name's line.
const Cell kPayerAddress{32, kFrameRight, "支払者の住所(居所)又は所在地"};
Cell payerName(int phoneX)
{
    return {32, double(phoneX), "支払者の氏名又は名称"};
}
Cell phone(int phoneX)
{
    return {double(phoneX), kFrameRight, "支払者の電話番号"};
}

// The dependants' names share the 摘要 line: each ends a full-width blank
// at 9 pt before the next on its line begins, so that two names never read
// as one; the last ends at the box's right rule.
constexpr double kNameGap = 3.2;
Cell dependantName(std::size_t i)
{
    const Origin p = kDependantNamePlaces[i];
    double right = kRemarksRight;
    for (const Origin& q : kDependantNamePlaces)
        if (q.y == p.y && q.x > p.x && q.x - kNameGap < right)
            right = q.x - kNameGap;
    return {
        double(p.x), right,
        (i == 0 ? std::string("控除対象配偶者の氏名") : "扶養親族" + std::to_string(i) + "の氏名")};
}

// A place given on the whole sheet (the notes, the remark lines): 摘要 of
// the copy it stands in.
Cell remarksOfCopyAt(int x, const char* item)
{
    const int copyX = x >= kCopyOrigins[1].x ? kCopyOrigins[1].x : 0;
    return {double(copyX + 8), double(copyX + kRemarksRight), item};
}

// The two notes stand in the same place of every copy and never take a shift.
void drawNotes(SheetWriter& w, const EmployeePrint& d, StatementNote form)
{
    w.setCopyOrigin(0, 0);
    w.setOffsets(0, 0);
    w.setFontSize(7);
    const std::string note = statementNote(d, form);
    const bool full = form == StatementNote::WithPension;
    const std::array<Origin, 4> places =
        full ? std::array<Origin, 4>{{{17, 49}, {162, 49}, {17, 152}, {162, 152}}}
             : std::array<Origin, 4>{{{23, 49}, {170, 49}, {23, 152}, {170, 152}}};
    for (const Origin& p : places)
        w.text(p.x, p.y, note, remarksOfCopyAt(p.x, "摘要の注記"));
}

void takeShift(SheetWriter& w, const std::optional<StatementShift>& shift)
{
    if (shift)
        w.setOffsets(shift->right, shift->down);
}

struct Mark {
    int slot;
    int x;
};
// The status row: a "〇" under each column whose status slot holds its word,
// clear of the column's rules and below its caption.
constexpr std::array<Mark, 13> kStatusMarks = {{{8, 9},
                                                {9, 15},
                                                {17, 21},
                                                {1, 27},
                                                {2, 31},
                                                {3, 38},
                                                {4, 44},
                                                {5, 50},
                                                {6, 56},
                                                {7, 62},
                                                {10, 68},
                                                {18, 74},
                                                {11, 80}}};
constexpr int kStatusMarkY = 74;

void drawCopyData(SheetWriter& w, const EmployeePrint& d, int copy, bool dataOnly)
{
    const auto& e = d.employee;
    const auto& c = d.company;
    const auto& y = d.yearEnd.y;
    const bool spouse = d.spouseFlag == 1;
    const yearend::StatementCounts counts = yearend::statementCounts(d.dependants.reading, spouse);
    const Origin o = kCopyOrigins[copy];
    w.setCopyOrigin(o.x, o.y);

    w.setFontSize(11);
    w.text(25, 10, e.address1, kAddressLine1);
    w.text(25, 15, e.address2, kAddressLine2);
    w.text(kNameX, 15, e.name, kName);
    w.text(36, 80, c.taxPlace, kPayerAddress);
    const int phoneX = isMunicipal(copy) ? 98 : 108;
    w.text(36, 88, c.companyName, payerName(phoneX));
    if (e.payKind[1] == "役員報酬")
        w.text(11, 27, "役員報酬", kPayKind);
    if (e.payKind[2] == "給与賞与")
        w.text(11, 27, "給与賞与", kPayKind);
    if (e.payKind[3] == "給与")
        w.text(11, 27, "給    与", kPayKind);
    if (e.payKind[4] == "専従者給与")
        w.text(11, 27, "専従者給与", kPayKind);
    w.amountRight(54, 27, y[3], kTotalPaid);
    w.amountRight(81, 27, y[7], kIncomeAfterDeduction);
    w.amountRight(108, 27, y[16], kDeductionsTotal);
    w.amountRight(136, 27, y[30], kTaxWithheld);

    w.setFontSize(9);
    for (int row = 1; row <= 6; ++row)
        w.text(kDependantNamePlaces[std::size_t(row - 1)].x,
               kDependantNamePlaces[std::size_t(row - 1)].y,
               d.dependants.grid[DependantsPrintValues::cell(row, DependantsPrintValues::Name)],
               dependantName(std::size_t(row - 1)));
    for (const char* title : {"代表取締役", "取締役", "監査役"})
        if (e.position == title)
            w.text(88, 16, title, kTitle);
    // The reading's row is 4 mm high: 8 pt is what it holds.
    w.setFontSize(8);
    w.text(102, 10, e.furigana, kReading);
    w.setFontSize(9);
    w.text(phoneX, 88, "(Tel) " + c.phone, phone(phoneX));
    w.amountRight(99, 43, checked32(std::int64_t{y[8]} + y[9] + y[10]), kSocialInsurance);
    w.amountRight(99, 40, y[10], kMutualAid);
    w.setFontSize(kMutualAidMarkPoints);
    w.mark(kMutualAidMarkX, 41, "内");
    w.setFontSize(9);
    w.amount(104, 43, y[11], kLifeInsurance);
    w.amount(118, 43, y[12], kNonLifeInsurance);
    w.amount(129, 43, y[22], kHousingCredit);
    // The spouse's total income as the dependants window stores it.
    w.amountRight(135, 50, d.dependants.spouseIncome, kSpouseIncome);
    w.amountRight(135, 56, d.insurance.pensionPremiumTotal(), kPensionPremiums);
    w.amountRight(135, 62, d.insurance.longTermNonLifePremium(), kLongTermPremiums);
    if (d.spouseFlag == 1)
        w.mark(9, 44, "〇");
    if (d.spouseFlag == 0)
        w.mark(dataOnly && isMunicipal(copy) ? 10 : 11, 44, "〇");
    if (yearend::spouseElderlyMark(d.dependants.reading, spouse))
        w.mark(21, 44, "〇");
    for (const Mark& m : kStatusMarks)
        if (statusMarked(d, m.slot))
            w.mark(m.x, kStatusMarkY, "〇");

    w.setFontSize(8);
    w.amount(26, 43, y[13], kSpouseSpecial);
    w.amount(42, 43, counts.specific, kCounts[0]);
    w.amount(55, 43, checked16(counts.elderly), kCounts[1]);
    w.amount(63, 43, counts.other, kCounts[2]);
    w.amount(71, 43, checked16(counts.specialDisabled), kCounts[3]);
    w.amount(81, 43, counts.otherDisabled, kCounts[4]);
    if (e.status[registry::kJoinedSlot] == "就　職")
        w.mark(86, 75, "〇");
    if (e.status[registry::kLeftSlot] == "退　職")
        w.mark(91, 75, "〇");
    w.text(101, 75, e.status[registry::kChangeMonthSlot], kChangeMonth);
    w.text(106, 75, e.status[registry::kChangeDaySlot], kChangeDay);
    // Each in its column: 明 110–114, 大 114–118, 昭 118–122, 平 122–126.
    constexpr std::array<Mark, 4> eraMarks = {{{0, 111}, {1, 115}, {2, 119}, {3, 123}}};
    for (const Mark& m : eraMarks)
        if (e.birthEra == registry::kBirthEras[m.slot])
            w.mark(m.x, 75, "〇");
    const int birthX = dataOnly ? 125 : 126;
    w.number(birthX, 75, e.birthYear, kBirthYear);
    w.number(birthX + 6, 75, e.birthMonth, kBirthMonth);
    // The day at its cell's left edge on either sheet: a millimetre further
    // right, a "2" at its end would come within two printer dots of the
    // frame.
    w.number(kBirthDay.left, 75, e.birthDay, kBirthDay);
}

// Between the upper and the lower copies, at sheet places moved by the shift.
void drawRemarks(SheetWriter& w, const EmployeePrint& d)
{
    w.setFontSize(9);
    w.setCopyOrigin(0, 0);
    constexpr std::array<Origin, 4> places = {{{10, 162}, {10, 58}, {157, 59}, {157, 162}}};
    for (const Origin& p : places) {
        w.text(p.x, p.y, d.remarks.line1, remarksOfCopyAt(p.x, "摘要(1行目)"));
        w.text(p.x, p.y + 3, d.remarks.line2, remarksOfCopyAt(p.x, "摘要(2行目)"));
    }
}

// ---- form texts

// A form text at its place (a tenth of a millimetre where whole ones would
// put it on a rule), in its size, narrowed where its cell is narrower than
// the text: its start stays, its end comes inside the cell.
struct FormText {
    std::string text;
    double x, y;
    float pt;
    int stretch = 100;
};

// Texts of one row or column: several texts paired with their x and y
// values, a single x or y standing for all.
void add(std::vector<FormText>& out, std::initializer_list<const char*> texts,
         std::initializer_list<double> xs, std::initializer_list<double> ys, float pt,
         int stretch = 100)
{
    auto at = [](std::initializer_list<double> v, std::size_t i) {
        return v.size() == 1 ? *v.begin() : *(v.begin() + i);
    };
    std::size_t i = 0;
    for (const char* t : texts) {
        out.push_back({t, at(xs, i), at(ys, i), pt, stretch});
        ++i;
    }
}

// Placed on the sheet, once; the first ten before the y offset of −2.
const std::vector<FormText>& sheetTexts()
{
    static const std::vector<FormText> texts = [] {
        std::vector<FormText> t;
        add(t, {"平成 18 年分"}, {38}, {103}, 11);
        add(t, {"給与所得の源泉徴収票"}, {65}, {102}, 14);
        add(t, {"平成 18 年分"}, {185}, {103}, 11);
        add(t, {"給与所得の源泉徴収票"}, {212}, {102}, 14);
        // Below the heavy top of their boxes.
        add(t, {"※種別", "※指定番号", "※個人番号"}, {30, 66, 97}, {1}, 6);
        add(t, {"※種別", "※指定番号", "※個人番号"}, {175, 211, 242}, {1}, 6);
        add(t, {"※", "Ａ", "Ｂ", "Ｃ", "Ｄ"}, {21, 38, 64, 90, 117}, {97}, 8);
        add(t, {"※", "Ａ", "Ｂ", "Ｃ", "Ｄ"}, {166, 183, 209, 235, 262}, {97}, 8);
        // The 整理欄 row is 3 mm between two heavy rules: 6 pt is what it holds.
        add(t, {"整　理　欄", "①", "②"}, {13, 32, 68}, {199.4}, 6);
        add(t, {"整　理　欄", "①", "②"}, {158, 177, 213}, {199.4}, 6);
        for (double x : {0, 145}) {
            add(t, {"⑲"}, {2 + x}, {7}, 14);
            add(t, {"給", "与", "支", "払", "報", "告", "書"}, {2 + x},
                {25, 30, 35, 40, 45, 50, 55}, 14);
            add(t, {"個", "人", "別", "明", "細", "書"}, {3 + x}, {61, 64, 67, 70, 73, 76}, 7);
            add(t, {"市", "区", "町", "村", "用"}, {5 + x}, {85, 88, 91, 94, 97}, 7);
        }
        add(t, {"税", "務", "署", "提", "出", "用"}, {5}, {181, 184, 187, 190, 193, 196}, 7);
        add(t, {"本", "人", "交", "付", "用"}, {150}, {184, 187, 190, 193, 196}, 7);
        add(t, {"※ 区", "分", "住", "所"}, {19, 35, 19, 19}, {8, 8, 12, 18}, 8);
        add(t, {"※ 区", "分", "住", "所"}, {164, 180, 164, 164}, {8, 8, 12, 18}, 8);
        add(t, {"住", "所", "又", "は", "居", "所"}, {19}, {111, 113, 115, 117, 119, 121}, 6);
        add(t, {"住", "所", "又", "は", "居", "所"}, {164}, {111, 113, 115, 117, 119, 121}, 6);
        return t;
    }();
    return texts;
}
constexpr std::size_t kTextsBeforeRaise = 10;

// The captions of every copy's boxes, copy-relative; the year digits go in
// after the caption of the joining or leaving date.
const std::vector<FormText>& copyLabels()
{
    static const std::vector<FormText> texts = [] {
        std::vector<FormText> t;
        add(t, {"支 　払"}, {10}, {9}, 7, 90);
        add(t, {"を受け"}, {10}, {13}, 7);
        add(t, {"る 　者"}, {10}, {17}, 7, 90);
        add(t, {"氏", "名"}, {84}, {10, 16}, 7);
        add(t, {"受給者番号"}, {87.3}, {8}, 7);
        add(t, {"フリガナ", "(役職名)"}, {88}, {12, 15.3}, 7);
        add(t,
            {"種　  　　別", "支   払   金   額", "給与所得控除後の金額", "所得控除の額の合計額",
             "源 泉 徴 収 税 額"},
            {14, 37, 61, 88, 118}, {23}, 7);
        add(t, {"控除対象", "配偶者の", "有  無  等"}, {10}, {35, 37, 39}, 6);
        add(t, {"老", "人"}, {22}, {37.25, 39.5}, 6);
        add(t, {"配偶者特別", "控除 の 額"}, {26}, {35, 38}, 6);
        // Two lines between the rules at y 32 and 37.
        add(t, {"扶   養   親   族   の   数"}, {42}, {34.2}, 6, 97);
        add(t, {" (配  偶  者  を  除  く)"}, {43}, {36.45}, 6);
        add(t, {"障害者の数", "(本人を除く)"}, {71}, {34.2, 36.45}, 6);
        add(t, {"社 会 保 険 料"}, {87}, {35}, 6);
        add(t, {"等 の 金 額"}, {89}, {38}, 6);
        add(t, {"生命保険料", "  の控除額"}, {104}, {35, 38}, 6);
        add(t, {"損害保険料", "  の控除額"}, {116}, {35, 38}, 6);
        add(t, {"住宅借入金等", "特別控除の額"}, {128.25}, {35, 38}, 6, 97);
        add(t, {"特  定", "老　　人", "その他", "特  別", "他"}, {39, 50, 62, 72, 81}, {39.5}, 6);
        add(t, {"配  偶  者 の 合計所得"}, {84}, {52}, 8, 95);
        add(t, {"個人年金保険料の金額", "長期損害保険料の金額"}, {84}, {58, 64}, 8);
        // The status columns: each caption above the row of its 〇 (y 74
        // to 77), the longer ones smaller.
        add(t, {"夫", "あ", "り"}, {10}, {68.2, 70.85, 73.5}, 8);
        add(t, {"未", "成", "年", "者"}, {16}, {68.25, 70.25, 72.25, 74.25}, 6);
        add(t, {"乙", "欄"}, {22}, {69, 73.5}, 8);
        add(t, {"本人障害者"}, {26.25}, {69}, 6, 99);
        add(t, {"特", "別"}, {27}, {72.2, 74.2}, 6);
        // Beside its 〇, which takes the left of the column.
        add(t, {"そ", "の", "他"}, {34.5}, {73, 75, 77}, 6);
        add(t, {"老", "年", "者"}, {39}, {68.2, 70.85, 73.5}, 8);
        add(t, {"寡 婦"}, {45}, {69}, 8);
        add(t, {"一", "般"}, {44}, {72.2, 74.2}, 6);
        add(t, {"特", "別"}, {50}, {72.2, 74.2}, 6);
        add(t, {"寡 ", "夫"}, {57}, {69, 73.5}, 8);
        add(t, {"勤", "労", "学", "生"}, {62}, {68.25, 70.25, 72.25, 74.25}, 6);
        add(t, {"死", "亡", "退", "職"}, {68}, {68.25, 70.25, 72.25, 74.25}, 6);
        add(t, {"災", "害", "者"}, {74}, {68.2, 70.85, 73.5}, 8);
        add(t, {"外", "国", "人"}, {80}, {68.2, 70.85, 73.5}, 8);
        add(t, {"中 途 就・退 職"}, {90}, {69}, 6);
        add(t, {"就職", "退職"}, {85.3, 90.3}, {73}, 6);
        // Each word in its own column, as the date goes under it: 95–100,
        // 100–105, 105–110.
        add(t, {"年", "月", "日"}, {96, 101, 106}, {73}, 6);
        return t;
    }();
    return texts;
}

const std::vector<FormText>& copyLabelsAfterYear()
{
    static const std::vector<FormText> texts = [] {
        std::vector<FormText> t;
        add(t, {"受 給 者  生 年 月 日"}, {115}, {69}, 6);
        // Each era word stands in its own column, over its 〇: 明 110–114,
        // 大 114–118, 昭 118–122, 平 122–126.
        add(t, {"明", "大", "昭", "平"}, {111, 115, 119, 123}, {73}, 6);
        // And the birth date's words in theirs: 126–131, 131–136, 136–141.
        add(t, {"年", "月", "日"}, {127, 132, 137}, {73}, 6);
        add(t, {"支", "払", "者"}, {10}, {82, 86, 90}, 9);
        add(t, {"住 所(居所)"}, {17}, {81}, 8, 97);
        add(t, {"又は所在地", "氏  名又は"}, {17}, {84, 89}, 8);
        add(t, {"名　  　　称"}, {17}, {92}, 8, 87);
        add(t, {"(摘要)"}, {10}, {51}, 7);
        add(t, {"有無  有無"}, {9}, {47}, 7, 94);
        add(t, {"従"}, {17}, {44}, 7);
        return t;
    }();
    return texts;
}

void print(SheetWriter& w, const FormText& t)
{
    w.setFontSize(t.pt);
    // The origin and the offsets are whole millimetres, checked as for
    // every item; the text's own place adds its fraction.
    const double x = w.placeX(0) + t.x;
    const double y = w.placeY(0) + t.y;
    if (t.text.empty())
        return;
    platform::Printer& printer = w.printer();
    printer.setStretch(t.stretch);
    printer.printText(static_cast<float>(x), static_cast<float>(y), t.text);
    printer.setStretch(100);
}

// ---- rules

struct Rule {
    int x1, y1, x2, y2;
};
constexpr std::array<Rule, 4> kFrame = {
    {{8, 5, 141, 5}, {8, 5, 8, 94}, {141, 5, 141, 94}, {8, 94, 141, 94}}};
constexpr std::array<Rule, 67> kCopyRules = {{
    {18, 5, 18, 20},    {23, 9, 23, 20},    {83, 5, 83, 20},    {87, 5, 87, 20},
    {100, 5, 100, 13},  {32, 20, 32, 32},   {60, 20, 60, 32},   {87, 20, 87, 32},
    {114, 20, 114, 32}, {25, 32, 25, 48},   {37, 32, 37, 48},   {70, 32, 70, 48},
    {84, 32, 84, 48},   {103, 32, 103, 48}, {115, 32, 115, 48}, {128, 32, 128, 48},
    {21, 35, 21, 48},   {47, 37, 47, 48},   {61, 37, 61, 48},   {80, 37, 80, 48},
    {82, 48, 82, 66},   {114, 48, 114, 66}, {14, 66, 14, 78},   {20, 66, 20, 78},
    {26, 66, 26, 78},   {37, 66, 37, 78},   {43, 66, 43, 78},   {55, 66, 55, 78},
    {61, 66, 61, 78},   {67, 66, 67, 78},   {73, 66, 73, 78},   {79, 66, 79, 78},
    {85, 66, 85, 78},   {110, 66, 110, 78}, {31, 70, 31, 78},   {49, 70, 49, 78},
    {90, 70, 90, 78},   {95, 70, 95, 78},   {100, 70, 100, 78}, {105, 70, 105, 78},
    {114, 70, 114, 78}, {118, 70, 118, 78}, {122, 70, 122, 78}, {126, 70, 126, 78},
    {131, 70, 131, 78}, {136, 70, 136, 78}, {16, 78, 16, 94},   {32, 78, 32, 94},
    {8, 20, 141, 20},   {8, 24, 141, 24},   {8, 32, 141, 32},   {8, 40, 141, 40},
    {8, 48, 141, 48},   {8, 66, 141, 66},   {8, 78, 141, 78},   {87, 13, 141, 13},
    {21, 35, 25, 35},   {37, 37, 84, 37},   {82, 54, 141, 54},  {82, 60, 141, 60},
    {26, 70, 37, 70},   {43, 70, 55, 70},   {85, 70, 141, 70},  {85, 74, 141, 74},
    {16, 86, 141, 86},  {87, 9, 141, 9},    {15, 40, 15, 48},
}};
// Header boxes above the frame and the box row below it, then the 区分 sub-row.
constexpr std::array<Rule, 16> kMunicipalHeavy = {{
    {29, 0, 141, 0},
    {29, 0, 29, 5},
    {65, 0, 65, 5},
    {96, 0, 96, 5},
    {141, 0, 141, 5},
    {8, 98, 141, 98},
    {8, 94, 8, 98},
    {37, 94, 37, 98},
    {42, 94, 42, 98},
    {63, 94, 63, 98},
    {68, 94, 68, 98},
    {89, 94, 89, 98},
    {94, 94, 94, 98},
    {116, 94, 116, 98},
    {121, 94, 121, 98},
    {141, 94, 141, 98},
}};
constexpr std::array<Rule, 2> kMunicipalThin = {{{18, 9, 83, 9}, {39, 5, 39, 9}}};
// The 整理欄 row below the frame, and the address caption rule up to the frame.
constexpr std::array<Rule, 2> kLowerThinSides = {{{8, 94, 8, 97}, {103, 94, 103, 97}}};
constexpr Rule kLowerHeavyBottom = {8, 97, 103, 97};
constexpr std::array<Rule, 3> kLowerThin = {{{31, 94, 31, 97}, {67, 94, 67, 97}, {23, 5, 23, 14}}};

template <std::size_t N> void draw(SheetWriter& w, int width, const std::array<Rule, N>& rules)
{
    w.setLineWidth(width);
    for (const Rule& r : rules)
        w.rule(r.x1, r.y1, r.x2, r.y2);
}

void setCopy(SheetWriter& w, int copy)
{
    w.setCopyOrigin(kCopyOrigins[copy].x, kCopyOrigins[copy].y);
}

} // namespace

std::string statementNote(const EmployeePrint& d, StatementNote form)
{
    const std::string fixedRate = records::formatAmount(d.yearEnd.fixedRateReduction());
    if (form == StatementNote::FixedRateOnly)
        return "年調定率控除額  " + fixedRate + "  円";
    return "年調定率控除額  " + fixedRate + "円   国民年金等の額  " +
           records::formatAmount(d.insurance.nationalPensionPremium) + "円";
}

void drawStatementFormTexts(SheetWriter& w, const std::string& yearDigits)
{
    w.setCopyOrigin(0, 0);
    w.setOffsets(0, 0);
    const auto& sheet = sheetTexts();
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        // The later texts stand 2 mm above their boxes' captions' nominal places.
        if (i == kTextsBeforeRaise)
            w.setOffsetY(-2);
        print(w, sheet[i]);
    }
    for (int copy = 0; copy < 4; ++copy) {
        setCopy(w, copy);
        for (const FormText& t : copyLabels())
            print(w, t);
        print(w, {yearDigits, 96, 77, 6});
        for (const FormText& t : copyLabelsAfterYear())
            print(w, t);
    }
}

void drawStatementRules(SheetWriter& w)
{
    for (int copy = 0; copy < 4; ++copy) {
        setCopy(w, copy);
        draw(w, kHeavy, kFrame);
        draw(w, kThin, kCopyRules);
    }
    for (int copy : {0, 1}) {
        setCopy(w, copy);
        draw(w, kHeavy, kMunicipalHeavy);
        draw(w, kThin, kMunicipalThin);
    }
    for (int copy : {2, 3}) {
        setCopy(w, copy);
        draw(w, kThin, kLowerThinSides);
        draw(w, kHeavy, std::array<Rule, 1>{kLowerHeavyBottom});
        draw(w, kThin, kLowerThin);
    }
}

namespace
{
void drawData(SheetWriter& w, const EmployeePrint& d, StatementNote note,
              const std::optional<StatementShift>& shift, bool dataOnly)
{
    drawNotes(w, d, note);
    takeShift(w, shift);
    drawCopyData(w, d, 0, dataOnly);
    drawCopyData(w, d, 1, dataOnly);
    drawRemarks(w, d);
    drawCopyData(w, d, 2, dataOnly);
    drawCopyData(w, d, 3, dataOnly);
}
} // namespace

void drawStatement(SheetWriter& w, const EmployeePrint& d, const StatementOptions& options)
{
    drawData(w, d, options.note, options.shift, false);
    drawStatementFormTexts(w, options.yearDigits);
    drawStatementRules(w);
}

void drawStatementData(SheetWriter& w, const EmployeePrint& d, const StatementShift& shift)
{
    drawData(w, d, StatementNote::FixedRateOnly, shift, true);
    w.setCopyOrigin(0, 0);
    w.setOffsets(0, 0);
}

void drawBlankStatement(SheetWriter& w, const std::string& yearDigits)
{
    drawStatementFormTexts(w, yearDigits);
    drawStatementRules(w);
}

} // namespace printing
