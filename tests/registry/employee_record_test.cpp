// The employee and remarks records, the number boxes and the free-number scan.
#include "records/cp932.h"
#include "records/paths.h"
#include "registry/employeerecord.h"
#include "registry/maintenance.h"
#include "registry/remarks.h"
#include "tests/support/tempdrive.h"
#include "yearend/rules/employeeconditions.h"

#include <fstream>

#include <gtest/gtest.h>

using namespace registry;

namespace
{

// The record's lines, decoded from CP932.
std::vector<std::string> linesOf(const std::string& cp932)
{
    // A string that does not decode becomes "?", which has no CRLF, so the result is empty and any
    // size check fails.
    const std::string bytes = records::fromCp932(cp932).value_or("?");
    std::vector<std::string> out;
    std::size_t start = 0;
    // Only text that ends in CRLF counts as a line; a last piece without one is dropped.
    while (start < bytes.size()) {
        auto end = bytes.find("\r\n", start);
        if (end == std::string::npos)
            break;
        out.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// Every field holds a value unlike its default, and the birth day a negative one, so a field that
// the writer or reader drops shows up in the comparison.
EmployeeRecord everySlotSet()
{
    EmployeeRecord r;
    r.employeeNumber = 3;
    r.furigana = "F";
    r.name = "N";
    r.address1 = "A1";
    r.birthEra = "E";
    r.birthYear = 2;
    r.birthMonth = 4;
    r.birthDay = -15;
    r.position = "P";
    // Built by appends: "s" + … makes GCC 12 -O3 warn falsely.
    auto tagged = [](const char* tag, int n) {
        std::string t = tag;
        t += std::to_string(n);
        return t;
    };
    // Slots are indexed from 1; slot s is written on line index 9 + s - 1.
    for (int s = 1; s <= kStatusSlots; ++s)
        r.status[s] = tagged("s", s);
    for (int k = 1; k <= kPayKindSlots; ++k)
        r.payKind[k] = tagged("k", k);
    r.address2 = "A2";
    return r;
}

} // namespace

TEST(EmployeeRecordFile, FieldsStandOnTheirLinesWithElevenPlaceholders)
{
    auto lines = linesOf(employeeRecordWriter(everySlotSet()).bytes());
    // Head fields fill indices 0 to 8, status slots start at 9, pay kinds at 27, the second
    // address is at 31 and the reserve lines fill 32 to 42; text is quoted and numbers are not.
    ASSERT_EQ(lines.size(), 43u);
    const std::vector<std::string> head = {"3", "\"F\"", "\"N\"", "\"A1\"", "\"E\"",
                                           "2", "4",     "-15",   "\"P\""};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), head);
    for (int s = 1; s <= kStatusSlots; ++s)
        EXPECT_EQ(lines[9 + s - 1], "\"s" + std::to_string(s) + "\"") << "slot " << s;
    for (int k = 1; k <= kPayKindSlots; ++k)
        EXPECT_EQ(lines[27 + k - 1], "\"k" + std::to_string(k) + "\"") << "pay kind " << k;
    EXPECT_EQ(lines[31], "\"A2\"");
    for (int i = 2; i <= 12; ++i)
        EXPECT_EQ(lines[32 + i - 2], "\"予備" + std::to_string(i) + "\"");
}

TEST(EmployeeRecordFile, ReadsBackWhatWasWritten)
{
    testing_support::TempDrive drive;
    auto path = drive.root() / "103.txt";
    ASSERT_TRUE(employeeRecordWriter(everySlotSet()).writeTo(path));
    auto read = readEmployeeRecord(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.record, everySlotSet());
}

TEST(EmployeeRecordFile, MissingAndShortRecordsAreTold)
{
    testing_support::TempDrive drive;
    EXPECT_EQ(readEmployeeRecord(drive.root() / "nothing.txt").status,
              records::LoadStatus::Missing);
    // Thirty-one lines: one field short of what a reader takes.
    std::vector<std::string> lines(31, "\"\"");
    lines[0] = "3";
    // The birth year, month and day are left blank, which reads as 0, so the short record fails on
    // its length alone.
    for (int birth : {5, 6, 7})
        lines[birth] = "";
    drive.writeRecord("short.txt", lines);
    auto read = readEmployeeRecord(drive.root() / "short.txt");
    EXPECT_EQ(read.status, records::LoadStatus::Unreadable);
    // A record that fails to read comes back empty, not half filled.
    EXPECT_EQ(read.record, EmployeeRecord{});
    // Thirty-two lines are enough to read.
    lines.push_back("\"\"");
    drive.writeRecord("enough.txt", lines);
    EXPECT_TRUE(readEmployeeRecord(drive.root() / "enough.txt").ok());
}

