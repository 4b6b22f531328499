// "データ呼出" right after "計算実行" gives back what was stored: the same
// file and the same declaration on the screen.

#include "records/toldonce.h"
#include "tests/yearend/form5_fixture.h"
#include "tests/yearend/printedstatement.h"
#include "yearend/form5_names.h"

#include <iostream>
#include <random>
#include <sstream>

using namespace form5_test;

namespace
{

// What a load must give back, as text: the stored file, the total, the
// spouse's 〇s and condition, every age mark on its button and in its box,
// and, where `ownMarks`, the employee's 〇s. 条件変更's caption "条件変更"
// and "勤労学生" read as empty: nothing stores a working student, and
// her 〇 in the 障害者/勤労学生 row, which adds nothing, is left out.
std::string declaration(const yearend::Form5& w, const std::string& file, bool ownMarks)
{
    std::ostringstream out;
    out << "total " << w.box(23).text().toStdString() << "\n";
    QString condition = w.button(23).caption();
    const bool workingStudent = condition == QStringLiteral("勤労学生");
    if (workingStudent || condition == QStringLiteral("条件変更"))
        condition.clear();
    // Beside 勤労学生 a load names her age, which is stored.
    if (workingStudent && w.button(13).caption() == QStringLiteral("〇"))
        condition = QStringLiteral("老人扶養");
    out << "condition " << condition.toStdString() << "\n";
    for (int toggle : {25, 26, 27, 13})
        out << "Command" << toggle << " "
            << (toggle == 25 && workingStudent ? "" : w.button(toggle).caption().toStdString())
            << "\n";
    for (int row = 1; row <= 6; ++row)
        out << "age mark " << row << " "
            << w.button(yearend::markButtonOfRow(row)).caption().toStdString() << "|"
            << w.box(yearend::markBoxOfRow(row)).text().toStdString() << "\n";
    if (ownMarks)
        for (int toggle : {1, 2})
            out << "Command" << toggle << " " << w.button(toggle).caption().toStdString() << "\n";
    out << file;
    return out.str();
}

} // namespace

class DependantsReload : public DependantsWindow
{
  protected:
    void sequencesComeBackWhole(const std::vector<std::vector<int>>& registers, int sequences,
                                std::uint32_t seed);
    std::string shown(bool ownMarks = true, int key = 101)
    {
        return declaration(*w, drive.readBytes(filePath(key)), ownMarks);
    }
    // From an employee with no file, the mark cycle at 0: the head count,
    // the presses, "計算実行".
    void enter(const char* headCount, const std::vector<int>& presses)
    {
        std::filesystem::remove(drive.root() / filePath());
        press(9);
        w->box(48).setText(headCount);
        w->box(45).setText("0");
        for (int b : presses)
            press(b);
        press(3);
    }
};

// The paths on which a load used to change what was stored.
TEST_F(DependantsReload, EachPathKeepsItsTotalAndCaptions)
{
    struct Case {
        const char* what;
        const char* headCount;
        std::vector<int> presses; // 3 is "計算実行"
        const char* total;
        const char *ageMark, *condition; // Command20 and Command23 after the load
        std::vector<int> marked;         // the spouse's 〇s after the load
    } cases[] = {
        // Her age stands beside 勤労学生, which nothing stores.
        {"老人 age mark, 条件変更 to 勤労学生",
         "2",
         {20, 23},
         "1,240,000円",
         "老人",
         "老人扶養",
         {13}},
        {"勤労学生 and its 〇, stored, then the age mark emptied",
         "1",
         {23, 23, 25, 3, 19, 20},
         "760,000円",
         "",
         "条件変更",
         {}},
        {"老人 age mark, then 老人扶養's 〇 twice",
         "1",
         {20, 13, 13},
         "760,000円",
         "",
         "条件変更",
         {}},
        {"老人 age mark, then 条件変更 to the empty choice",
         "1",
         {20, 23, 23, 23, 23},
         "860,000円",
         "老人",
         "老人扶養",
         {13}},
        {"the employee's own 〇", "2", {1}, "1,410,000円", "", "条件変更", {}},
        {"老人 age mark, then 条件変更 five times",
         "1",
         {20, 23, 23, 23, 23, 23},
         "1,130,000円",
         "老人",
         "障害者",
         {25, 13}},
        {"老人 age mark alone", "1", {20}, "860,000円", "老人", "老人扶養", {13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        enter(c.headCount, c.presses);
        EXPECT_EQ(text(23), c.total);
        const std::string before = shown();
        press(9);
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(caption(20), c.ageMark);
        EXPECT_EQ(caption(23), c.condition);
        for (int b : {25, 26, 27, 13}) {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), b) != c.marked.end();
            EXPECT_EQ(caption(b), marked ? "〇" : "") << b;
        }
    }
    EXPECT_TRUE(events().empty());
}

