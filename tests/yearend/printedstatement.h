#pragma once
// What the withholding statements print of employee 1's dependants
// declaration (company 1, year H18): the print window's complete and
// data-only sheets and the batch's sheet, each from its own window's load.
// And what the printed persons and conditions are worth by the tax rules,
// written here from the rules themselves, not from the program's
// computation, so that a file's line 17 is checked against what its
// statement shows.

#include "platform/form.h"
#include "printing/form17.h"
#include "printing/form7.h"
#include "printing/statement.h"
#include "tests/printing/recorded.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace form5_test
{

// One copy's 配偶者 (有 or 無, and 老人), 扶養親族の数 and 障害者の数, and the
// employee's own conditions marked in the status row (by the register's
// status numbers 1 特別障害者 … 7 勤労学生).
struct PrintedStatement {
    bool spouse = false, spouseNone = false, spouseElderly = false;
    // 特定, 老人, その他; 障害者 特別, その他.
    std::array<std::int64_t, 5> counts{};
    std::array<bool, 8> own{};
    bool operator==(const PrintedStatement&) const = default;
};

inline std::string describe(const PrintedStatement& p)
{
    std::string out = p.spouse ? "有" : p.spouseNone ? "無" : "(no spouse mark)";
    if (p.spouseElderly)
        out += " 老人";
    for (std::int64_t n : p.counts)
        out += " " + std::to_string(n);
    static const char* kOwn[8] = {"",     "特別障害者", "障害者", "老年者",
                                  "寡婦", "特別寡婦",   "寡夫",   "勤労学生"};
    for (int s = 1; s <= 7; ++s)
        if (p.own[std::size_t(s)])
            out += std::string(" ") + kOwn[s];
    return out;
}

// Reads the four copies of a recorded statement job; every copy must show
// the same, and the first is returned.
inline PrintedStatement readStatement(const std::vector<std::string>& job)
{
    struct Origin {
        double x, y;
    };
    constexpr Origin kOrigins[4] = {{0, 0}, {145, 0}, {0, 103}, {145, 103}};
    // The count boxes of y 43 and the own conditions' columns of the status
    // row (its marks at y 74), copy-relative, between their rules.
    constexpr double kCountBoxes[6] = {37, 47, 61, 70, 80, 84};
    constexpr double kOwnColumns[8] = {26, 31, 37, 43, 49, 55, 61, 67};
    const auto texts = testing_support::textsOf(job);
    PrintedStatement copies[4];
    for (int c = 0; c < 4; ++c) {
        PrintedStatement& p = copies[c];
        for (const auto& t : texts) {
            const double x = t.x - kOrigins[c].x, y = t.y - kOrigins[c].y;
            if (x < 0 || x >= 145 || y < 0 || y >= 103)
                continue;
            if (t.text == "〇" && y == 44) {
                p.spouse = p.spouse || x == 9;
                p.spouseNone = p.spouseNone || x == 10 || x == 11;
                p.spouseElderly = p.spouseElderly || x == 21;
            }
            if (y == 43 && x >= kCountBoxes[0] && x < kCountBoxes[5]) {
                std::string digits;
                for (char ch : t.text)
                    if (ch != ',')
                        digits += ch;
                for (int b = 0; b < 5; ++b)
                    if (x >= kCountBoxes[b] && x < kCountBoxes[b + 1])
                        p.counts[std::size_t(b)] += std::stoll(digits);
            }
            if (t.text == "〇" && y == 74)
                for (int s = 1; s <= 7; ++s)
                    if (x >= kOwnColumns[s - 1] && x < kOwnColumns[s])
                        p.own[std::size_t(s)] = true;
        }
    }
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(copies[c], copies[0]) << "copy " << c << ": " << describe(copies[c]);
    return copies[0];
}

inline std::vector<std::string> statementJob(const std::function<void(printing::SheetWriter&)>& f)
{
    testing_support::Recorded r;
    const auto outcome = printing::tryPrintSheet(r.printer, {"源泉徴収票"}, f);
    EXPECT_FALSE(outcome.failure) << *outcome.failure;
    return r.take();
}

// The three statements of an employee of company 1, each as its window
// loads him.
struct PrintedStatements {
    PrintedStatement complete, dataOnly, batch;
    bool operator==(const PrintedStatements&) const = default;
};
inline PrintedStatements printedStatements(int employee = 1)
{
    const QString number = QString::number(employee);
    auto& single = platform::formAs<printing::Form7>("Form7");
    single.Text10.setText("H18");
    single.Command36.press();
    single.Text161.setText("1");
    single.Text162.setText(number);
    single.Command5.press();
    auto& batch = platform::formAs<printing::Form17>("Form17");
    batch.Text10.setText("H18");
    batch.Command36.press();
    batch.Text161.setText("1");
    batch.Text162.setText(number);
    batch.Command5.press();
    using namespace printing;
    PrintedStatements out;
    out.complete = readStatement(statementJob([&](SheetWriter& w) {
        drawStatement(w, single.loaded(), {StatementNote::WithPension, StatementShift{}, "18"});
    }));
    out.dataOnly = readStatement(
        statementJob([&](SheetWriter& w) { drawStatementData(w, single.loaded(), {}); }));
    out.batch = readStatement(statementJob([&](SheetWriter& w) {
        drawStatement(w, batch.loaded(), {StatementNote::FixedRateOnly, std::nullopt, "18"});
    }));
    return out;
}

// What the statement's persons and conditions are worth, as the deduction
// beside the employee's own basic deduction: each person shown at the whole
// amount of that person's class (the spouse 380,000, or 480,000 if 老人;
// a dependant 一般 380,000, 特定 630,000, 老人 480,000, or 580,000 where
// 同居老親等, which replaces 老人), each disability shown (障害者 270,000,
// 特別障害者 400,000, or 750,000 where 同居特別障害者; one amount per person),
// and the employee's own conditions marked (障害者 270,000, 特別障害者
// 400,000, 寡婦 270,000, 特別寡婦 350,000, 寡夫 270,000, 勤労学生 270,000).
// The form prints 老人 with 同居老親等 and 特別 with 同居特別障害者 together:
// those two splits alone come from the stored file (`file`, its lines), the
// typed 同居老親等 (line 80) and 同居特別障害者 (line 77) and whether the
// spouse's disability is 同居特別障害者 (her amount on line 8).
inline std::int64_t pricedByTheTaxRules(const PrintedStatement& p,
                                        const std::vector<std::string>& file)
{
    auto line = [&file](int n) { return std::stoll(file.at(std::size_t(n - 1))); };
    const std::int64_t livingParents = line(80);
    const std::int64_t livingSpecial = line(77) + (p.spouse && line(8) > 0 ? 1 : 0);
    const auto& [specific, elderly, other, special, otherDisabled] = p.counts;
    std::int64_t yen = 0;
    if (p.spouse)
        yen += p.spouseElderly ? 480000 : 380000;
    yen += specific * 630000 + (elderly - livingParents) * 480000 + livingParents * 580000 +
           other * 380000;
    yen += (special - livingSpecial) * 400000 + livingSpecial * 750000 + otherDisabled * 270000;
    constexpr std::int64_t kOwn[8] = {0, 400000, 270000, 0, 270000, 350000, 270000, 270000};
    for (int s = 1; s <= 7; ++s)
        if (p.own[std::size_t(s)])
            yen += kOwn[s];
    return yen;
}

// Each statement of the file prices to its line 17 less the employee's
// own basic deduction; false (with the failures reported) when one does not.
inline bool eachStatementPrices(const PrintedStatements& s, const std::vector<std::string>& file)
{
    const std::int64_t owed = std::stoll(file.at(16)) - 380000;
    bool all = true;
    for (const auto& [name, p] :
         {std::pair{"complete", &s.complete}, std::pair{"data only", &s.dataOnly},
          std::pair{"batch", &s.batch}}) {
        const std::int64_t priced = pricedByTheTaxRules(*p, file);
        EXPECT_EQ(priced, owed) << name << ": " << describe(*p);
        all = all && priced == owed;
    }
    return all;
}

} // namespace form5_test
