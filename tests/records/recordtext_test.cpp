#include "records/cp932.h"
#include "records/recordtext.h"
#include "tests/support/tempdrive.h"

#include <cstdint>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

using records::ReadFailure;
using records::RecordReader;
using records::RecordWriter;

TEST(RecordText, WritesCp932LinesEndedByCrLf)
{
    RecordWriter w;
    w.number(-1500).text("").text("株式会社").number(0).placeholders(12);
    // "予" is 97 5C in CP932: its second byte is a backslash, which must
    // pass through untouched.
    const std::string expected = "-1500\r\n\"\"\r\n\"\x8A\x94\x8E\xAE\x89\xEF\x8E\xD0\"\r\n0\r\n"
                                 "\"\x97\x5C\x94\xF5"
                                 "12\"\r\n";
    EXPECT_EQ(w.bytes(), expected);
    EXPECT_EQ(w.lineCount(), 5u);
}

TEST(RecordText, PlaceholdersRunToTwelve)
{
    RecordWriter w;
    w.placeholders(2);
    EXPECT_EQ(w.lineCount(), 11u);
    RecordWriter all;
    all.placeholders();
    EXPECT_EQ(all.lineCount(), 12u);
}

TEST(RecordText, RefusesTextsThatWouldBreakARecord)
{
    struct Case {
        std::string text;
        bool refused;
    } cases[] = {
        {"山田 太郎", false},
        {"", false},
        {"A\"B", true},
        {"一行\n二行", true},
        {"tab\there", true},
        {"\xF0\x9F\x98\x80", true}, // an emoji has no CP932 form
        {"①髙", false},             // NEC and IBM extensions are part of CP932
        // Characters that CP932 stores as another one, and a tag character
        // that it drops: none would read back as typed.
        {"〜", true},
        {"−", true},
        {"¥", true},
        {"‖", true},
        {"¢", true},
        {"£", true},
        {"¬", true},
        {"—", true},
        {"‾", true},
        {"A\xF3\xA0\x80\x81", true},
        // Bytes that are not UTF-8 at all.
        {"\x80", true},
        {"A\xC3", true},
        {"～－￥∥￠￡￢―￣", false}, // the forms that do read back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecordWriter w;
        w.number(1).text(c.text, "会社名");
        auto refused = w.refusedField();
        EXPECT_EQ(refused.has_value(), c.refused);
        if (refused) {
            EXPECT_EQ(*refused, "会社名");
        }
    }
}

TEST(RecordText, AsciiIsWrittenAsTheConverterWritesIt)
{
    // Every printable ASCII character but the quote, in one field and one
    // by one: the bytes are those CP932 gives them, the backslash and the
    // tilde included.
    std::string all;
    for (char c = ' '; c <= '~'; ++c)
        if (c != '"')
            all += c;
    std::vector<std::string> texts{all};
    for (char c : all)
        texts.emplace_back(1, c);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        RecordWriter w;
        w.text(text);
        ASSERT_FALSE(w.refusedField().has_value());
        EXPECT_EQ(w.bytes(), "\"" + *records::toCp932(text) + "\"\r\n");
        EXPECT_EQ(*records::toCp932(text), text);
    }
}

class RecordReading : public ::testing::Test
{
  protected:
    testing_support::TempDrive drive;
};

TEST_F(RecordReading, ReadsBackWhatWasWritten)
{
    RecordWriter w;
    w.number(-1500).text("").text("大阪市北区").number(2147483647).placeholders();
    auto path = drive.root() / "r.txt";
    ASSERT_TRUE(w.writeTo(path));
    RecordReader r(path);
    EXPECT_EQ(r.number(), -1500);
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(r.text(), "大阪市北区");
    EXPECT_EQ(r.number(), 2147483647);
    EXPECT_EQ(r.text(), "予備1");
    EXPECT_TRUE(r.ok());
}

TEST_F(RecordReading, TextFields)
{
    drive.writeRecord("r.txt", {"\"A\"B\"", "plain text", "\"open", "12abc"});
    RecordReader r(drive.root() / "r.txt");
    EXPECT_EQ(r.text(), "A");          // cut at the inner quote
    EXPECT_EQ(r.text(), "plain text"); // unquoted: the whole line
    EXPECT_EQ(r.text(), "open");
    r.skip(); // a line passed over is not read as anything
    EXPECT_TRUE(r.ok());
}

