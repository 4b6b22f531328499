// A declaration under the employee register as it stands today: who holds a
// share of the 障害者 rows follows what the file stores, not the register,
// so no spouse is given a condition nobody declared and none loses hers;
// and a register naming several of his conditions (a record edited outside
// the program) is counted, shown, stored and printed alike.

#include "printing/form7.h"
#include "records/toldonce.h"
#include "tests/yearend/form5_fixture.h"
#include "tests/yearend/printedstatement.h"
#include "yearend/form5_names.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/dependantsreading.h"

using namespace form5_test;
using namespace yearend::form5;
using yearend::kOwnDisabled;
using yearend::kOwnElderly;
using yearend::kOwnSpecialDisabled;
using yearend::kOwnSpecialWidow;
using yearend::kOwnWidow;
using yearend::kOwnWidower;
using yearend::kOwnWorkingStudent;

namespace
{

std::string describe(const std::vector<int>& statuses)
{
    std::string out = "register";
    for (int s : statuses)
        out += std::string(" ") + yearend::kOwnConditionWords[std::size_t(s)];
    return statuses.empty() ? out + " empty" : out;
}

// The statuses each copy of every statement marks, in the register's order.
std::vector<int> ownMarks(const PrintedStatements& printed)
{
    std::vector<int> marked;
    for (int s = 1; s <= 7; ++s)
        if (printed.complete.own[std::size_t(s)])
            marked.push_back(s);
    for (const PrintedStatement* p : {&printed.dataOnly, &printed.batch})
        for (int s = 1; s <= 7; ++s)
            EXPECT_EQ(p->own[std::size_t(s)], printed.complete.own[std::size_t(s)]) << s;
    return marked;
}

// The words the print window's Label29 shows for `statuses`.
std::string joined(const std::vector<int>& statuses)
{
    std::string out;
    for (int s : statuses)
        out += (out.empty() ? "" : "・") + std::string(yearend::kOwnConditionWords[std::size_t(s)]);
    return out;
}

// A hold names what it found and where to correct it.
void expectACause(const std::string& words)
{
    EXPECT_NE(words.find("てください。"), std::string::npos) << words;
    const std::string instead = "で登録します。";
    const auto from = words.find(instead);
    ASSERT_NE(from, std::string::npos) << words;
    EXPECT_NE(words.find("行目", from), std::string::npos) << words;
}

} // namespace

class DependantsRegister : public DependantsWindow
{
  protected:
    std::string line(int n) { return fileLines()[std::size_t(n - 1)]; }
    // A caption of the print window, as the last printedStatements() left it:
    // the words, whatever lines a list too long for one runs over.
    static std::string label(const char* name)
    {
        return platform::ctl<platform::Label>(std::string("Form7.") + name)
            .caption()
            .replace(u'\n', u'・')
            .toStdString();
    }
    // What the window stores and shows, the print window and every
    // statement say alike: each of his conditions the total counts is
    // marked, and shown by his 〇 where it has one.
    void windowAndPrintsAgree()
    {
        const PrintedStatements printed = printedStatements();
        EXPECT_TRUE(eachStatementPrices(printed, fileLines()));
        const std::vector<int> marked = ownMarks(printed);
        auto has = [&marked](int s) {
            return std::find(marked.begin(), marked.end(), s) != marked.end();
        };
        EXPECT_EQ(caption(kOwnDisabledToggle) == "〇",
                  has(kOwnDisabled) || has(kOwnWorkingStudent));
        EXPECT_EQ(caption(kOwnSpecialToggle) == "〇", has(kOwnSpecialDisabled));
        EXPECT_EQ(label("Label29"), joined(marked));
    }
    // Whether the print window and the batch, which print the file
    // unopened, tell it as one the opening holds.
    bool printedAsHeld(const std::vector<int>& statuses)
    {
        yearend::OwnConditions own;
        for (int s : statuses)
            own.status[std::size_t(s)] = yearend::kOwnConditionWords[std::size_t(s)];
        const auto stored = yearend::readDependantsFile(
            drive.root() / filePath(), yearend::DependantsReader::WholeDeclaration);
        EXPECT_TRUE(stored.ok());
        return yearend::openingHolds(stored.record, own);
    }
    // As the main window opens the window for employee 1, as the first
    // opening of a run.
    Lines open()
    {
        records::forgetTellings();
        w->box(kEmployeeBox).setText("1");
        openAsTheMainWindowDoes();
        return events();
    }
};

