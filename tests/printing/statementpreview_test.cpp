/*
 * Checks how statementPreview turns an EmployeePrint into captions keyed by form label name, plus
 * its shortfall and spousePresent flags, and how spouseCounts and birthDateText render their
 * parts. Each test starts from a default EmployeePrint or DependantsRecord, sets only the fields
 * under test, and reads captions back through the local caption helper. Dependant figures reach
 * the preview only through dependantsPrintValues, fed with the stored record and
 * ownConditionsOf(employee), so that call has to come after the employee's status slots are
 * filled. Table-driven loops stream or trace the input so a failure names its row.
 */
#include "printing/statementpreview.h"

#include <gtest/gtest.h>

#include <map>

using namespace printing;

namespace
{
std::string caption(const StatementPreview& p, const std::string& label)
{
    auto it = p.captions.find(label);
    return it == p.captions.end() ? "<none>" : it->second;
}
} // namespace

// Shortfall and refund both print the amount without a sign. Zero takes the refund caption with an
// empty amount. INT32_MIN is expected as 2,147,483,648, a magnitude that int32_t cannot hold, so
// the preview has to use a wider type before it negates.
TEST(StatementPreview, DifferenceShowsShortfallOnRedOrRefund)
{
    struct Case {
        std::int32_t difference;
        const char* caption;
        const char* amount;
        bool red;
    } cases[] = {
        {5000, "不 足 額", "5,000", true},
        {-5000, "還 付 額", "5,000", false},
        {0, "還 付 額", "", false},
        {INT32_MIN, "還 付 額", "2,147,483,648", false},
    };
    for (const auto& c : cases) {
        EmployeePrint e;
        // A fresh EmployeePrint per case keeps this slot the only one that differs from the
        // defaults.
        e.yearEnd.y[24] = c.difference;
        const StatementPreview p = statementPreview(e);
        EXPECT_EQ(caption(p, "Label38"), c.caption) << c.difference;
        EXPECT_EQ(caption(p, "Label32"), c.amount) << c.difference;
        EXPECT_EQ(p.shortfall, c.red) << c.difference;
    }
}

// Without a reduction, all four pension labels stay empty even when a premium is set. With one,
// the premium line appears, and a zero premium keeps the 円 suffix with blank digits.
TEST(StatementPreview, PensionLineShowsOnlyWithAFixedRateReduction)
{
    struct Case {
        std::int32_t reduction, pension;
        const char *l51, *l52, *l53, *l54;
    } cases[] = {
        {0, 16320, "", "", "", ""},
        {12000, 0, "年調定率控除額", "12,000  円", "国民年金保険料等の金額", "  円"},
        {12000, 16320, "年調定率控除額", "12,000  円", "国民年金保険料等の金額", "16,320  円"},
    };
    for (const auto& c : cases) {
        EmployeePrint e;
        e.yearEnd.y[29] = c.reduction;
        e.insurance.nationalPensionPremium = c.pension;
        const StatementPreview p = statementPreview(e);
        EXPECT_EQ(caption(p, "Label51"), c.l51);
        EXPECT_EQ(caption(p, "Label52"), c.l52);
        EXPECT_EQ(caption(p, "Label53"), c.l53);
        EXPECT_EQ(caption(p, "Label54"), c.l54);
    }
}

