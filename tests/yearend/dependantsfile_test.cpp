/*
 * Tests the dependants record file: a record is written as 92 CP932 text lines, each ended by
 * CRLF, and read back through `readDependantsFile`. The tests check where each field lands, that a
 * write and read round trip is exact, and how missing, short and damaged files differ. They also
 * check how far each reader needs the file to go, and that texts which would break a line are
 * refused, naming their cell.
 */
#include "records/cp932.h"
#include "tests/support/tempdrive.h"
#include "yearend/rules/dependantsfile.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace yearend;

namespace
{

// Each value shows where it belongs, so a field written to the wrong line fails a check in the
// first test.
DependantsRecord sample()
{
    DependantsRecord r;
    for (int i = 1; i <= 17; ++i)
        r.amounts[i] = i * 1000; // each value tells where it stands
    // A negative last amount checks that the sign is written and read back.
    r.amounts[17] = -17;
    for (int i = 1; i <= 8; ++i)
        r.categoryCounts[i] = 100 + i;
    for (int cell = 1; cell <= kGridCells; ++cell)
        if (cell != kSpouseIncomeCell)
            r.grid[cell] = std::string("c").append(std::to_string(cell));
    // Japanese text in cells 1 and 2 makes the CP932 encoding matter.
    r.grid[1] = "山田　花子";
    r.grid[2] = "妻";
    r.spouseIncome = 1200000;
    r.keptZero = 0;
    for (int row = 1; row <= 6; ++row)
        r.dependantCounts[row] = 200 + row;
    return r;
}

// Splits at each CRLF and decodes the piece between from CP932; the dereference assumes every
// piece decodes.
std::vector<std::string> linesOf(const std::string& bytes)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        auto end = bytes.find("\r\n", at);
        out.push_back(*records::fromCp932(bytes.substr(at, end - at)));
        at = end + 2;
    }
    return out;
}

} // namespace