// The families of the tax rules' own examples, stored one way and opened
// under registers that say another: the spouse keeps exactly what the file
// declares of her, his own 〇 stays his or counts for no one, and the print
// window and every statement say what the window shows.
TEST_F(DependantsRegister, NoSpouseIsGivenAConditionNobodyDeclared)
{
    // His own 障害者 〇, a named spouse with no condition of hers and a
    // 特定 child, stored under an empty register.
    const std::map<int, std::string> hisMark = {{10, "270000"},  {13, "250000"},   {16, "1140000"},
                                                {17, "1660000"}, {18, "1"},        {21, "1"},
                                                {24, "2"},       {26, "\"花子\""}, {79, "1"}};
    // As an earlier build's computation stored a registered 特別障害者 whose
    // spouse's own 〇 counted in the 障害者 row, with no amount of hers.
    const std::map<int, std::string> partsShape = {{3, "400000"},   {10, "270000"}, {16, "760000"},
                                                   {17, "1430000"}, {18, "1"},      {24, "1"},
                                                   {26, "\"花子\""}};
    // As a registered 寡婦 stores her own 障害者 〇 beside a named spouse.
    const std::map<int, std::string> widowsMark = {{2, "270000"},   {10, "270000"}, {16, "760000"},
                                                   {17, "1300000"}, {18, "1"},      {24, "1"},
                                                   {26, "\"花子\""}};
    struct Case {
        const char* what;
        const std::map<int, std::string>* file;
        std::vector<int> statuses;
        const char* held;         // what the clerk's 計算実行 stores, nullptr: not held
        bool hers;                // her 障害者 〇 (Command25), Label20 and the statements
        bool row1, row2;          // his 〇s after the opening
        std::vector<int> printed; // his conditions on Form7 and every statement
        const char* stores;       // line 17 after the clerk's 計算実行
    } cases[] = {
        {"his 〇, the register unchanged",
         &hisMark,
         {},
         nullptr,
         false,
         true,
         false,
         {kOwnDisabled},
         "1660000"},
        {"his 〇, the register now 特別障害者",
         &hisMark,
         {kOwnSpecialDisabled},
         "1,790,000円",
         false,
         false,
         true,
         {},
         "1790000"},
        {"his 〇, the register now 寡婦",
         &hisMark,
         {kOwnWidow},
         "1,930,000円",
         false,
         true,
         false,
         {kOwnDisabled},
         "1930000"},
        {"an earlier build's file, the register unchanged",
         &partsShape,
         {kOwnSpecialDisabled},
         nullptr,
         true,
         false,
         true,
         {kOwnSpecialDisabled},
         "1430000"},
        {"an earlier build's file, the register emptied",
         &partsShape,
         {},
         "1,030,000円",
         true,
         false,
         false,
         {},
         "1030000"},
        {"an earlier build's file, the register now 寡婦",
         &partsShape,
         {kOwnWidow},
         "1,300,000円",
         true,
         false,
         false,
         {},
         "1300000"},
        {"an earlier build's file, the register now 障害者",
         &partsShape,
         {kOwnDisabled},
         "1,300,000円",
         true,
         true,
         false,
         {},
         "1300000"},
        {"寡婦's 〇, the register unchanged",
         &widowsMark,
         {kOwnWidow},
         nullptr,
         false,
         true,
         false,
         {kOwnDisabled, kOwnWidow},
         "1300000"},
        // Amount 2 read as nothing, or as 障害者: the 〇 may be his or hers,
        // and counts for no one.
        {"寡婦's 〇, the register emptied",
         &widowsMark,
         {},
         "760,000円",
         false,
         false,
         false,
         {},
         "760000"},
        {"寡婦's 〇, the register now 障害者",
         &widowsMark,
         {kOwnDisabled},
         "1,030,000円",
         false,
         true,
         false,
         {kOwnDisabled},
         "1030000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + describe(c.statuses));
        writeEmployee(101, c.statuses);
        writeDeclaration(101, "H18", *c.file);
        const std::string before = drive.readBytes(filePath());
        // Printed unopened, then opened as the main window opens it.
        records::forgetTellings();
        const PrintedStatements unopened = printedStatements();
        events();
        EXPECT_EQ(printedAsHeld(c.statuses), c.held != nullptr);
        const Lines told = open();
        ASSERT_EQ(told.size(), c.held ? 1u : 0u) << (told.empty() ? "" : told[0]);
        if (c.held) {
            EXPECT_NE(told[0].find("記録されている扶養控除額合計 " +
                                   records::formatAmount(std::stoi(c.file->at(17))) + "円"),
                      std::string::npos)
                << told[0];
            EXPECT_NE(told[0].find(std::string("「計算実行」を押すと ") + c.held),
                      std::string::npos)
                << told[0];
            expectACause(told[0]);
            EXPECT_EQ(drive.readBytes(filePath()), before);
        }
        EXPECT_EQ(caption(spouseToggle(yearend::kRowDisabled)), c.hers ? "〇" : "");
        EXPECT_EQ(caption(kOwnDisabledToggle), c.row1 ? "〇" : "");
        EXPECT_EQ(caption(kOwnSpecialToggle), c.row2 ? "〇" : "");
        // Her disability prints exactly where the file declares it; no
        // disability of his the file does not count.
        const PrintedStatements printed = printedStatements();
        EXPECT_EQ(printed, unopened);
        EXPECT_EQ(printed.complete.counts[4], c.hers ? 1 : 0) << describe(printed.complete);
        EXPECT_EQ(label("Label20"), c.hers ? "1" : "");
        EXPECT_EQ(ownMarks(printed), c.printed);
        EXPECT_EQ(label("Label29"), joined(c.printed));
        if (!c.held) {
            EXPECT_TRUE(eachStatementPrices(printed, fileLines()));
        }

        // The clerk's 計算実行 stores what the words said; the next opening
        // under the same register holds nothing, and the window, Form7 and
        // the statements say one thing.
        press(kComputeButton);
        events();
        EXPECT_EQ(line(17), c.stores);
        const std::string stored = drive.readBytes(filePath());
        EXPECT_TRUE(open().empty());
        EXPECT_EQ(drive.readBytes(filePath()), stored);
        EXPECT_EQ(caption(spouseToggle(yearend::kRowDisabled)), c.hers ? "〇" : "");
        windowAndPrintsAgree();
        EXPECT_EQ(label("Label20"), c.hers ? "1" : "");
    }
}

// Her 〇 in the 特別障害者 row beside his registered 障害者 that amount 2
// holds, as the window stores it with and without his 〇 of the register in
// the 障害者 row: her 特別障害者 is shown and printed as hers, he is never
// 特別障害者 and no box asks to register him so; the file that counts him
// once is not held, and 計算実行 stores its own total.
TEST_F(DependantsRegister, HerSpecialDisabilityBesideHisRegisteredDisabilityStaysHers)
{
    const std::map<int, std::string> once = {{2, "270000"},   {11, "400000"}, {16, "760000"},
                                             {17, "1430000"}, {19, "1"},      {24, "1"},
                                             {26, "\"花子\""}};
    std::map<int, std::string> twice = once;
    twice[10] = "270000";
    twice[17] = "1700000";
    twice[18] = "1";
    const struct {
        const char* what;
        const std::map<int, std::string>* file;
        bool held;
    } shapes[] = {{"his 〇 of the register off", &once, false},
                  {"his 〇 of the register on", &twice, true}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.what);
        writeEmployee(101, kOwnDisabled);
        writeDeclaration(101, "H18", *shape.file);
        const std::string before = drive.readBytes(filePath());
        EXPECT_EQ(printedAsHeld({kOwnDisabled}), shape.held);
        const Lines told = open();
        ASSERT_EQ(told.size(), shape.held ? 1u : 0u) << (told.empty() ? "" : told[0]);
        if (shape.held) {
            EXPECT_NE(told[0].find("「計算実行」を押すと 1,430,000円 で登録します。"),
                      std::string::npos)
                << told[0];
            EXPECT_EQ(drive.readBytes(filePath()), before);
        }
        // Not held, the opening stores her share in her amount: the money
        // is the file's.
        EXPECT_EQ(line(17), shape.file->at(17));
        EXPECT_EQ(caption(spouseToggle(yearend::kRowSpecialDisabled)), "〇");
        EXPECT_EQ(caption(kOwnDisabledToggle), "〇");
        EXPECT_EQ(caption(kOwnSpecialToggle), "");
        const PrintedStatements printed = printedStatements();
        EXPECT_EQ(printed.complete.counts[3], 1) << describe(printed.complete);
        EXPECT_EQ(ownMarks(printed), std::vector<int>{kOwnDisabled});
        EXPECT_EQ(label("Label29"), "障害者");

        press(kComputeButton);
        for (const std::string& e : events())
            EXPECT_EQ(e.find("特別障害者として登録しました"), std::string::npos) << e;
        EXPECT_EQ(line(17), "1430000");
        EXPECT_EQ(line(2), "270000");
        EXPECT_EQ(line(7), "400000");
        EXPECT_TRUE(open().empty());
        EXPECT_EQ(caption(kOwnSpecialToggle), "");
        windowAndPrintsAgree();
    }
}