TEST_F(RecordReading, ANumberLineHoldsAWholeNumberOrNothing)
{
    struct Case {
        std::string line;
        std::int32_t value; // when the line reads
        bool damaged;
    } cases[] = {
        {"0", 0, false},
        {"-1500", -1500, false},
        {"  42 ", 42, false},
        {"", 0, false},
        {"   ", 0, false},
        {"2147483647", 2147483647, false},
        {"-2147483648", INT32_MIN, false},
        {"2147483648", 0, true},
        {"99999999999", 0, true},
        {"99999999999999999999", 0, true}, // beyond 64 bits
        {"12abc", 0, true},
        {"31x000", 0, true},
        {"予備1", 0, true},
        {"\"\"", 0, true},
        {"\"310000\"", 0, true},
        {"3,840,000", 0, true},
        {"1.5", 0, true},
        {"+5", 0, true},
        {"-", 0, true},
        {"\t5", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        drive.writeRecord("r.txt", {"7", c.line, "8"});
        RecordReader r(drive.root() / "r.txt");
        EXPECT_EQ(r.number(), 7);
        EXPECT_EQ(r.number(), c.value);
        EXPECT_EQ(r.ok(), !c.damaged);
        EXPECT_EQ(r.failedLine(), c.damaged ? 2 : 0);
        // Nothing after a damaged line is given either.
        EXPECT_EQ(r.number(), c.damaged ? 0 : 8);
        EXPECT_EQ(r.ok(), !c.damaged);
        EXPECT_EQ(r.status(), records::LoadStatus::Ok);
    }
}

TEST_F(RecordReading, TellsMissingFromShortAndDamaged)
{
    RecordReader missing(drive.root() / "none.txt");
    EXPECT_TRUE(missing.missing());
    EXPECT_FALSE(missing.ok());

    drive.writeRecord("short.txt", {"1", "2"});
    RecordReader shortFile(drive.root() / "short.txt");
    shortFile.number();
    shortFile.number();
    EXPECT_TRUE(shortFile.ok());
    EXPECT_EQ(shortFile.number(), 0);
    EXPECT_FALSE(shortFile.ok());
    EXPECT_FALSE(shortFile.missing());
    EXPECT_EQ(shortFile.failedLine(), 3);

    {
        std::ofstream f(drive.root() / "bad.txt", std::ios::binary);
        f << "\x81\r\n"; // a lead byte with no trail byte
    }
    RecordReader bad(drive.root() / "bad.txt");
    EXPECT_EQ(bad.status(), records::LoadStatus::Unreadable);
}

TEST_F(RecordReading, AFileOfNothingButLineEndsAndBlanksHoldsNoRecord)
{
    const struct {
        const char* what;
        std::string bytes;
        std::optional<ReadFailure> why; // none: every field reads
    } cases[] = {
        {"120 empty lines",
         [] {
             std::string s;
             for (int i = 0; i < 120; ++i)
                 s += "\r\n";
             return s;
         }(),
         ReadFailure::NoRecord},
        {"the largest file read, all bare line ends",
         std::string(records::kLargestRecordFile, '\n'), ReadFailure::NoRecord},
        {"one line end", "\n", ReadFailure::NoRecord},
        {"blanks and tabs", "  \r\n\t\r\n ", ReadFailure::NoRecord},
        {"ideographic spaces", *records::toCp932("　\r\n　　\r\n"), ReadFailure::NoRecord},
        // Nothing at all is a record cut short at its first field.
        {"nothing", "", ReadFailure::Damaged},
        // A blank amount line among fields that hold something is 0.
        {"one blank amount line", "\r\n5\r\n", std::nullopt},
        {"a zero among blank lines", "\r\n0\r\n", std::nullopt},
        {"two empty texts", "\"\"\r\n\"\"\r\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream f(drive.root() / "r.txt", std::ios::binary | std::ios::trunc);
            f << c.bytes;
        }
        RecordReader r(drive.root() / "r.txt");
        EXPECT_EQ(r.status() == records::LoadStatus::Unreadable, c.why == ReadFailure::NoRecord);
        r.text();
        r.text();
        EXPECT_EQ(r.ok(), !c.why);
        if (c.why) {
            EXPECT_EQ(r.failure(), *c.why);
        }
        EXPECT_FALSE(r.missing());
    }
}

// A record of three lines held to its layout: where its data starts and
// what may follow its end.
TEST_F(RecordReading, ARecordHeldToItsLayoutStartsOnItsFirstLineAndEndsOnItsLast)
{
    const struct {
        const char* what;
        std::string bytes;
        std::optional<ReadFailure> why; // none: it fits
        int line = 0;                   // where it does not
    } cases[] = {
        {"the layout's lines", "5\r\n6\r\n7\r\n", std::nullopt},
        {"fewer lines", "5\r\n6\r\n", std::nullopt},
        {"blank lines after the end", "5\r\n6\r\n7\r\n\r\n \t\r\n\n  ", std::nullopt},
        // A blank first field of a record that ends where its layout ends.
        {"a blank first line, ending on the last", "\r\n6\r\n7\r\n", std::nullopt},
        {"a blank first line, ending on the last, blank lines after", "  \r\n6\r\n7\r\n\r\n",
         std::nullopt},
        // Anywhere else the blank line stands before the data.
        {"a blank line before fewer lines", "\r\n6\r\n", ReadFailure::BlankFirst, 1},
        {"a blank line before the layout's lines", "\r\n5\r\n6\r\n7\r\n", ReadFailure::BlankFirst,
         1},
        {"a line after the end", "5\r\n6\r\n7\r\n8\r\n", ReadFailure::LinesAfter, 4},
        {"a line after blank lines after the end", "5\r\n6\r\n7\r\n\r\n \r\n\"x\"",
         ReadFailure::LinesAfter, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream f(drive.root() / "r.txt", std::ios::binary | std::ios::trunc);
            f << c.bytes;
        }
        RecordReader r(drive.root() / "r.txt");
        r.holdToLayout(3);
        EXPECT_EQ(r.ok(), !c.why);
        if (c.why) {
            EXPECT_EQ(r.failure(), *c.why);
            EXPECT_EQ(r.failedLine(), c.line);
            // No field is given from a record that does not stand in its place.
            EXPECT_EQ(r.number(), 0);
        } else {
            EXPECT_EQ(r.number(), c.bytes[0] == '5' ? 5 : 0);
        }
    }
}

TEST_F(RecordReading, LinesEndAtEachLineFeedWithOrWithoutItsCarriageReturn)
{
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "1\r\n\"甲\"\r\n", {"1", "甲"}},
        {"bare line feeds", "1\n\"甲\"\n", {"1", "甲"}},
        {"the last line unended", "1\r\n\"甲\"", {"1", "甲"}},
        {"empty lines among fields", "\r\n\n\"甲\"\r\n\r\n", {"", "", "甲", ""}},
        {"nothing", "", {}},
        // Only the carriage return just before a line feed ends a line.
        {"carriage returns elsewhere", "a\rb\r\r\nc\r", {"a\rb\r", "c\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream f(drive.root() / "r.txt", std::ios::binary);
            f << *records::toCp932(c.bytes);
        }
        RecordReader r(drive.root() / "r.txt");
        EXPECT_EQ(r.lineCount(), c.lines.size());
        for (const std::string& line : c.lines)
            EXPECT_EQ(r.text(), line);
        EXPECT_TRUE(r.ok());
        r.skip();
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.failedLine(), static_cast<int>(c.lines.size()) + 1);
    }
}

TEST_F(RecordReading, AFileOfManyShortLinesIsReadInProportionToItsSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer maps memory of its own as the program runs";
#else
    // The largest file read, one field and then bare line ends: as many
    // lines as bytes but one.
    const auto p = drive.root() / "lines.txt";
    {
        std::ofstream f(p, std::ios::binary);
        f << "1" << std::string(records::kLargestRecordFile - 1, '\n');
    }
    // Read where the process may take at most eight times the file beyond
    // what it holds already; a reading that keeps each line apart takes
    // far more.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ifstream status("/proc/self/status");
        std::size_t dataKb = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmData:", 0) == 0)
                dataKb = std::stoul(line.substr(7));
        const rlim_t limit = dataKb * 1024 + 8 * records::kLargestRecordFile;
        const rlimit bound{limit, limit};
        if (dataKb == 0 || ::setrlimit(RLIMIT_DATA, &bound) != 0)
            ::_exit(2);
        try {
            RecordReader r(p);
            r.text();
            ::_exit(r.ok() && r.lineCount() == records::kLargestRecordFile - 1 ? 0 : 3);
        } catch (const std::bad_alloc&) {
            ::_exit(4);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no bound, 3: misread, 4: out of memory";
#endif
}