TEST(DependantsFile, LinesStandInTheStoredOrder)
{
    const std::string bytes = dependantsRecord(sample()).bytes();
    auto lines = linesOf(bytes);
    ASSERT_EQ(lines.size(), 92u);
    struct Case {
        int line;
        const char* text;
    } cases[] = {
        {1, "1000"},        {16, "16000"},   {17, "-17"},
        {18, "101"},        {25, "108"},     {26, "\"山田　花子\""},
        {27, "\"妻\""},     {31, "\"c6\""},  {32, "\"c8\""},
        {72, "\"c48\""},    {73, "1200000"}, {74, "0"},
        {75, "201"},        {80, "206"},     {81, "\"予備1\""},
        {92, "\"予備12\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines[c.line - 1], c.text) << "line " << c.line;
    // The last line ends with CRLF as well.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(DependantsFile, ReadsBackWhatWasWrittenByteForByte)
{
    testing_support::TempDrive drive;
    auto path = drive.root() / "1012.txt";
    ASSERT_TRUE(dependantsRecord(sample()).writeTo(path));
    auto loaded = readDependantsFile(path, DependantsReader::WholeDeclaration);
    ASSERT_EQ(loaded.status, records::LoadStatus::Ok);
    EXPECT_EQ(loaded.record, sample());
    // Writing the loaded record again gives the same bytes as the file on disk.
    EXPECT_EQ(dependantsRecord(loaded.record).bytes(), drive.readBytes("1012.txt"));
}

TEST(DependantsFile, MissingIsToldApartFromShortOrDamaged)
{
    testing_support::TempDrive drive;
    auto read = [&drive](const char* name) {
        return readDependantsFile(drive.root() / name, DependantsReader::WholeDeclaration);
    };
    // A file that does not exist is `Missing`, not `Unreadable`.
    EXPECT_EQ(read("none.txt").status, records::LoadStatus::Missing);

    auto lines = linesOf(dependantsRecord(sample()).bytes());
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        records::LoadStatus status;
    } cases[] = {
        {"data lines only", {lines.begin(), lines.begin() + 80}, records::LoadStatus::Ok},
        {"one line short", {lines.begin(), lines.begin() + 79}, records::LoadStatus::Unreadable},
        {"empty", {}, records::LoadStatus::Unreadable},
    };
    // The first 80 lines, without the reserve lines, are enough; 79 are not. A failed read leaves
    // the record default-built.
    for (const auto& c : cases) {
        drive.writeRecord("f.txt", c.lines);
        auto loaded = read("f.txt");
        EXPECT_EQ(loaded.status, c.status) << c.what;
        if (c.status != records::LoadStatus::Ok) {
            EXPECT_EQ(loaded.record, DependantsRecord{}) << c.what;
        }
    }
    // A number line beyond 32 bits or holding text is damage; an empty one is 0.
    const struct {
        int line;
        const char* text;
        records::LoadStatus status;
    } numberLines[] = {
        {17, "3000000000", records::LoadStatus::Unreadable},
        {17, "76x000", records::LoadStatus::Unreadable},
        {17, "99999999999999999999", records::LoadStatus::Unreadable},
        {18, "一", records::LoadStatus::Unreadable},
        {73, "45万", records::LoadStatus::Unreadable},
        {80, "1x", records::LoadStatus::Unreadable},
        {80, "", records::LoadStatus::Ok},
    };
    // Each case changes one line of the full file and rewrites it, so only that line can make the
    // read fail.
    for (const auto& c : numberLines) {
        SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
        auto damaged = lines;
        damaged[std::size_t(c.line - 1)] = c.text;
        drive.writeRecord("f.txt", damaged);
        EXPECT_EQ(read("f.txt").status, c.status);
    }

    std::string bytes = drive.readBytes("f.txt");
    // An extra line of raw bytes is put before the valid file; the read must then fail as
    // `Unreadable`.
    std::ofstream(drive.root() / "bad.txt", std::ios::binary) << "\x81\x7f\r\n" << bytes;
    EXPECT_EQ(read("bad.txt").status, records::LoadStatus::Unreadable);
}

// Each reader stops at its own last line: a file that ends after it serves
// the reader, and what the reader does not read stays 0. The dependants
// window and the print windows read the whole declaration of every file,
// with or without a spouse amount, as the window restores it and the
// statement counts the dependants from it.
TEST(DependantsFile, EachReaderReadsAsFarAsItNeeds)
{
    testing_support::TempDrive drive;
    // Zeroing the spouse amounts shows that how many lines a reader needs does not change with
    // them.
    DependantsRecord noSpouseAmount = sample();
    for (int i = kSpouseDisabled; i <= kSpouseElderly; ++i)
        noSpouseAmount.amounts[i] = 0;
    using Status = records::LoadStatus;
    // `YearEndLoad` needs the first 72 lines, through the last grid cell. `WholeDeclaration` needs
    // 80, through the last dependant count.
    struct Case {
        int lineCount;
        Status yearEnd, whole;
    } cases[] = {
        {71, Status::Unreadable, Status::Unreadable},
        {72, Status::Ok, Status::Unreadable},
        {74, Status::Ok, Status::Unreadable},
        {79, Status::Ok, Status::Unreadable},
        {80, Status::Ok, Status::Ok},
    };
    for (const DependantsRecord& record : {sample(), noSpouseAmount}) {
        const auto lines = linesOf(dependantsRecord(record).bytes());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.lineCount);
            const auto file = drive.root() / "f.txt";
            drive.writeRecord("f.txt", {lines.begin(), lines.begin() + c.lineCount});
            const auto yearEnd = readDependantsFile(file, DependantsReader::YearEndLoad);
            const auto whole = readDependantsFile(file, DependantsReader::WholeDeclaration);
            EXPECT_EQ(yearEnd.status, c.yearEnd);
            EXPECT_EQ(whole.status, c.whole);
            if (yearEnd.status == Status::Ok) {
                EXPECT_EQ(yearEnd.record.amounts, record.amounts);
                EXPECT_EQ(yearEnd.record.grid, record.grid);
                // The year-end reader leaves the spouse income and typed counts at 0 even when the
                // file holds them.
                EXPECT_EQ(yearEnd.record.spouseIncome, 0);
                EXPECT_EQ(yearEnd.record.dependantCounts, (std::array<std::int32_t, 7>{}));
            }
            if (whole.status == Status::Ok) {
                EXPECT_EQ(whole.record, record);
            }
        }
    }
}

TEST(DependantsFile, RefusesTextsThatWouldBreakTheRecordNamingTheCell)
{
    auto r = sample();
    // A double quote or a line break inside a cell would break its quoted line, so `refusedField`
    // names the cell instead of writing it.
    r.grid[gridCell(3, 6)] = "東京都\"港区\"";
    EXPECT_EQ(dependantsRecord(r).refusedField(), "扶養家族2の住所");
    r = sample();
    r.grid[gridCell(1, 1)] = "山田\n花子";
    EXPECT_EQ(dependantsRecord(r).refusedField(), "配偶者の氏名");
    EXPECT_EQ(gridCellName(gridCell(6, 8)), "扶養家族5のその他");
}