// A register naming several of his conditions, as a record edited outside
// the program may: a disability beside 寡婦, 寡夫, 特別寡婦 or 勤労学生 and
// 特別寡婦 beside 勤労学生 count together; of two that exclude each other one
// counts; 寡婦 or 寡夫 beside 勤労学生, which the file holds in one line,
// count as the 勤労学生, and what does not count is said at the opening and
// at 計算実行. His 〇s, line 17, the print window and every statement agree,
// and the next opening under the same register holds nothing.
TEST_F(DependantsRegister, ARegisterOfSeveralConditionsIsCountedShownAndPrintedAlike)
{
    struct Case {
        std::vector<int> statuses;
        int pressed;       // his toggle pressed after the opening, 0 for none
        const char* total; // head count 0
        bool row1, row2;   // his 〇s
        std::vector<int> printed;
        std::vector<int> notCounted; // named at the opening and at 計算実行
    } cases[] = {
        {{kOwnSpecialDisabled, kOwnDisabled},
         0,
         "780,000円",
         false,
         true,
         {kOwnSpecialDisabled},
         {kOwnDisabled}},
        {{kOwnSpecialDisabled, kOwnWidow},
         0,
         "1,050,000円",
         false,
         true,
         {kOwnSpecialDisabled, kOwnWidow},
         {}},
        {{kOwnSpecialDisabled, kOwnSpecialWidow},
         0,
         "1,130,000円",
         false,
         true,
         {kOwnSpecialDisabled, kOwnSpecialWidow},
         {}},
        {{kOwnSpecialDisabled, kOwnWidower},
         0,
         "1,050,000円",
         false,
         true,
         {kOwnSpecialDisabled, kOwnWidower},
         {}},
        {{kOwnSpecialDisabled, kOwnWorkingStudent},
         0,
         "1,050,000円",
         true,
         true,
         {kOwnSpecialDisabled, kOwnWorkingStudent},
         {}},
        {{kOwnDisabled, kOwnWidow}, 0, "920,000円", true, false, {kOwnDisabled, kOwnWidow}, {}},
        {{kOwnDisabled, kOwnSpecialWidow},
         0,
         "1,000,000円",
         true,
         false,
         {kOwnDisabled, kOwnSpecialWidow},
         {}},
        {{kOwnDisabled, kOwnWidower}, 0, "920,000円", true, false, {kOwnDisabled, kOwnWidower}, {}},
        {{kOwnDisabled, kOwnWorkingStudent},
         0,
         "920,000円",
         true,
         false,
         {kOwnDisabled, kOwnWorkingStudent},
         {}},
        {{kOwnWidow, kOwnSpecialWidow},
         0,
         "730,000円",
         false,
         false,
         {kOwnSpecialWidow},
         {kOwnWidow}},
        {{kOwnWidow, kOwnWidower}, 0, "650,000円", false, false, {kOwnWidow}, {kOwnWidower}},
        {{kOwnSpecialWidow, kOwnWidower},
         0,
         "730,000円",
         false,
         false,
         {kOwnSpecialWidow},
         {kOwnWidower}},
        {{kOwnWidow, kOwnWorkingStudent},
         0,
         "650,000円",
         true,
         false,
         {kOwnWorkingStudent},
         {kOwnWidow}},
        {{kOwnWidower, kOwnWorkingStudent},
         0,
         "650,000円",
         true,
         false,
         {kOwnWorkingStudent},
         {kOwnWidower}},
        {{kOwnSpecialWidow, kOwnWorkingStudent},
         0,
         "1,000,000円",
         true,
         false,
         {kOwnSpecialWidow, kOwnWorkingStudent},
         {}},
        // 老年者 counts nothing and prints as registered.
        {{kOwnDisabled, kOwnElderly}, 0, "650,000円", true, false, {kOwnDisabled, kOwnElderly}, {}},
        {{kOwnDisabled, kOwnWidow, kOwnWorkingStudent},
         0,
         "920,000円",
         true,
         false,
         {kOwnDisabled, kOwnWorkingStudent},
         {kOwnWidow}},
        {{kOwnSpecialDisabled, kOwnDisabled, kOwnWidow, kOwnSpecialWidow, kOwnWidower,
          kOwnWorkingStudent},
         0,
         "1,400,000円",
         true,
         true,
         {kOwnSpecialDisabled, kOwnSpecialWidow, kOwnWorkingStudent},
         {kOwnDisabled, kOwnWidow, kOwnWidower}},
        // His special 〇 raises the register's 障害者 his 〇 holds: one
        // disability, the special one.
        {{kOwnDisabled, kOwnWidow},
         kOwnSpecialToggle,
         "1,050,000円",
         false,
         true,
         {kOwnSpecialDisabled, kOwnWidow},
         {}},
        {{kOwnDisabled, kOwnWorkingStudent},
         kOwnSpecialToggle,
         "1,050,000円",
         true,
         true,
         {kOwnSpecialDisabled, kOwnWorkingStudent},
         {}},
        // The register's disability beside his amount is the register's:
        // his 〇 pressed twice does not take it away.
        {{kOwnDisabled, kOwnWidow},
         -kOwnDisabledToggle,
         "920,000円",
         true,
         false,
         {kOwnDisabled, kOwnWidow},
         {}},
        // His own 障害者 〇 beside the register's 特別寡婦 and 寡婦.
        {{kOwnWidow, kOwnSpecialWidow},
         kOwnDisabledToggle,
         "1,000,000円",
         true,
         false,
         {kOwnDisabled, kOwnSpecialWidow},
         {kOwnWidow}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.statuses) + (c.pressed ? ", his 〇 pressed" : ""));
        writeEmployee(101, c.statuses);
        std::filesystem::remove(drive.root() / filePath());
        auto tellsNotCounted = [&c](const Lines& told) {
            std::size_t telling = 0;
            for (const auto& t : told)
                if (t.find("数えていません") != std::string::npos) {
                    ++telling;
                    for (int s : c.notCounted)
                        EXPECT_NE(t.find(std::string("条件の") +
                                         yearend::kOwnConditionWords[std::size_t(s)] + "は"),
                                  std::string::npos)
                            << t;
                }
            EXPECT_EQ(telling, c.notCounted.empty() ? 0u : 1u);
        };
        Lines told = open();
        EXPECT_EQ(told.size(), c.notCounted.empty() ? 0u : 1u);
        tellsNotCounted(told);
        for (int i = 0; i < (c.pressed < 0 ? 2 : c.pressed ? 1 : 0); ++i)
            press(std::abs(c.pressed));
        w->box(kHeadCountBox).setText("0");
        press(kComputeButton);
        told = events();
        tellsNotCounted(told);
        EXPECT_EQ(text(kTotalBox), c.total);
        EXPECT_EQ(caption(kOwnDisabledToggle), c.row1 ? "〇" : "");
        EXPECT_EQ(caption(kOwnSpecialToggle), c.row2 ? "〇" : "");
        const PrintedStatements printed = printedStatements();
        EXPECT_EQ(ownMarks(printed), c.printed);
        EXPECT_EQ(label("Label29"), joined(c.printed));
        EXPECT_TRUE(eachStatementPrices(printed, fileLines()));

        // Opened again under the same register: nothing held, the same
        // bytes, 〇s and total.
        const std::string stored = drive.readBytes(filePath());
        EXPECT_FALSE(printedAsHeld(c.statuses));
        told = open();
        for (const auto& t : told)
            EXPECT_EQ(t.find("のままにしています"), std::string::npos) << t;
        tellsNotCounted(told);
        w->button(kTotalLabelButton).onClick = [this] { press(kComputeButton); };
        press(kTotalLabelButton);
        EXPECT_TRUE(events().empty());
        EXPECT_EQ(drive.readBytes(filePath()), stored);
        EXPECT_EQ(text(kTotalBox), c.total);
        EXPECT_EQ(caption(kOwnDisabledToggle), c.row1 ? "〇" : "");
        EXPECT_EQ(caption(kOwnSpecialToggle), c.row2 ? "〇" : "");
        EXPECT_EQ(ownMarks(printedStatements()), c.printed);
    }
}

