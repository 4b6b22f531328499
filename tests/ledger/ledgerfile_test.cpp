#include "ledger/ledgerfile.h"
#include "tests/support/tempdrive.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace ledger;

namespace
{

LedgerRecord sample()
{
    LedgerRecord r;
    for (int row = 1; row <= 18; ++row)
        for (int col = 1; col <= 5; ++col)
            r.row.at(row, col) = row * 100 + col; // each entry tells where it stands
    for (int row : {13, 17, 18})
        r.row.at(row, DependantCount) = 0; // no totals of dependants
    for (int i = 0; i < 18; ++i) {
        std::string day = "d"; // no "d" + …: GCC 12 -O3 warns falsely
        day += std::to_string(i + 1);
        r.payDays[i] = day;
    }
    r.payDays[0] = "25,26";
    return r;
}

std::vector<std::string> linesOf(const std::string& bytes)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        auto end = bytes.find("\r\n", at);
        out.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

} // namespace

TEST(LedgerFile, LinesStandInTheStoredOrder)
{
    auto lines = linesOf(ledgerRecord(sample()).bytes());
    ASSERT_EQ(lines.size(), 117u);
    struct Case {
        int line;
        const char* text;
    } cases[] = {
        {1, "101"},        {13, "1301"},       {18, "1801"}, // pay, rows 1..18
        {19, "102"},       {36, "1802"},                     // social insurance
        {37, "103"},       {54, "1803"},                     // after insurance
        {55, "105"},       {66, "1205"},       {67, "1405"},
        {69, "1605"},                                        // dependants, no totals
        {70, "104"},       {82, "1304"},       {87, "1804"}, // tax
        {88, "\"25,26\""}, {99, "\"d12\""},    {100, "\"d13\""},
        {105, "\"d18\""},  {106, "\"予備1\""}, {117, "\"予備12\""},
    };
    for (const auto& c : cases) {
        // The CP932 bytes of the placeholders are not UTF-8: compare those through the writer.
        if (c.line >= 106)
            continue;
        EXPECT_EQ(lines[c.line - 1], c.text) << "line " << c.line;
    }
    records::RecordWriter expectTail;
    expectTail.placeholders(1);
    auto tail = linesOf(expectTail.bytes());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 105, lines.end()), tail);
}

TEST(LedgerFile, ReadsBackWhatWasWritten)
{
    testing_support::TempDrive drive;
    auto path = drive.root() / "1010.txt";
    ASSERT_TRUE(ledgerRecord(sample()).writeTo(path));
    auto loaded = readLedgerFile(path);
    EXPECT_EQ(loaded.status, records::LoadStatus::Ok);
    EXPECT_EQ(loaded.record, sample());
    // Written again, the bytes do not change.
    EXPECT_EQ(ledgerRecord(loaded.record).bytes(), drive.readBytes("1010.txt"));
}

TEST(LedgerFile, MissingShortAndDamagedFiles)
{
    testing_support::TempDrive drive;
    auto missing = readLedgerFile(drive.root() / "none.txt");
    EXPECT_EQ(missing.status, records::LoadStatus::Missing);
    EXPECT_EQ(missing.record, LedgerRecord{});

    // Ends inside the pay-day block: unreadable, and nothing of it is given.
    std::vector<std::string> lines(100, "7");
    drive.writeRecord("short.txt", lines);
    auto shortFile = readLedgerFile(drive.root() / "short.txt");
    EXPECT_EQ(shortFile.status, records::LoadStatus::Unreadable);
    EXPECT_EQ(shortFile.record, LedgerRecord{});

    // 105 lines are enough: the placeholders are never read.
    lines.resize(105, "\"\"");
    lines[3] = ""; // an empty number line is 0
    drive.writeRecord("noplaceholders.txt", lines);
    auto enough = readLedgerFile(drive.root() / "noplaceholders.txt");
    EXPECT_EQ(enough.status, records::LoadStatus::Ok);
    EXPECT_EQ(enough.record.row.at(1, GrossPay), 7);
    EXPECT_EQ(enough.record.row.at(4, GrossPay), 0);

    // January's pay that is not a number would load as a blank beside the
    // year's total, and the next save would store it so.
    for (const char* bad : {"12abc", "99999999999", "99999999999999999999", "予備1"}) {
        SCOPED_TRACE(bad);
        lines[0] = bad;
        drive.writeRecord("damaged.txt", lines);
        auto damaged = readLedgerFile(drive.root() / "damaged.txt");
        EXPECT_EQ(damaged.status, records::LoadStatus::Unreadable);
        EXPECT_EQ(damaged.record, LedgerRecord{});
    }
}

TEST(LedgerFile, PayDaysThatWouldBreakTheRecordAreNamed)
{
    struct Case {
        int index;
        const char* text;
        const char* field;
    } cases[] = {
        {2, "2\"5", "3月の支給日"},
        {12, "7\n", "賞与1の月"},
        {17, "\t", "賞与3の日"},
    };
    for (const auto& c : cases) {
        LedgerRecord r;
        r.payDays[c.index] = c.text;
        EXPECT_EQ(ledgerRecord(r).refusedField(), std::optional<std::string>(c.field));
    }
    EXPECT_FALSE(ledgerRecord(sample()).refusedField());
}
