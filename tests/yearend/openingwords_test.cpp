#include "records/amounts.h"
#include "yearend/rules/dependantsreading.h"
#include "yearend/rules/openingwords.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

using namespace yearend;

namespace
{

// A stored declaration: `lines` by line (1–16, 18–25, 75–80), line 17 their
// sum; a named spouse where `named`.
DependantsRecord stored(const std::map<int, std::int32_t>& lines, bool named)
{
    DependantsRecord r;
    for (auto [line, v] : lines) {
        if (line <= 17)
            r.amounts[std::size_t(line)] = v;
        else if (line <= 25)
            r.categoryCounts[std::size_t(line - 17)] = v;
        else
            r.dependantCounts[std::size_t(line - 74)] = v;
    }
    if (named)
        r.grid[std::size_t(gridCell(1, 1))] = "花子";
    r.amounts[kTotalAmount] = static_cast<std::int32_t>(totalOfLines(r.amounts));
    return r;
}

OwnConditions registered(const std::vector<int>& statuses)
{
    OwnConditions own;
    for (int s : statuses)
        own.status[std::size_t(s)] = kOwnConditionWords[std::size_t(s)];
    return own;
}

// The causes of a hold, as the opening computes what "計算実行" would store.
std::string causes(const DependantsRecord& r, const OwnConditions& own, DependantsResult* stores)
{
    *stores = computeDependants(openingInput(r, own));
    return openingHoldCauses(r, own, stores);
}

} // namespace

// Each line a hold quotes is quoted as the file stores it, and only where
// "計算実行" stores it otherwise: over families of every shape the windows
// and the earlier builds store, opened under each register.
TEST(OpeningWords, AQuotedLineIsTheStoredOneAndOneThatChanges)
{
    const std::vector<std::vector<int>> registers = {{},
                                                     {kOwnSpecialDisabled},
                                                     {kOwnDisabled},
                                                     {kOwnWidow},
                                                     {kOwnSpecialWidow},
                                                     {kOwnWorkingStudent},
                                                     {kOwnDisabled, kOwnWidow},
                                                     {kOwnSpecialDisabled, kOwnWidow}};
    const std::regex quoted("（([0-9]+)行目）は、記録では ([0-9,]+)円");
    int held = 0;
    for (const auto& statuses : registers)
        for (std::int32_t a2 : {0, 270000})
            for (std::int32_t a3 : {0, 400000})
                for (int spouse : {0, 6, 7, 9})
                    for (int row1 : {0, 1, 2})
                        for (int row2 : {0, 1})
                            for (bool named : {false, true}) {
                                std::map<int, std::int32_t> lines = {{2, a2},
                                                                     {3, a3},
                                                                     {10, row1 * 270000},
                                                                     {11, row2 * 400000},
                                                                     {16, 3 * 380000},
                                                                     {18, row1},
                                                                     {19, row2},
                                                                     {24, 2}};
                                if (spouse)
                                    lines[spouse] = spouse == 6   ? 270000
                                                    : spouse == 7 ? 400000
                                                                  : 100000;
                                const DependantsRecord r = stored(lines, named);
                                const OwnConditions own = registered(statuses);
                                if (!openingHolds(r, own))
                                    continue;
                                ++held;
                                DependantsResult stores;
                                const std::string words = causes(r, own, &stores);
                                for (std::sregex_iterator it(words.begin(), words.end(), quoted),
                                     end;
                                     it != end; ++it) {
                                    const int line = std::stoi((*it)[1]);
                                    const std::string figure = (*it)[2];
                                    SCOPED_TRACE(words);
                                    EXPECT_EQ(figure + "円",
                                              records::yenWords(r.amounts[std::size_t(line)]));
                                    EXPECT_NE(stores.amounts[std::size_t(line)],
                                              r.amounts[std::size_t(line)]);
                                }
                            }
    EXPECT_GT(held, 100);
}