TEST(EmployeeRecordFile, ANumberLineThatHoldsNoNumberIsDamage)
{
    using records::RecordReader;
    // Each reader of the record: the lists' heading, the dependants
    // window's conditions and registration. The heading reads the whole
    // record, so that a list never offers one that cannot be chosen.
    struct Case {
        int line;
        const char* text;
        bool headingReads, recordReads;
    } cases[] = {
        {1, "三", false, false},
        {1, "99999999999999999999", false, false},
        {6, "S45", false, false},
        {7, "", true, true}, // an empty line is 0
        {8, "1日", false, false},
        // Another employee's number, none, a negative one or blanks: the
        // record is not this file's, for every reader.
        {1, "4", false, false},
        {1, "", false, false},
        {1, "-3", false, false},
        {1, "  ", false, false},
    };
    const auto whole = linesOf(employeeRecordWriter(everySlotSet()).bytes());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
        testing_support::TempDrive drive;
        auto lines = whole;
        lines[std::size_t(c.line - 1)] = c.text;
        drive.writeRecord("年末調整/個人名/103.txt", lines);
        const auto path = records::employeeRecordPath(103);
        EXPECT_EQ(readEmployeeHeading(103).status,
                  c.headingReads ? records::LoadStatus::Ok : records::LoadStatus::Unreadable);
        EXPECT_EQ(readEmployeeRecord(path).status,
                  c.recordReads ? records::LoadStatus::Ok : records::LoadStatus::Unreadable);
        EXPECT_EQ(yearend::readOwnConditions(path).status,
                  c.recordReads ? records::LoadStatus::Ok : records::LoadStatus::Unreadable);
    }
}

TEST(RemarksFile, TwoLinesEvenWhenEmpty)
{
    testing_support::TempDrive drive;
    // Even empty remarks write two quoted lines, each ending in CRLF.
    EXPECT_EQ(remarksWriter({}).bytes(), "\"\"\r\n\"\"\r\n");
    auto path = drive.root() / "1034.txt";
    ASSERT_TRUE(remarksWriter({"前職　しば物産", ""}).writeTo(path));
    auto read = readRemarks(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.record, (Remarks{"前職　しば物産", ""}));
    // A single line is damage, unlike a missing file or an empty one.
    drive.writeRecord("one.txt", {"\"only one\""});
    EXPECT_EQ(readRemarks(drive.root() / "one.txt").status, records::LoadStatus::Unreadable);
    EXPECT_EQ(readRemarks(drive.root() / "none.txt").status, records::LoadStatus::Missing);
    // An empty file holds no remarks: nothing to tell as damaged.
    {
        // The temporary stream creates the file and closes it at the end of the statement.
        std::ofstream(drive.root() / "empty.txt");
    }
    read = readRemarks(drive.root() / "empty.txt");
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.record, Remarks{});
}

TEST(NumberBoxes, WholeNumbersAndBirthFields)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> whole;
        std::int32_t birth;
    };
    // Full-width digits, the full-width minus and ideographic spaces count like their ASCII forms;
    // fractions, inner spaces and a lone sign give no number, nor do thirteen digits, although
    // they fit in 64 bits. A birth field is 0 where there is no whole number or where the value,
    // as with 32768 and -32769, falls outside 16 bits.
    const Case cases[] = {
        {"3", 3, 3},
        {" 45 ", 45, 45},
        {"１２", 12, 12},
        {"-1", -1, -1},
        {"－５", -5, -5},
        {"\u3000７\u3000", 7, 7},
        {"", {}, 0},
        {"   ", {}, 0},
        {"abc", {}, 0},
        {"1.5", {}, 0},
        {"1 2", {}, 0},
        {"-", {}, 0},
        {"32767", 32767, 32767},
        {"32768", 32768, 0},
        {"-32769", -32769, 0},
        {"9999999999999", {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wholeNumber(c.text), c.whole) << c.text;
        EXPECT_EQ(birthField(c.text), c.birth) << c.text;
    }
}

TEST(FirstFreeNumber, StopsAtTheFirstGap)
{
    struct Case {
        std::vector<int> taken;
        std::vector<int> empty; // files there but without a readable first line
        int expected;
        std::vector<int> damaged = {}; // a first line that holds no number
    };
    // Numbers 1 to 99 are all taken, so the scan has to go past the last two-digit number.
    std::vector<int> all(99);
    for (int i = 0; i < 99; ++i)
        all[i] = i + 1;
    // A file with no lines leaves its number free, so taken {1} with 2 empty gives 2; a first line
    // that holds no number keeps its number taken, so taken {1} with 2 damaged gives 3.
    const Case cases[] = {
        {{}, {}, 1},   {{1, 2, 3, 5}, {}, 4}, {{2, 3}, {}, 1},
        {{1}, {2}, 2}, {all, {}, 100},        {{1}, {}, 3, {2}},
    };
    for (const Case& c : cases) {
        testing_support::TempDrive drive;
        // Employee n of company 1 is file 100 + n, so numbers 1 to 99 map to 101.txt to 199.txt.
        for (int n : c.taken)
            drive.writeRecord("年末調整/個人名/" + std::to_string(100 + n) + ".txt",
                              {std::to_string(n)});
        for (int n : c.damaged)
            drive.writeRecord("年末調整/個人名/" + std::to_string(100 + n) + ".txt", {"2x"});
        for (int n : c.empty)
            drive.writeRecord("年末調整/個人名/" + std::to_string(100 + n) + ".txt", {});
        EXPECT_EQ(firstFreeEmployeeNumber(1), c.expected) << c.taken.size() << " taken";
    }
}