TEST(StatementPreview, FiguresOfAFilledEmployee)
{
    // Fills one employee across many slots and checks one label per figure. Label21 expects
    // 2147483647 + 1 + 0 = 2,147,483,648, so that sum is carried past int32_t.
    EmployeePrint e;
    e.employee.name = "山田 太郎";
    e.employee.birthEra = "昭和";
    e.employee.birthYear = 45;
    e.employee.birthMonth = 3;
    e.employee.birthDay = 7;
    e.employee.payKind[3] = "給与";
    e.yearEnd.y[3] = 12345678;
    e.yearEnd.y[7] = 9876543;
    e.yearEnd.y[8] = 2147483647; // the three social insurance amounts add beyond 32 bits
    e.yearEnd.y[9] = 1;
    e.yearEnd.y[10] = 0;
    e.yearEnd.y[16] = 2397000;
    e.yearEnd.y[30] = 110000;
    e.yearEnd.y[13] = 30000;
    e.yearEnd.y[11] = 100000;
    e.yearEnd.y[12] = 15000;
    e.insurance.pensionPremium[3] = 150000;
    e.insurance.nonLifeAmounts[3] = 30000;
    e.spouseHousing.housingLoanCredit = 200000;
    // Grid slots 1, 9 and 41 carry names that come back in Label28, Label33 and Label37. Label34
    // is expected empty because no other grid slot is set.
    yearend::DependantsRecord stored;
    stored.grid[1] = "山田 花子";
    stored.grid[9] = "山田 一郎";
    stored.grid[41] = "山田 五郎";
    // Because no status slot is filled, ownConditionsOf contributes nothing here and Label29 is
    // expected empty.
    e.dependants = dependantsPrintValues(stored, ownConditionsOf(e.employee));
    e.remarks = {"前職あり", "二行目"};

    const StatementPreview p = statementPreview(e);
    const std::pair<const char*, const char*> expected[] = {
        {"Text1", "山田 太郎"},   {"Label50", "昭和 45年 3月 7日生"},
        {"Label31", "役職なし"},  {"Label6", "給与"},
        {"Label7", "12,345,678"}, {"Label8", "9,876,543"},
        {"Label9", "2,397,000"},  {"Label10", "110,000"},
        {"Label15", "30,000"},    {"Label21", "2,147,483,648"},
        {"Label30", "内 "},       {"Label22", "100,000"},
        {"Label23", "15,000"},    {"Label24", "200,000"},
        {"Label25", ""},          {"Label26", "150,000"},
        {"Label27", "30,000"},    {"Label28", "山田 花子"},
        {"Label33", "山田 一郎"}, {"Label34", ""},
        {"Label37", "山田 五郎"}, {"Label42", "前職あり"},
        {"Label43", "二行目"},    {"Label29", ""},
    };
    // The streamed label names the caption that failed.
    for (const auto& [label, text] : expected)
        EXPECT_EQ(caption(p, label), text) << label;
    // A spouse name in grid[1], with no amount line set, is enough for spousePresent to be
    // expected true.
    EXPECT_TRUE(p.spousePresent);
}

// An empty position falls back to 役職なし. Label6 shows a pay kind only when the slot holds the text
// expected for that slot; an empty kindSlot of 0 leaves every slot unset.
TEST(StatementPreview, PositionAndPayKind)
{
    struct Case {
        const char* position;
        int kindSlot;
        const char* kindText;
        const char *l31, *l6;
    } cases[] = {
        {"", 0, "", "役職なし", ""},
        {"取締役", 1, "役員報酬", "取締役", "役員報酬"},
        {"", 4, "専従者給与", "役職なし", "専従者給与"},
        // A word in the wrong slot is no pay kind.
        {"", 1, "給与", "役職なし", ""},
    };
    for (const auto& c : cases) {
        EmployeePrint e;
        e.employee.position = c.position;
        if (c.kindSlot)
            e.employee.payKind[c.kindSlot] = c.kindText;
        const StatementPreview p = statementPreview(e);
        EXPECT_EQ(caption(p, "Label31"), c.l31);
        EXPECT_EQ(caption(p, "Label6"), c.l6);
    }
}

