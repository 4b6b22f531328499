// Opening a stored declaration never changes the deduction it stores: the
// load gives back what the stored amounts hold, and where the computation
// would store another total, the opening stores nothing and says so once.
// What it stores, every statement prints: the persons and conditions the
// statement shows are worth the stored total by the tax rules.

#include "printing/statementpreview.h"
#include "records/amounts.h"
#include "records/toldonce.h"
#include "tests/yearend/form5_fixture.h"
#include "tests/yearend/printedstatement.h"
#include "yearend/form5_names.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/dependantsreading.h"

#include <algorithm>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <vector>

using namespace form5_test;
using namespace yearend::form5;

namespace
{
// Of the 1,500 random files of earlier builds, those at least that open as
// they are and price to their line 17 (723 when this was written); of the
// 600 opened under another register, 89.
constexpr int kLeastPriced = 700, kLeastPricedUnderAnotherRegister = 80;
} // namespace

class DependantsOpening : public DependantsWindow
{
  protected:
    // The ledger's save: another window's press of "計算実行".
    void ledgerSave()
    {
        w->button(kTotalLabelButton).onClick = [this] { press(kComputeButton); };
        press(kTotalLabelButton);
    }
    std::string line(int n) { return fileLines()[std::size_t(n - 1)]; }

    static yearend::OwnConditions registered(int status)
    {
        yearend::OwnConditions own;
        if (status)
            own.status[std::size_t(status)] = yearend::kOwnConditionWords[std::size_t(status)];
        return own;
    }
    yearend::DependantsRecord storedRecord()
    {
        const auto stored = yearend::readDependantsFile(
            drive.root() / filePath(), yearend::DependantsReader::WholeDeclaration);
        EXPECT_TRUE(stored.ok());
        return stored.record;
    }
    // The stored file and the register as the print and the batch read them.
    bool printedUnopenedAsHeld(int status)
    {
        return yearend::openingHolds(storedRecord(), registered(status));
    }

    // A hold is for its reason: its words say what the clerk's own
    // "計算実行" stores (or that it cannot store), that press stores just
    // that, and what it stores prints at its worth by the tax rules. False
    // where the statements do not price (told by their failures).
    bool heldForItsReason(const std::string& words, const std::string& before, bool price = true)
    {
        // Every hold says where to correct what it found.
        EXPECT_NE(words.find("てください。"), std::string::npos) << words;
        const std::string key = "「計算実行」を押すと ";
        const auto at = words.find(key);
        // And names it: a line of the file, or a stored total its lines do not make.
        if (at != std::string::npos) {
            EXPECT_NE(words.find("行目）", at), std::string::npos) << words;
        }
        if (at == std::string::npos) {
            EXPECT_NE(words.find("「計算実行」では登録できません"), std::string::npos) << words;
            press(kComputeButton);
            EXPECT_EQ(drive.readBytes(filePath()), before) << "a refusal stores nothing";
            events();
            return true;
        }
        std::string total;
        const std::size_t from = at + key.size();
        for (char c : words.substr(from, words.find("円", from) - from))
            if (c != ',')
                total += c;
        press(kComputeButton);
        events();
        EXPECT_EQ(line(17), total) << words;
        return !price || eachStatementPrices(printedStatements(), fileLines());
    }
};