// Files earlier builds stored under a register naming two of his
// conditions (each stored the register's last condition by its amount, and
// his disability by his 〇 only where a load had set its flag): each opens
// as it is, or is held in words that name the cause, and the clerk's
// 計算実行 stores what the words say, from which on nothing is held and all
// agree.
TEST_F(DependantsRegister, FilesEarlierRulesStoredUnderTwoConditionsOpenAsTheyAreOrAreHeld)
{
    struct Case {
        const char* what;
        std::vector<int> statuses;
        std::map<int, std::string> stored; // head count 0
        const char* held;                  // what 計算実行 stores; nullptr: not held
        std::vector<int> printed;          // where not held
    } cases[] = {
        {"the first store, his 〇 not yet counted",
         {kOwnDisabled, kOwnWidow},
         {{2, "270000"}, {17, "650000"}},
         "920,000円",
         {}},
        {"opened again, his 〇 counted",
         {kOwnDisabled, kOwnWidow},
         {{2, "270000"}, {10, "270000"}, {17, "920000"}, {18, "1"}},
         nullptr,
         {kOwnDisabled, kOwnWidow}},
        {"his special 〇 pressed",
         {kOwnDisabled, kOwnWidow},
         {{2, "270000"}, {11, "400000"}, {17, "1050000"}, {19, "1"}},
         nullptr,
         {kOwnSpecialDisabled, kOwnWidow}},
        {"his special 〇 and the register's 〇 both counted",
         {kOwnDisabled, kOwnWidow},
         {{2, "270000"}, {10, "270000"}, {11, "400000"}, {17, "1320000"}, {18, "1"}, {19, "1"}},
         "1,050,000円",
         {}},
        {"the first store, 障害者 by amount 2",
         {kOwnSpecialDisabled, kOwnDisabled},
         {{2, "270000"}, {17, "650000"}},
         "780,000円",
         {}},
        {"raised by his special 〇",
         {kOwnSpecialDisabled, kOwnDisabled},
         {{11, "400000"}, {17, "780000"}, {19, "1"}},
         nullptr,
         {kOwnSpecialDisabled}},
        {"amount 2 and his special 〇 both counted",
         {kOwnSpecialDisabled, kOwnDisabled},
         {{2, "270000"}, {11, "400000"}, {17, "1050000"}, {19, "1"}},
         "780,000円",
         {}},
        {"the first store, his 〇 not yet counted",
         {kOwnSpecialDisabled, kOwnWidow},
         {{2, "270000"}, {17, "650000"}},
         "1,050,000円",
         {}},
        {"opened again, his 〇 counted",
         {kOwnSpecialDisabled, kOwnWidow},
         {{2, "270000"}, {11, "400000"}, {17, "1050000"}, {19, "1"}},
         nullptr,
         {kOwnSpecialDisabled, kOwnWidow}},
        {"勤労学生 by amount 2",
         {kOwnWidow, kOwnWorkingStudent},
         {{2, "270000"}, {17, "650000"}},
         nullptr,
         {kOwnWorkingStudent}},
        {"寡婦 by amount 2",
         {kOwnWidow, kOwnWidower},
         {{2, "270000"}, {17, "650000"}},
         nullptr,
         {kOwnWidow}},
        {"勤労学生 by amount 2, no 特別寡婦",
         {kOwnSpecialWidow, kOwnWorkingStudent},
         {{2, "270000"}, {17, "650000"}},
         "1,000,000円",
         {}},
        {"勤労学生 by amount 2 and by his 〇",
         {kOwnSpecialWidow, kOwnWorkingStudent},
         {{2, "270000"}, {10, "270000"}, {17, "920000"}, {18, "1"}},
         "1,000,000円",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + describe(c.statuses));
        writeEmployee(101, c.statuses);
        auto stored = c.stored;
        stored[16] = "380000";
        writeDeclaration(101, "H18", stored);
        const std::string before = drive.readBytes(filePath());
        EXPECT_EQ(printedAsHeld(c.statuses), c.held != nullptr);
        const Lines told = open();
        std::vector<std::string> holds;
        for (const auto& t : told)
            if (t.find("のままにしています") != std::string::npos)
                holds.push_back(t);
        ASSERT_EQ(holds.size(), c.held ? 1u : 0u) << (holds.empty() ? "" : holds[0]);
        if (c.held) {
            EXPECT_NE(holds[0].find(std::string("「計算実行」を押すと ") + c.held),
                      std::string::npos)
                << holds[0];
            expectACause(holds[0]);
            EXPECT_EQ(drive.readBytes(filePath()), before);
            press(kComputeButton);
            events();
            EXPECT_EQ(text(kTotalBox), c.held);
            const std::string after = drive.readBytes(filePath());
            for (const auto& t : open())
                EXPECT_EQ(t.find("のままにしています"), std::string::npos) << t;
            EXPECT_EQ(drive.readBytes(filePath()), after);
        } else {
            EXPECT_EQ(text(kTotalBox), records::formatAmount(std::stoi(stored[17])) + "円");
            EXPECT_EQ(ownMarks(printedStatements()), c.printed);
        }
        windowAndPrintsAgree();
    }
}