// Each listed slot is filled with its own literal from registry::kStatusLiteral. Several own
// conditions join in Label29 with ・, and with slots 12 and 13 both set, Label41 shows the later
// one.
TEST(StatementPreview, ConditionMarksFollowTheirSlotsAndLaterOnesWin)
{
    struct Case {
        std::vector<int> slots;
        std::vector<std::pair<const char*, const char*>> shown;
    } cases[] = {
        {{}, {{"Label29", ""}, {"Label41", ""}, {"Label45", ""}, {"Label47", ""}}},
        {{1}, {{"Label29", "特別障害者"}}},
        // His own conditions are named each, as the statement marks each.
        {{1, 4}, {{"Label29", "特別障害者・寡婦"}}},
        {{3, 4}, {{"Label29", "老年者・寡婦"}}},
        {{8, 9, 10, 11, 17, 18},
         {{"Label40", "夫あり"},
          {"Label46", "未成年者"},
          {"Label48", "死亡退職"},
          {"Label45", "外国人"},
          {"Label47", "乙欄"},
          {"Label49", "災害者"}}},
        {{12}, {{"Label41", "就　職"}}},
        {{12, 13}, {{"Label41", "退　職"}}},
    };
    for (const auto& c : cases) {
        EmployeePrint e;
        for (int s : c.slots)
            e.employee.status[s] = registry::kStatusLiteral[s];
        const StatementPreview p = statementPreview(e);
        // Only the labels listed for a case are checked; the others may hold anything.
        for (const auto& [label, text] : c.shown)
            EXPECT_EQ(caption(p, label), text) << label;
    }
    // A slot holding anything but its own word shows nothing.
    EmployeePrint e;
    e.employee.status[11] = "外国";
    e.employee.status[12] = "就職";
    EXPECT_EQ(caption(statementPreview(e), "Label45"), "");
    EXPECT_EQ(caption(statementPreview(e), "Label41"), "");
}