// Files earlier builds wrote, which an opening used to change.
TEST_F(DependantsOpening, TheNamedFilesKeepTheirTotals)
{
    struct Case {
        const char* what;
        std::map<int, std::string> stored; // besides head count 1, 760,000 and a name
        const char* total;
        int marked; // the spouse's 〇 (her row 1–4) after the opening, 0 for none
        std::array<std::int64_t, 5> counts; // 特定, 老人, その他; 特別, その他障害者
    } cases[] = {
        // The age mark pressed, then 条件変更 once: no amount is hers.
        {"an age mark with no amount", {{29, "\"老人\""}, {17, "760000"}}, "760,000円", 0, {}},
        // Her amount, and her 〇 counted in the row but not in its amount.
        {"a row count with no row amount",
         {{6, "270000"}, {18, "1"}, {17, "1030000"}},
         "1,030,000円",
         1,
         {0, 0, 0, 0, 1}},
        // Her 〇 pressed with no selector: the row holds her.
        {"a spouse declared by her 〇 alone",
         {{20, "1"}, {12, "750000"}, {17, "1510000"}},
         "1,510,000円",
         3,
         {0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto stored = c.stored;
        stored[16] = "760000";
        stored[24] = "1";
        stored[26] = "\"花子\"";
        writeDeclaration(101, "H18", stored);
        // The statement of a file never opened prints what opening it shows.
        const PrintedStatements unopened = printedStatements();
        EXPECT_EQ(unopened.complete.counts, c.counts);
        press(kClearButton);
        press(kLoadButton);
        press(kOwnConditionsButton);
        EXPECT_TRUE(events().empty());
        EXPECT_EQ(text(kTotalBox), c.total);
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(caption(spouseToggle(row)), row == c.marked ? "〇" : "") << row;
        for (int b : {kOwnDisabledToggle, kOwnSpecialToggle, kSpouseMarkButton})
            EXPECT_EQ(caption(b), "") << b;
        EXPECT_EQ(text(yearend::markBoxOfRow(1)), "");
        ledgerSave();
        press(kComputeButton);
        EXPECT_EQ(text(kTotalBox), c.total);
        EXPECT_EQ(line(17), stored[17]);
        const PrintedStatements opened = printedStatements();
        EXPECT_EQ(opened, unopened);
        EXPECT_EQ(opened.complete.counts, c.counts);
        EXPECT_FALSE(opened.complete.spouseElderly);
        EXPECT_TRUE(eachStatementPrices(opened, fileLines()));
        const std::string written = drive.readBytes(filePath());
        press(kLoadButton);
        EXPECT_EQ(drive.readBytes(filePath()), written);
        EXPECT_TRUE(events().empty());
    }
    // Her condition changed to 特別障害者 from the second file.
    writeDeclaration(
        101, "H18",
        {{6, "270000"}, {16, "760000"}, {17, "1030000"}, {18, "1"}, {24, "1"}, {26, "\"花子\""}});
    press(kLoadButton);
    press(spouseToggle(yearend::kRowSpecialDisabled));
    press(kComputeButton);
    EXPECT_EQ(text(kTotalBox), "1,160,000円");
    EXPECT_EQ(line(17), "1160000");
    EXPECT_EQ(caption(kOwnDisabledToggle), "");
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(eachStatementPrices(printedStatements(), fileLines()));
}

// Where the computation would store another total, or refuses what the file
// holds, the opening stores nothing, shows the stored total and says once
// what "計算実行" would store; the ledger's later presses store nothing and
// say nothing; the operator's own "計算実行" stores the new total.
TEST_F(DependantsOpening, AnOpeningThatWouldChangeTheTotalStoresNothing)
{
    struct Case {
        const char* what;
        int status;
        std::map<int, std::string> stored; // besides a name, unless given
        const char* told;                  // a part of the warning
        const char* total;                 // what the operator's "計算実行" stores
    } cases[] = {
        {"a registered 障害者 counted by his amount and in the row",
         2,
         {{2, "270000"}, {10, "270000"}, {16, "760000"}, {17, "1300000"}, {18, "1"}, {24, "1"}},
         "「計算実行」を押すと 1,030,000円 で登録します。",
         "1,030,000円"},
        // The register's 障害者 beside the 特別寡婦 the file holds, then, by
        // "表示", in its place.
        {"a registered 障害者 whose file holds 特別寡婦",
         2,
         {{5, "350000"}, {16, "760000"}, {17, "1110000"}, {24, "1"}},
         "「計算実行」を押すと 1,030,000円 で登録します。",
         "1,030,000円"},
        // A total of 0 is named, not left blank as the box's format would.
        {"a stored total of 0",
         0,
         {{17, "0"}, {26, "\"\""}},
         "「計算実行」を押すと 380,000円 で登録します。",
         "380,000円"},
        {"two disability amounts of the spouse",
         0,
         {{6, "270000"}, {7, "400000"}, {16, "760000"}, {17, "1430000"}, {24, "1"}},
         "「計算実行」を押すと 1,160,000円 で登録します。",
         "1,160,000円"},
        {"an elderly spouse by her amount and in the 老人扶養 row",
         0,
         {{9, "100000"},
          {14, "100000"},
          {16, "760000"},
          {17, "960000"},
          {22, "1"},
          {24, "1"},
          {29, "\"老人\""}},
         "「計算実行」を押すと 860,000円 で登録します。",
         "860,000円"},
        // The named spouse and the 同居老親 are the head count of 2.
        {"an amount that is no multiple of its rate",
         0,
         {{15, "150000"}, {16, "1140000"}, {17, "1290000"}, {23, "1"}, {24, "2"}, {80, "1"}},
         "「計算実行」を押すと 1,340,000円 で登録します。",
         "1,340,000円"},
        // Two conditions for no dependant, and no spouse: the check had
        // emptied the head count.
        {"a file the check reset",
         0,
         {{16, "380000"}, {17, "730000"}, {21, "1"}, {22, "1"}, {26, "\"\""}, {78, "1"}, {79, "1"}},
         "「計算実行」では登録できません。\\n年齢の条件（老人扶養・特定扶養家族・同居老親等）の人数"
         " 2 "
         "が、扶養家族の人数 0 を超えています。",
         nullptr},
        // The named spouse is one of the head count: with 特定 1 and 老人 1
        // the statement would show three persons for the two line 16 counts.
        {"a named spouse beyond the head count",
         0,
         {{13, "250000"},
          {14, "100000"},
          {16, "1140000"},
          {17, "1490000"},
          {21, "1"},
          {22, "1"},
          {24, "2"},
          {78, "1"},
          {79, "1"}},
         "年齢の条件（老人扶養・特定扶養家族・同居老親等）の人数 2 が、扶養家族の人数 1（人数合計 "
         "2 "
         "から配偶者を除く）を超えています。\\n配偶者も扶養家族の人数合計に含めるか、配偶者の氏名を"
         "消してください。",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeEmployee(101, c.status);
        auto stored = c.stored;
        stored.try_emplace(26, "\"花子\"");
        writeDeclaration(101, "H18", stored);
        const std::string before = drive.readBytes(filePath());
        press(kClearButton);
        press(kLoadButton);
        press(kOwnConditionsButton);
        // Said by "データ呼出", and again by "表示" only where the register
        // changed what "計算実行" would store.
        auto ev = events();
        ASSERT_GE(ev.size(), 1u);
        ASSERT_LE(ev.size(), 2u);
        const std::string storedTotal =
            stored[17] == "0" ? "0円" : records::formatAmount(std::stoi(stored[17])) + "円";
        EXPECT_NE(
            ev.back().find("記録されている扶養控除額合計 " + storedTotal + " のままにしています。"),
            std::string::npos)
            << ev.back();
        EXPECT_NE(ev.back().find(c.told), std::string::npos) << ev.back();
        EXPECT_EQ(text(kTotalBox), storedTotal);
        EXPECT_EQ(drive.readBytes(filePath()), before);
        ledgerSave();
        ledgerSave();
        EXPECT_TRUE(events().empty());
        EXPECT_EQ(drive.readBytes(filePath()), before);
        press(kComputeButton);
        if (!c.total) {
            EXPECT_EQ(events().size(), 1u);
            EXPECT_EQ(drive.readBytes(filePath()), before);
            continue;
        }
        EXPECT_TRUE(events().empty());
        EXPECT_EQ(text(kTotalBox), c.total);
        const std::string stores = drive.readBytes(filePath());
        EXPECT_NE(stores, before);
        // From there on the window is what it stored, and what it prints.
        EXPECT_TRUE(eachStatementPrices(printedStatements(), fileLines()));
        press(kLoadButton);
        EXPECT_TRUE(events().empty());
        EXPECT_EQ(drive.readBytes(filePath()), stores);
    }
}

// The employee's own conditions that a file counts: after the opening, as
// the main window opens the window, his 〇 is on the screen exactly while
// it counts (the register's, which his amount holds, and a stored one
// beside it), the total stays, and every statement marks each of them.
TEST_F(DependantsOpening, TheEmployeesOwnConditionsShowWhileTheyCountAndPrint)
{
    using yearend::kOwnDisabled;
    using yearend::kOwnSpecialDisabled;
    using yearend::kOwnSpecialWidow;
    using yearend::kOwnWidow;
    using yearend::kOwnWorkingStudent;
    struct Case {
        const char* what;
        int status;                        // the register's
        std::map<int, std::string> stored; // head count 0
        bool disabledMark, specialMark;    // Command1 and Command2 after the opening
        std::vector<int> printed;          // his conditions on the statements
        const char* heldAt = nullptr;      // the amount the opening's hold names
    } cases[] = {
        {"特別寡婦 and his 〇 in the 障害者 row",
         kOwnSpecialWidow,
         {{5, "350000"}, {10, "270000"}, {17, "1000000"}, {18, "1"}},
         true,
         false,
         {kOwnDisabled, kOwnSpecialWidow}},
        {"寡婦 and his 〇 in the 障害者 row",
         kOwnWidow,
         {{2, "270000"}, {10, "270000"}, {17, "920000"}, {18, "1"}},
         true,
         false,
         {kOwnDisabled, kOwnWidow}},
        {"勤労学生 and his 〇 in the 特別障害者 row",
         kOwnWorkingStudent,
         {{2, "270000"}, {11, "400000"}, {17, "1050000"}, {19, "1"}},
         true,
         true,
         {kOwnSpecialDisabled, kOwnWorkingStudent}},
        {"his 〇 in the 障害者 row, no register",
         0,
         {{10, "270000"}, {17, "650000"}, {18, "1"}},
         true,
         false,
         {kOwnDisabled}},
        // The register no longer names the condition his amount holds: the
        // file cannot say which it was, so nothing of it is shown or printed,
        // and the opening holds the file, naming the amount.
        {"amount 2, no register", 0, {{2, "270000"}, {17, "650000"}}, false, false, {}, "2行目"},
        {"amount 3, no register", 0, {{3, "400000"}, {17, "780000"}}, false, false, {}, "3行目"},
        {"a 寡婦's amount 2 under a register 特別障害者",
         1,
         {{2, "270000"}, {17, "650000"}},
         false,
         true,
         {},
         "2行目"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeEmployee(101, c.status);
        auto stored = c.stored;
        stored[16] = "380000";
        writeDeclaration(101, "H18", stored);
        openAsTheMainWindowDoes();
        const auto told = events();
        EXPECT_EQ(told.size(), c.heldAt ? 1u : 0u);
        if (c.heldAt && !told.empty()) {
            EXPECT_NE(told[0].find(c.heldAt), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("社員登録の条件が、この申告を登録したときと違います"),
                      std::string::npos)
                << told[0];
        }
        EXPECT_EQ(caption(kOwnDisabledToggle), c.disabledMark ? "〇" : "");
        EXPECT_EQ(caption(kOwnSpecialToggle), c.specialMark ? "〇" : "");
        ledgerSave();
        EXPECT_EQ(line(17), stored[17]);
        if (!c.heldAt)
            press(kComputeButton);
        EXPECT_TRUE(events().empty());
        EXPECT_EQ(line(17), stored[17]);
        const PrintedStatements printed = printedStatements();
        for (const PrintedStatement* p : {&printed.complete, &printed.dataOnly, &printed.batch}) {
            std::vector<int> own;
            for (int s = 1; s <= 7; ++s)
                if (p->own[std::size_t(s)])
                    own.push_back(s);
            EXPECT_EQ(own, c.printed);
        }
        if (!c.heldAt) {
            EXPECT_TRUE(eachStatementPrices(printed, fileLines()));
        }
    }
}

namespace
{

// A file as the window's computation was once written to store it, by a
// writer of its own: the typed counts, the employee's condition by his
// selector and his 〇s, the spouse's by her selector and her 〇s, her age
// mark, the head count; the check that empties the head count and the
// spouse's amounts when the marks exceed the persons.
struct EarlierFile {
    int status = 0;             // the register's
    std::array<int, 7> typed{}; // rows 1–6
    int head = 0;
    bool ownSelector = false; // the register's condition as its amount
    int ownMark = 0;          // row 1 or 2 of his 〇
    int spouseSelector = 0;   // amount 6–9, 0 for none
    int spouseMark = 0;       // row 1–4 of her 〇
    bool restored = false;    // her selector's row restored by a load
    bool ageMark = false;
    bool named = false;

    std::string shape() const
    {
        std::ostringstream out;
        if (status)
            out << "register " << yearend::kOwnConditionWords[std::size_t(status)] << ", ";
        if (ownSelector)
            out << "his selector, ";
        if (ownMark)
            out << "his 〇 in row " << ownMark << ", ";
        if (spouseSelector)
            out << "her amount " << spouseSelector << ", ";
        if (spouseMark)
            out << "her 〇 in row " << spouseMark << ", ";
        if (restored)
            out << "her restored mark, ";
        if (ageMark)
            out << "her age mark, ";
        out << "typed";
        for (int row = 1; row <= 6; ++row)
            out << " " << typed[std::size_t(row)];
        out << ", head " << head;
        return out.str();
    }

    // Whether the computation's check emptied the head count and the spouse's amounts.
    bool resetByTheCheck() const
    {
        int marks = (ownMark ? 1 : 0) + (spouseMark ? 1 : 0) + (restored && spouseSelector ? 1 : 0);
        for (int row = 1; row <= 6; ++row)
            marks += typed[std::size_t(row)];
        return marks + (spouseSelector ? 1 : 0) > head + 1;
    }

    Lines lines() const
    {
        static const std::int32_t kRates[7] = {0, 270000, 400000, 750000, 100000, 250000, 200000};
        static const int kCategory[7] = {0, 1, 2, 3, 5, 4, 6};
        std::array<std::int64_t, 18> a{};
        if (ownSelector) {
            if (status == 1)
                a[3] = 400000;
            else if (status == 5)
                a[5] = 350000;
            else if (status != 3 && status != 0)
                a[2] = 270000;
        }
        static const std::int32_t kSpouse[10] = {0, 0, 0, 0, 0, 0, 270000, 400000, 750000, 100000};
        if (spouseSelector)
            a[std::size_t(spouseSelector)] = kSpouse[spouseSelector];
        std::array<int, 7> rows = typed;
        if (ownMark)
            rows[std::size_t(ownMark)] += 1;
        if (spouseMark)
            rows[std::size_t(spouseMark)] += 1;
        if (restored && spouseSelector)
            rows[std::size_t(spouseSelector - 5)] += 1;
        std::array<int, 9> category{};
        for (int row = 1; row <= 6; ++row) {
            category[std::size_t(kCategory[row])] = rows[std::size_t(row)];
            a[std::size_t(9 + kCategory[row])] = std::int64_t{rows[std::size_t(row)]} * kRates[row];
        }
        a[16] = std::int64_t{head + 1} * 380000;
        for (int i = 1; i <= 16; ++i)
            if (i != 4)
                a[17] += a[std::size_t(i)];
        int storedHead = head;
        if (resetByTheCheck()) {
            for (int i = 6; i <= 15; ++i)
                a[std::size_t(i)] = 0;
            storedHead = 0;
        }
        Lines out;
        for (int i = 1; i <= 17; ++i)
            out.push_back(std::to_string(a[std::size_t(i)]));
        for (int c = 1; c <= 6; ++c)
            out.push_back(std::to_string(category[std::size_t(c)]));
        out.push_back(std::to_string(storedHead));
        out.push_back("0");
        for (int cell = 1; cell <= 48; ++cell) {
            if (cell == 7)
                continue;
            std::string t;
            if (cell == 1 && named)
                t = "花子";
            if (cell == 4 && ageMark)
                t = "老人";
            out.push_back("\"" + t + "\"");
        }
        out.push_back("0");
        out.push_back("0");
        for (int row = 1; row <= 6; ++row)
            out.push_back(std::to_string(typed[std::size_t(row)]));
        for (int i = 1; i <= 12; ++i)
            out.push_back("\"予備" + std::to_string(i) + "\"");
        return out;
    }
};

EarlierFile randomEarlierFile(std::mt19937& random)
{
    auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    EarlierFile f;
    f.status = below(3) == 0 ? 1 + below(7) : 0;
    for (int row = 1; row <= 6; ++row)
        f.typed[std::size_t(row)] = below(4) == 0 ? 1 + below(2) : 0;
    f.head = below(5);
    f.ownSelector = f.status != 0 && below(3) != 0;
    // The load marks the register's 障害者, 勤労学生 and 特別障害者 itself.
    if (f.status == 2 || f.status == 7)
        f.ownMark = below(3) != 0 ? 1 : 0;
    else if (f.status == 1)
        f.ownMark = below(3) != 0 ? 2 : 0;
    else
        f.ownMark = below(3) == 0 ? 1 + below(2) : 0;
    const int spouse = below(4);
    if (spouse >= 1)
        f.spouseSelector = below(2) == 0 ? 6 + below(4) : 0;
    if (spouse >= 2)
        f.spouseMark = below(2) == 0 ? 1 + below(4) : 0;
    f.restored = f.spouseSelector && below(2) == 0;
    // Her age mark pressed: the 〇 of 老人扶養 and the elderly amount.
    f.ageMark = below(4) == 0;
    if (f.ageMark && below(3) != 0) {
        f.spouseSelector = 9;
        f.spouseMark = 4;
    }
    f.named = spouse != 0 || f.ageMark;
    // Mostly a head count that holds everyone typed, as a clerk types it.
    if (below(4) != 0) {
        const int age = f.typed[4] + f.typed[5] + f.typed[6];
        const int disabled = f.typed[1] + f.typed[2] + f.typed[3];
        f.head = std::max(age, disabled) + (f.named ? 1 : 0) + below(2);
    }
    return f;
}

} // namespace

// Opening, then the ledger's save (and, where the opening did not warn, the
// operator's own "計算実行") keeps line 17; an opening that did not warn is
// one that a second opening repeats byte for byte, one that warned stored
// nothing. A file the opening keeps prints, on every statement, what it
// printed before it was opened, and that is worth its line 17 by the tax
// rules.
TEST_F(DependantsOpening, NoOpeningChangesTheStoredTotal)
{
    std::mt19937 random(20061231);
    std::map<std::string, int> warned, reasons;
    int files = 0, warnings = 0, held = 0, priced = 0, repriced = 0;
    for (int i = 0; i < 1500; ++i) {
        const EarlierFile f = randomEarlierFile(random);
        const Lines lines = f.lines();
        writeEmployee(101, f.status);
        drive.writeRecord(filePath(), lines);
        const std::string before = drive.readBytes(filePath());
        SCOPED_TRACE(f.shape());
        ++files;
        // The print window, first in a run, tells a file the opening holds.
        records::forgetTellings();
        const PrintedStatements unopened = printedStatements();
        const bool toldByThePrint = !events().empty();
        // Each file as the first opening of a run: a file told before is
        // held without a word, and a random file may repeat one.
        records::forgetTellings();
        // As the main window's selection: "データ呼出", then "計算実行".
        w->box(kEmployeeBox).setText("1");
        press(kLoadButton);
        ledgerSave();
        auto ev = events();
        ASSERT_LE(ev.size(), 1u);
        EXPECT_EQ(line(17), lines[16]);
        // The print and the batch tell what the opening holds, as it holds it.
        EXPECT_EQ(printedUnopenedAsHeld(f.status), !ev.empty());
        EXPECT_EQ(toldByThePrint, !ev.empty());
        if (!ev.empty()) {
            ++warnings;
            ++held;
            const bool refused = ev[0].find("では登録できません") != std::string::npos;
            ++reasons[std::string(refused ? "the check refuses what the file holds"
                                          : "the computation would store another total") +
                      (f.resetByTheCheck() ? ", a file the check had reset" : "")];
            if (!refused)
                ++warned[f.shape().substr(0, f.shape().find("typed"))];
            EXPECT_EQ(drive.readBytes(filePath()), before);
            if (heldForItsReason(ev[0], before))
                ++repriced;
            continue;
        }
        const std::string opened = drive.readBytes(filePath());
        // The opener's "表示" is part of the opening too.
        press(kOwnConditionsButton);
        ledgerSave();
        ev = events();
        EXPECT_EQ(line(17), lines[16]);
        if (!ev.empty()) {
            ++held;
            EXPECT_EQ(drive.readBytes(filePath()), opened);
            continue;
        }
        press(kComputeButton);
        EXPECT_EQ(line(17), lines[16]);
        press(kLoadButton);
        EXPECT_EQ(drive.readBytes(filePath()), opened);
        ASSERT_TRUE(events().empty());
        const PrintedStatements kept = printedStatements();
        EXPECT_EQ(kept, unopened);
        if (eachStatementPrices(kept, fileLines()))
            ++priced;
    }
    std::cout << warnings << " of " << files
              << " files shaped as the computation wrote them warn:\n";
    for (const auto& [reason, n] : reasons)
        std::cout << "  " << n << "  " << reason << "\n";
    // The shapes behind another total, the commonest first.
    std::vector<std::pair<int, std::string>> shapes;
    for (const auto& [shape, n] : warned)
        shapes.emplace_back(n, shape.empty() ? "(typed counts only)" : shape);
    std::sort(shapes.rbegin(), shapes.rend());
    std::cout << "another total, the commonest shapes:\n";
    for (std::size_t i = 0; i < shapes.size() && i < 12; ++i)
        std::cout << "  " << shapes[i].first << "  " << shapes[i].second << "\n";
    std::cout << "statements: " << priced << " files priced to their line 17, " << held
              << " held by the opening, " << repriced
              << " of them priced to what the clerk's own press stored\n";
    EXPECT_EQ(priced + held, files);
    EXPECT_EQ(repriced, held);
    // Most files of earlier builds open as they are: a rule that prices them
    // otherwise (a rate, a class) holds many more than these.
    EXPECT_GE(priced, kLeastPriced);
}

// Declarations stored under one register condition and opened under
// another (or none): each opens as it is and prices to its line 17, every
// disability of his that the statement marks shown by his 〇 in the window;
// or it is held, once, in words that name an amount the register no longer
// explains, and the clerk's own press stores what the words say.
TEST_F(DependantsOpening, AnotherRegisterPricesOrHoldsInItsWords)
{
    std::mt19937 random(20070101);
    constexpr int kFiles = 600;
    int priced = 0, held = 0, named = 0;
    for (int i = 0; i < kFiles; ++i) {
        const EarlierFile f = randomEarlierFile(random);
        int today = std::uniform_int_distribution<int>(0, 6)(random);
        if (today >= f.status)
            ++today;
        const Lines lines = f.lines();
        writeEmployee(101, today);
        drive.writeRecord(filePath(), lines);
        const std::string before = drive.readBytes(filePath());
        SCOPED_TRACE(f.shape() + ", opened under " +
                     (today ? yearend::kOwnConditionWords[std::size_t(today)] : "no condition"));
        records::forgetTellings();
        // The main window's choice: "データ呼出", the opener's "表示", a ledger save.
        w->box(kEmployeeBox).setText("1");
        press(kLoadButton);
        press(kOwnConditionsButton);
        ledgerSave();
        const auto ev = events();
        ASSERT_LE(ev.size(), 1u) << "one total per file: " << (ev.empty() ? "" : ev[1]);
        EXPECT_EQ(line(17), lines[16]);
        EXPECT_EQ(printedUnopenedAsHeld(today), !ev.empty());
        const auto reading = yearend::interpretDeclaration(storedRecord(), registered(today));
        if (!ev.empty()) {
            ++held;
            EXPECT_EQ(drive.readBytes(filePath()), before);
            if (!reading.unexplained.empty()) {
                ++named;
                EXPECT_NE(ev[0].find("行目）"), std::string::npos) << ev[0];
            }
            // His own 障害者 〇 beside 勤労学生 prints as it did.
            heldForItsReason(ev[0], before, !(today == 7 && f.ownMark == 1));
            continue;
        }
        EXPECT_TRUE(reading.unexplained.empty());
        const PrintedStatements printed = printedStatements();
        if (eachStatementPrices(printed, fileLines()))
            ++priced;
        const auto& own = printed.complete.own;
        EXPECT_EQ(own[yearend::kOwnDisabled] || own[yearend::kOwnWorkingStudent],
                  caption(kOwnDisabledToggle) == "〇");
        EXPECT_EQ(own[yearend::kOwnSpecialDisabled], caption(kOwnSpecialToggle) == "〇");
    }
    std::cout << "under another register: " << priced << " priced, " << held << " held, " << named
              << " of them naming an amount the register does not explain\n";
    EXPECT_EQ(priced + held, kFiles);
    EXPECT_GE(priced, kLeastPricedUnderAnotherRegister);
    EXPECT_GT(named, 0);
}

// His own 〇 beside the register's condition: what the window shows is
// what counts, is stored, prints and comes back.
TEST_F(DependantsOpening, HisOwnMarkCountsAsTheWindowShowsIt)
{
    struct Case {
        const char* what;
        int status;               // the register's
        int pressed;              // his toggle, 0 for none
        bool refused;             // the press is refused with words
        const char* total;        // after 計算実行
        bool row1, row2;          // his 〇s shown after it
        bool toldRegister;        // 計算実行 says the register's 障害者 differs
        std::vector<int> printed; // his conditions the statement marks
    } cases[] = {
        {"特別障害者 〇 beside a register 障害者",
         2,
         kOwnSpecialToggle,
         false,
         "780,000円",
         false,
         true,
         true,
         {yearend::kOwnSpecialDisabled}},
        {"障害者 〇 beside a register 特別障害者",
         1,
         kOwnDisabledToggle,
         true,
         "780,000円",
         false,
         true,
         false,
         {yearend::kOwnSpecialDisabled}},
        {"特別障害者 〇 beside a register 勤労学生",
         7,
         kOwnSpecialToggle,
         false,
         "1,050,000円",
         true,
         true,
         false,
         {yearend::kOwnSpecialDisabled, yearend::kOwnWorkingStudent}},
        {"a register 寡婦 and no file",
         4,
         0,
         false,
         "650,000円",
         false,
         false,
         false,
         {yearend::kOwnWidow}},
        {"a register 特別寡婦 and no file",
         5,
         0,
         false,
         "730,000円",
         false,
         false,
         false,
         {yearend::kOwnSpecialWidow}},
        {"a register 寡夫 and no file",
         6,
         0,
         false,
         "650,000円",
         false,
         false,
         false,
         {yearend::kOwnWidower}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeEmployee(101, c.status);
        std::filesystem::remove(drive.root() / filePath());
        records::forgetTellings();
        w->box(kEmployeeBox).setText("1");
        press(kClearButton);
        press(kLoadButton);
        events();
        if (c.pressed)
            press(c.pressed);
        EXPECT_EQ(events().size(), c.refused ? 1u : 0u);
        // Shown as they count right after the press, not only after 計算実行.
        EXPECT_EQ(caption(kOwnDisabledToggle), c.row1 ? "〇" : "");
        EXPECT_EQ(caption(kOwnSpecialToggle), c.row2 ? "〇" : "");
        w->box(kHeadCountBox).setText("0");
        press(kComputeButton);
        const auto told = events();
        EXPECT_EQ(told.size(), c.toldRegister ? 1u : 0u);
        if (c.toldRegister && !told.empty()) {
            EXPECT_NE(told[0].find("社員登録では障害者です"), std::string::npos) << told[0];
        }
        EXPECT_EQ(text(kTotalBox), c.total);
        EXPECT_EQ(caption(kOwnDisabledToggle), c.row1 ? "〇" : "");
        EXPECT_EQ(caption(kOwnSpecialToggle), c.row2 ? "〇" : "");
        const PrintedStatements printed = printedStatements();
        for (const PrintedStatement* p : {&printed.complete, &printed.dataOnly, &printed.batch}) {
            std::vector<int> marked;
            for (int s : {1, 2, 4, 5, 6, 7})
                if (p->own[std::size_t(s)])
                    marked.push_back(s);
            EXPECT_EQ(marked, c.printed) << describe(*p);
        }
        EXPECT_TRUE(eachStatementPrices(printed, fileLines()));
        // Opened again under the same register: the same 〇s and total, no hold.
        const std::string stored = drive.readBytes(filePath());
        openAsTheMainWindowDoes();
        ledgerSave();
        EXPECT_TRUE(events().empty());
        EXPECT_EQ(text(kTotalBox), c.total);
        EXPECT_EQ(caption(kOwnDisabledToggle), c.row1 ? "〇" : "");
        EXPECT_EQ(caption(kOwnSpecialToggle), c.row2 ? "〇" : "");
        EXPECT_EQ(drive.readBytes(filePath()), stored);
    }
}

// The print window tells a declaration the opening holds as what its
// statement prints: "as recorded" exactly where the persons and marks the
// statement shows are worth the stored total, else the stored total and
// that worth, which is theirs by the tax rules. Files of earlier builds,
// each under its own register or another.
TEST_F(DependantsOpening, ThePrintTellsAHeldFileAsWhatItsStatementIsWorth)
{
    std::mt19937 random(20070115);
    int asRecorded = 0, otherwise = 0, unpriced = 0;
    for (int i = 0; i < 800; ++i) {
        const EarlierFile f = randomEarlierFile(random);
        const int today = i % 2 ? std::uniform_int_distribution<int>(0, 7)(random) : f.status;
        const Lines lines = f.lines();
        writeEmployee(101, today);
        drive.writeRecord(filePath(), lines);
        SCOPED_TRACE(f.shape() + ", opened under status " + std::to_string(today));
        records::forgetTellings();
        const PrintedStatements printed = printedStatements();
        const auto ev = events();
        const printing::EmployeePrint& loaded = platform::formAs<printing::Form7>("Form7").loaded();
        const std::int64_t recorded = std::stoll(lines[16]);
        const std::int64_t worth =
            printing::statementDeductionTotal(loaded, loaded.spouseFlag == 1);
        // The statement prints 同居特別障害者 among 特別: where a count of
        // row 3 beyond its typed dependants (line 20 against line 77) may be
        // hers with no amount of hers (line 8) to say so, the rules' price
        // cannot tell which she is.
        if (std::stoll(lines[19]) > std::stoll(lines[76]) && lines[7] == "0")
            ++unpriced;
        else
            EXPECT_EQ(worth, pricedByTheTaxRules(printed.complete, lines) + 380000)
                << describe(printed.complete);
        if (!printedUnopenedAsHeld(today)) {
            EXPECT_TRUE(ev.empty());
            continue;
        }
        ASSERT_EQ(ev.size(), 1u);
        if (worth == recorded) {
            ++asRecorded;
            EXPECT_NE(ev[0].find("記録のとおりに表示し、印刷します。"), std::string::npos) << ev[0];
        } else {
            ++otherwise;
            EXPECT_NE(ev[0].find("記録されている扶養控除額合計は " + records::yenWords(recorded) +
                                 " ですが、源泉徴収票に表示し印刷する人数と〇の控除額は " +
                                 records::yenWords(worth) + " です。"),
                      std::string::npos)
                << ev[0];
        }
    }
    std::cout << "held files told by the print: " << asRecorded << " as recorded, " << otherwise
              << " with both totals; " << unpriced << " files the rules' price cannot split\n";
    EXPECT_GT(asRecorded, 0);
    EXPECT_GT(otherwise, 0);
}