// Where a line keeps its figure but the share in it goes to another person,
// the hold says from whom to whom; where a share of the 障害者/勤労学生 row
// stands beside his amount 2 holding the same row, it says what the share
// may be and how to mark each.
TEST(OpeningWords, AHoldSaysWhoseAShareIsAndHowToMarkIt)
{
    struct Case {
        const char* what;
        std::vector<int> statuses;
        std::map<int, std::int32_t> lines; // besides 2 dependants
        bool named;
        std::vector<std::string> said, unsaid;
    } cases[] = {
        // Her 〇 as the file reads (his amount 3 leaves her the row), his 〇
        // of today's register as 計算実行 counts it: line 10 keeps 270,000.
        {"a 障害者 row that goes from her to him",
         {kOwnDisabled, kOwnWidow},
         {{3, 400000}, {10, 270000}, {18, 1}},
         true,
         {"障害者/勤労学生の行の控除額（10行目）の 270,000円は、申告からは配偶者の障害者の〇と"
          "読みますが、「計算実行」では本人の障害者の〇として数えます。",
          "配偶者の障害者・勤労学生の控除額（6行目）は、記録では 0円 ですが、"},
         {"（10行目）は、記録では"}},
        // His 〇 of the register beside his amount 2, her special 〇.
        {"his 障害者 counted twice beside her special 〇",
         {kOwnDisabled},
         {{2, 270000}, {10, 270000}, {11, 400000}, {18, 1}, {19, 1}},
         true,
         {"障害者/勤労学生の行の控除額（10行目）は、記録では 270,000円 ですが、この画面の〇と人数で"
          "は 0円 です。\nこの 270,000円は、本人の障害者（2行目）と重ねて数えた本人の〇と読み、"
          "「計算実行」では数えません。"},
         {"本人の特別障害者", "（11行目）", "（7行目）"}},
        {"a 勤労学生's row share beside a named spouse",
         {kOwnWorkingStudent},
         {{2, 270000}, {10, 270000}, {18, 1}},
         true,
         {"障害者/勤労学生の行の控除額（10行目）は、記録では 270,000円 ですが、この画面の〇と人数で"
          "は 0円 です。\nこの 270,000円は、本人の勤労学生（2行目）と重ねて数えた本人の〇か、本人の"
          "障害者か、配偶者の障害者の〇か、申告からは分かりません。重ねて数えたものなら、このまま"
          "「計算実行」を押してください。配偶者が障害者なら、この画面で配偶者の障害者の〇を付けて"
          "から「計算実行」を押してください。本人が障害者でもあるなら、その障害者は、社員登録の本"
          "人の条件に障害者と勤労学生の両方があるときに本人の〇で数えます。"},
         {}},
        {"a 勤労学生's row share, no spouse",
         {kOwnWorkingStudent},
         {{2, 270000}, {10, 270000}, {18, 1}},
         false,
         {"本人の勤労学生（2行目）と重ねて数えた本人の〇か、本人の障害者か、申告からは分かりま"
          "せん。"},
         {"配偶者"}},
        // Beside her own 障害者 amount, the share cannot be hers.
        {"a 勤労学生's row share beside her 障害者",
         {kOwnWorkingStudent},
         {{2, 270000}, {6, 270000}, {10, 270000}, {18, 1}},
         true,
         {"本人の〇か、本人の障害者か、申告からは分かりません。"},
         {"配偶者の障害者の〇を付けて"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = c.lines;
        lines[16] = 3 * 380000;
        lines[24] = 2;
        const DependantsRecord r = stored(lines, c.named);
        const OwnConditions own = registered(c.statuses);
        ASSERT_TRUE(openingHolds(r, own));
        DependantsResult stores;
        const std::string words = causes(r, own, &stores);
        for (const std::string& s : c.said)
            EXPECT_NE(words.find(s), std::string::npos) << words;
        for (const std::string& s : c.unsaid)
            EXPECT_EQ(words.find(s), std::string::npos) << words;
    }
}