// The employee's own conditions that the dependants declaration counts show
// in their place beside the register's, each once; a spouse the declaration
// declares by her condition, with no name, is 有.
TEST(StatementPreview, OwnConditionsOfTheDeclarationAndItsSpouse)
{
    // Each case pairs registered status slots with dependants amount lines and expects the Label29
    // words and the spouse flag.
    struct Case {
        const char* what;
        std::vector<int> registered;         // status 1–7
        std::map<int, std::int32_t> amounts; // dependants lines 1–16
        const char* words;
        bool spouse;
    } cases[] = {
        {"寡婦 and his 〇", {4}, {{2, 270000}, {10, 270000}}, "障害者・寡婦", false},
        {"his 〇 alone", {}, {{10, 270000}}, "障害者", false},
        {"特別寡婦 and his 〇", {5}, {{5, 350000}, {10, 270000}}, "障害者・特別寡婦", false},
        {"the register's 障害者 held by his amount", {2}, {{2, 270000}}, "障害者", false},
        // The file cannot say what the amount held: nothing is shown for it.
        {"an amount the register no longer names", {}, {{3, 400000}}, "", false},
        // A 寡婦 file with his 〇, opened under 特別障害者: never both grades;
        // the amount and the row no condition of today's explains show
        // nothing (the opening holds the file).
        {"寡婦 and his 〇 under a register 特別障害者",
         {1},
         {{2, 270000}, {10, 270000}},
         "",
         false},
        {"the register's 障害者 raised by his special 〇",
         {2},
         {{11, 400000}},
         "特別障害者",
         false},
        {"a spouse declared by her condition", {}, {{6, 270000}}, "", true},
        {"a spouse declared by her age", {}, {{9, 100000}}, "", true},
        // His age stands as registered beside the condition the file counts.
        {"老年者 and 寡婦", {3, 4}, {{2, 270000}}, "老年者・寡婦", false},
        {"老年者 and 寡夫", {3, 6}, {{2, 270000}}, "老年者・寡夫", false},
        {"老年者 and 特別寡婦", {3, 5}, {{5, 350000}}, "老年者・特別寡婦", false},
        {"老年者 and 勤労学生", {3, 7}, {{2, 270000}}, "老年者・勤労学生", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmployeePrint e;
        for (int s : c.registered)
            e.employee.status[std::size_t(s)] = registry::kStatusLiteral[std::size_t(s)];
        yearend::DependantsRecord stored;
        // Every case sets the head-count category to 1, so cases differ only by registered slots
        // and amount lines.
        stored.categoryCounts[yearend::kHeadCountCategory] = 1;
        for (auto [line, v] : c.amounts)
            stored.amounts[std::size_t(line)] = v;
        // This runs after the status loop, so ownConditionsOf sees the registered conditions when
        // the declaration's amounts are merged with them.
        e.dependants = dependantsPrintValues(stored, ownConditionsOf(e.employee));
        const StatementPreview p = statementPreview(e);
        EXPECT_EQ(caption(p, "Label29"), c.words);
        EXPECT_EQ(p.spousePresent, c.spouse);
    }
}

TEST(StatementPreview, BirthDateText)
{
    registry::EmployeeRecord r;
    // A default record gives an empty string rather than a partly formatted date.
    EXPECT_EQ(birthDateText(r), "");
    r.birthEra = "平成";
    r.birthYear = 2;
    r.birthMonth = 11;
    r.birthDay = 23;
    // Era, year, month and day are joined with single spaces, and the text ends with 生.
    EXPECT_EQ(birthDateText(r), "平成 2年 11月 23日生");
}

TEST(SpouseCounts, MarkAndCountsOfTheDecision)
{
    // The typed counts give the boxes; the 合計 rows play no part.
    yearend::DependantsRecord stored;
    stored.dependantCounts = {0, 1, 2, 3, 4, 5, 6};
    stored.categoryCounts = {0, 9, 9, 9, 9, 9, 9, 30, 9};
    // Empty own conditions keep the result dependent only on the stored record.
    const DependantsPrintValues d = dependantsPrintValues(stored, {});
    // The second argument picks the spouse case: 1 gives 有 in Label14, and 0 gives 無.
    const SpouseCounts with = spouseCounts(d, 1);
    const std::pair<const char*, const char*> expected[] = {
        {"Label14", "有"}, {"Label16", "5"}, {"Label17", "10"},
        {"Label18", "14"}, {"Label19", "5"}, {"Label20", "1"},
    };
    for (const auto& [label, text] : expected)
        EXPECT_EQ(with.captions.at(label), text) << label;
    const SpouseCounts without = spouseCounts(d, 0);
    EXPECT_EQ(without.captions.at("Label14"), "無");
    // Label18 reads 15 without a spouse and 14 with one, so marking a spouse takes one from that
    // count.
    EXPECT_EQ(without.captions.at("Label18"), "15");
}

// With only the special-disabled spouse amount set, she shows in Label19 while Label20 and Label18
// stay empty. With the ordinary disabled amount instead, she moves to Label20, and Label17 shows
// the two typed elderly dependants.
TEST(SpouseCounts, ADisabledSpouseShowsAmongTheDisabled)
{
    // 山田花子 marked 特別障害者 by her 〇: her amount 7, no row counts her.
    yearend::DependantsRecord stored;
    stored.grid[1] = "山田 花子";
    stored.amounts[yearend::kSpouseSpecialDisabled] = 400000;
    stored.categoryCounts[yearend::kHeadCountCategory] = 1;
    const SpouseCounts special = spouseCounts(dependantsPrintValues(stored, {}), 1);
    EXPECT_EQ(special.captions.at("Label14"), "有");
    EXPECT_EQ(special.captions.at("Label19"), "1");
    EXPECT_EQ(special.captions.at("Label20"), "");
    EXPECT_EQ(special.captions.at("Label18"), "");

    // The special amount is cleared so only one spouse grade is set for the second check.
    stored.amounts[yearend::kSpouseSpecialDisabled] = 0;
    stored.amounts[yearend::kSpouseDisabled] = 270000;
    stored.dependantCounts[yearend::kRowElderly] = 2; // two elderly dependants typed
    stored.categoryCounts[yearend::kHeadCountCategory] = 3;
    const SpouseCounts disabled = spouseCounts(dependantsPrintValues(stored, {}), 1);
    EXPECT_EQ(disabled.captions.at("Label19"), "");
    EXPECT_EQ(disabled.captions.at("Label20"), "1");
    EXPECT_EQ(disabled.captions.at("Label17"), "2");
    EXPECT_EQ(disabled.captions.at("Label18"), "");
}