// The employee's own 〇, where the register names none, is stored as it
// always was, as the one it adds to its row, and a load gives it back from
// there; a file written by an earlier version holds it so too.
TEST_F(DependantsReload, TheEmployeesOwnMarkComesBackFromItsRow)
{
    struct Case {
        const char* what;
        std::map<int, std::string> stored; // besides head count 2
        int marked;
        const char* total;
    } cases[] = {
        {"障害者, with a typed one beside",
         {{10, "540000"}, {16, "1140000"}, {17, "1680000"}, {18, "2"}, {75, "1"}},
         1,
         "1,680,000円"},
        {"特別障害者",
         {{11, "400000"}, {16, "1140000"}, {17, "1540000"}, {19, "1"}},
         2,
         "1,540,000円"},
        {"the typed ones only",
         {{10, "270000"}, {17, "1410000"}, {18, "1"}, {75, "1"}},
         0,
         "1,410,000円"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto stored = c.stored;
        stored[24] = "2";
        writeDeclaration(101, "H18", stored);
        press(9);
        for (int b : {1, 2})
            EXPECT_EQ(caption(b), b == c.marked ? "〇" : "") << b;
        EXPECT_EQ(text(80) == "1", c.marked == 1);
        EXPECT_EQ(text(81) == "1", c.marked == 2);
        EXPECT_EQ(text(23), c.total);
        EXPECT_EQ(fileLines()[16], stored[17]);
    }

    // Marked on the screen, then unmarked by its second press.
    for (int presses : {1, 2}) {
        SCOPED_TRACE(presses);
        enter("2", std::vector<int>(std::size_t(presses), 2));
        const std::string before = shown();
        press(9);
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(caption(2), presses == 1 ? "〇" : "");
    }
    EXPECT_TRUE(events().empty());
}

// The register's 〇 counts by its amount from the load on, as after "表示",
// so a press of it cannot change what the next load gives back; a stored
// amount for the employee's condition is restored as it always was.
TEST_F(DependantsReload, TheRegistersMarkCountsByItsAmount)
{
    struct Case {
        int status;
        std::map<int, std::string> stored; // besides head count 1
        int amountIndex;
        std::int32_t amount;
        const char* total;
    } cases[] = {
        // Written with the 〇 counted in its row: the same total by the amount.
        {2,
         {{10, "270000"}, {17, "1030000"}, {18, "1"}},
         yearend::kEmployeeDisabled,
         270000,
         "1,030,000円"},
        {7, {{2, "270000"}, {17, "1030000"}}, yearend::kEmployeeDisabled, 270000, "1,030,000円"},
        {1,
         {{3, "400000"}, {17, "1160000"}},
         yearend::kEmployeeSpecialDisabled,
         400000,
         "1,160,000円"},
        // A stored amount holds his condition: the register's 〇 adds nothing.
        {2,
         {{2, "270000"}, {10, "0"}, {17, "1030000"}},
         yearend::kEmployeeDisabled,
         270000,
         "1,030,000円"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        writeEmployee(101, c.status);
        auto stored = c.stored;
        stored[16] = "760000";
        stored[24] = "1";
        writeDeclaration(101, "H18", stored);
        press(9);
        EXPECT_EQ(w->amounts[c.amountIndex], c.amount);
        EXPECT_EQ(text(23), c.total);
        EXPECT_EQ(fileLines()[17], "0");
        const std::string before = shown(false);
        for (int i = 0; i < 2; ++i)
            press(c.status == 1 ? 2 : 1);
        press(3);
        EXPECT_EQ(text(23), c.total);
        press(9);
        EXPECT_EQ(shown(false), before);
    }

    // With no file the register's amount is there for the first "計算実行".
    writeEmployee(101, 2);
    std::filesystem::remove(drive.root() / filePath());
    press(9);
    EXPECT_FALSE(drive.exists(filePath()));
    w->box(48).setText("1");
    press(1);
    press(3);
    EXPECT_EQ(text(23), "1,030,000円");
    EXPECT_EQ(fileLines()[1], "270000");
    EXPECT_TRUE(events().empty());
}

// A spouse's 〇 that a file holds only in a 合計 row, with no amount (as
// files written before her 〇 set her amount hold it), is given back from
// the row's amount: she takes the row's share beyond its typed dependants
// as her amount, and the total stays. In the 障害者 row the share is the
// employee's first: his own 〇 stands beside his 寡婦.
TEST_F(DependantsReload, ASpouseHeldOnlyInARowIsKept)
{
    struct Case {
        const char* what;
        int status;                        // the register's
        std::map<int, std::string> stored; // besides head count 1
        const char* total;
        int marked;     // the 〇 after the load
        int amountLine; // the line her share moved to, 0 for none
        const char* amount;
    } cases[] = {
        {"同居特別障害者",
         0,
         {{12, "750000"}, {17, "1510000"}, {20, "1"}},
         "1,510,000円",
         27,
         8,
         "750000"},
        {"老人扶養", 0, {{14, "100000"}, {17, "860000"}, {22, "1"}}, "860,000円", 13, 9, "100000"},
        {"障害者 beside the employee's 寡婦",
         4,
         {{2, "270000"}, {10, "270000"}, {17, "1300000"}, {18, "1"}},
         "1,300,000円",
         1,
         0,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeEmployee(101, c.status);
        auto stored = c.stored;
        stored[16] = "760000";
        stored[24] = "1";
        writeDeclaration(101, "H18", stored);
        press(9);
        for (int b : {1, 2, 25, 26, 27, 13})
            EXPECT_EQ(caption(b), b == c.marked ? "〇" : "") << b;
        EXPECT_EQ(caption(20), c.marked == 13 ? "老人" : "");
        EXPECT_EQ(text(23), c.total);
        const auto lines = fileLines();
        EXPECT_EQ(lines[16], stored[17]);
        for (int line = 6; line <= 9; ++line)
            EXPECT_EQ(lines[line - 1], line == c.amountLine ? c.amount : "0") << line;
        if (c.amountLine) {
            for (int line = 10; line <= 15; ++line)
                EXPECT_EQ(lines[line - 1], "0") << line;
        }
        const std::string before = shown(false);
        press(9);
        EXPECT_EQ(shown(false), before);
    }
    EXPECT_TRUE(events().empty());
}

namespace
{

// The buttons an operator presses in the window, but for the clear, the
// previous year, END, the reference and the opener's own.
const int kButtons[] = {1,  2,  3,  5,  6,  8,  9,  13, 15, 16, 17, 18,
                        19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30};
// The spouse's buttons come up more often: they are what a load restores.
const int kSpouseButtons[] = {13, 20, 23, 25, 26, 27};

// Typed texts that convert and that a record can hold.
const char* const kCounts[] = {"", "0", "1", "2", "3", "２", "1.5", "-1"};
const char* const kIncomes[] = {"", "0", "380000", "1,200,000", "７５００００"};
const char* const kTexts[] = {"",   "花子",           "山田 太郎",       "長男",
                              "ｶﾅ", "昭和15年1月2日", "東京都港区1-2-3", "会社員"};

template <typename T, std::size_t N> const T& pick(std::mt19937& random, const T (&from)[N])
{
    return from[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

} // namespace

// Random press sequences, each ending with a "計算実行" that stores, then
// "データ呼出": the load stores the same bytes and shows the same
// declaration, for an employee with no condition in the register and for
// one with each register of `registers` in turn. What was stored, the
// opening holds with its warning, or every statement prints at what it is
// worth by the tax rules.
void DependantsReload::sequencesComeBackWhole(const std::vector<std::vector<int>>& registers,
                                              int sequences, std::uint32_t seed)
{
    int priced = 0, held = 0;
    std::mt19937 random(seed);
    // The boxes the operator types into: the counts, the spouse's income
    // and the grid's texts (the mark boxes are hidden).
    std::vector<int> countBoxes = {48}, textBoxes = {21};
    for (const auto& row : yearend::form5::kConditionTable)
        countBoxes.push_back(row.count);
    textBoxes.insert(textBoxes.end(), countBoxes.begin(), countBoxes.end());
    for (int cell = 1; cell <= 48; ++cell)
        if (cell % 8 != 4 && cell != 7)
            textBoxes.push_back(yearend::gridBox(cell));

    for (int sequence = 0; sequence < sequences; ++sequence) {
        // Employee 1 has no condition in the register, employee 2 each in turn.
        const bool registered = sequence % 2 == 1;
        const int key = registered ? 102 : 101;
        const std::vector<int> statuses =
            registered ? registers[std::size_t(sequence / 2) % registers.size()]
                       : std::vector<int>{};
        writeEmployee(key, statuses);
        if (sequence % 5 < 2)
            std::filesystem::remove(drive.root() / filePath(key));
        // As the main window opens the window.
        w->box(162).setText(registered ? "2" : "1");
        for (int b : {36, 10, 9, 22})
            press(b);
        std::ostringstream steps;
        steps << "sequence " << sequence << ", status";
        for (int s : statuses)
            steps << " " << s;
        steps << ":";
        const int length = std::uniform_int_distribution<int>(1, 30)(random);
        for (int step = 0; step < length; ++step) {
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            if (kind < 4) {
                const int b = pick(random, kButtons);
                steps << " " << b;
                press(b);
            } else if (kind < 7) {
                const int b = pick(random, kSpouseButtons);
                steps << " " << b;
                press(b);
            } else {
                const int n = textBoxes[std::uniform_int_distribution<std::size_t>(
                    0, textBoxes.size() - 1)(random)];
                const bool count =
                    std::find(countBoxes.begin(), countBoxes.end(), n) != countBoxes.end();
                const char* typed = n == 21 ? pick(random, kIncomes)
                                    : count ? pick(random, kCounts)
                                            : pick(random, kTexts);
                steps << " Text" << n << "=\"" << typed << "\"";
                w->box(n).setText(QString::fromUtf8(typed));
            }
        }
        // His special 〇 beside the register's 障害者 is stored, with a word
        // that the register is to be corrected, a condition of the register
        // that does not count is said so, and a held total the presses
        // changed is replaced once the clerk says yes to its words; nothing
        // else is said.
        auto refusals = [this] {
            auto ev = events();
            ev.erase(
                std::remove_if(ev.begin(), ev.end(),
                               [](const std::string& e) {
                                   return e.find("社員登録では障害者です") != std::string::npos ||
                                          (e.find("数えていません（") != std::string::npos &&
                                           e.find("のままにしています") == std::string::npos) ||
                                          (e.find("で登録しますか。") != std::string::npos &&
                                           e.find("reply=OK") != std::string::npos);
                               }),
                ev.end());
            return ev;
        };
        events();
        press(3);
        if (!refusals().empty()) {
            // More conditions than persons: a head count that holds them all.
            w->box(48).setText("30");
            steps << " Text48=\"30\" 3";
            press(3);
        }
        ASSERT_TRUE(refusals().empty()) << steps.str();
        const std::string before = shown(!registered, key);
        const std::string stored = drive.readBytes(filePath(key));
        press(9);
        ASSERT_EQ(shown(!registered, key), before) << steps.str();
        {
            auto ev = refusals();
            ASSERT_TRUE(ev.empty()) << steps.str() << "\n" << (ev.empty() ? "" : ev[0]);
        }
        // The ledger's save presses "計算実行" too: the same bytes.
        auto own = w->button(30).onClick;
        w->button(30).onClick = [this] { press(3); };
        press(30);
        w->button(30).onClick = own;
        ASSERT_EQ(drive.readBytes(filePath(key)), stored) << steps.str();
        ASSERT_TRUE(events().empty()) << steps.str();

        SCOPED_TRACE(steps.str());
        // Each sequence's file as the first opening of a run: a file held
        // and told before is held without a word, and sequences repeat files.
        records::forgetTellings();
        openAsTheMainWindowDoes();
        if (!refusals().empty())
            ++held;
        else if (eachStatementPrices(printedStatements(key % 100), fileLines(key)))
            ++priced;
    }
    std::cout << "statements: " << priced << " stored declarations priced to their line 17, "
              << held << " held by the opening\n";
    EXPECT_EQ(priced + held, sequences);
    // A declaration the window stored itself opens as it is, under the same
    // register: none is held.
    EXPECT_EQ(priced, sequences);
}

TEST_F(DependantsReload, RandomSequencesComeBackWhole)
{
    std::vector<std::vector<int>> registers;
    for (int status = 1; status <= 7; ++status)
        registers.push_back({status});
    sequencesComeBackWhole(registers, 2000, 20061231);
}

// The same under a register naming two or more of his conditions, as a
// record edited outside the program may: every pair, and all of them.
TEST_F(DependantsReload, RandomSequencesUnderSeveralConditionsComeBackWhole)
{
    std::vector<std::vector<int>> registers;
    for (int first = 1; first <= 7; ++first)
        for (int second = first + 1; second <= 7; ++second)
            registers.push_back({first, second});
    registers.push_back({1, 2, 3, 4, 5, 6, 7});
    sequencesComeBackWhole(registers, 1000, 20070315);
}
