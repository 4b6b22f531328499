#include "records/cp932.h"
#include "records/damage.h"
#include "records/paths.h"
#include "records/recordtext.h"
#include "tests/support/tempdrive.h"
#include "tests/support/unwritable.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using records::ReadFailure;
using records::RecordReader;

namespace
{

// What can stand in an employee record's place, each made under the path.
struct Shape {
    const char* what;
    std::function<void(const fs::path&)> make;
    ReadFailure failure;
    const char* cause;
};

const Shape kShapes[] = {
    {"a folder", [](const fs::path& p) { fs::create_directories(p); }, ReadFailure::Folder,
     "同じ名前のフォルダーがあります。"},
    {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     ReadFailure::NotAFile, "ファイルではありません（名前付きパイプなど）。"},
    // 64 MB, sparse: far beyond any record, and not read to be told so.
    {"a file of 64 MB",
     [](const fs::path& p) {
         {
             std::ofstream(p) << "2\r\n\"フ\"\r\n";
         }
         fs::resize_file(p, 64u << 20);
     },
     ReadFailure::TooLarge, "記録のファイルとしては大きすぎます。壊れています。"},
    {"a file it may not read",
     [](const fs::path& p) {
         {
             std::ofstream(p) << "2\r\n";
         }
         fs::permissions(p, fs::perms::none);
     },
     ReadFailure::NoPermission, "読み取る権限がありません。"},
    {"a short record", [](const fs::path& p) { std::ofstream(p) << "2\r\n"; }, ReadFailure::Damaged,
     "壊れているか、途中で切れています。"},
    // The disk fails the read: what the file holds is not known, and it is
    // not told as damaged.
    {"a read that fails",
     [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << *records::toCp932("2\r\n\"フ\"\r\n\"山田\"\r\n");
         platform::injectedReadFault() = [p, fired = false](const fs::path& read) mutable {
             if (fired || read != p)
                 return 0;
             fired = true;
             return EIO;
         };
     },
     ReadFailure::ReadError, "読み取りでエラーが起きました（デバイスの入出力エラーなど）。"},
    {"a file of empty lines",
     [](const fs::path& p) {
         std::ofstream f(p);
         for (int i = 0; i < 120; ++i)
             f << "\r\n";
     },
     ReadFailure::NoRecord, "空の行や空白だけで、記録が入っていません。"},
    // Another employee's sound record, not read through the link.
    {"a link to another record",
     [](const fs::path& p) {
         const fs::path other = p.parent_path() / "203.txt";
         std::ofstream(other, std::ios::binary) << *records::toCp932("3\r\n\"フ\"\r\n\"山田\"\r\n");
         fs::create_symlink(other.filename(), p);
     },
     ReadFailure::Link, "ファイルではなく、別の場所へのリンクです。"},
};

} // namespace

TEST(Damage, EachShapeIsToldByWhatItIsAndNamedOneWay)
{
    testing_support::TempDrive drive;
    fs::create_directories(records::employeeFolder());
    const fs::path p = records::employeeRecordPath(202);
    // The modes bind root too, where it may lay down its power to pass them.
    testing_support::ModesBind bind;
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.what);
        fs::remove_all(p);
        s.make(p);
        if (s.failure == ReadFailure::NoPermission &&
            ::faccessat(AT_FDCWD, p.c_str(), R_OK, AT_EACCESS) == 0) {
            // Root reads whatever the modes say.
            fs::permissions(p, fs::perms::owner_all);
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        RecordReader in(p);
        in.number();
        in.text();
        in.text();
        EXPECT_FALSE(in.ok());
        EXPECT_FALSE(in.missing());
        // Told at once: nothing of a runaway file is read to refuse it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(in.failure(), s.failure);
        // Told as it was read, though a sound record stands there by now.
        fs::permissions(p, fs::perms::owner_all);
        fs::remove_all(p);
        std::ofstream(p, std::ios::binary) << *records::toCp932("2\r\n\"フ\"\r\n\"山田\"\r\n");
        EXPECT_EQ(records::damagedEmployee(202, in.failure()),
                  std::string("個人のデータを読み取れません。") + s.cause +
                      "\n個人コード 2 (202.txt)");
    }
    platform::injectedReadFault() = nullptr;
}

TEST(Damage, EachKindOfRecordIsNamedOneWay)
{
    testing_support::TempDrive drive;
    EXPECT_EQ(records::companyRecordName(12), "会社コード 12 (12.txt)");
    EXPECT_EQ(records::employeeRecordName(1203), "個人コード 3 (1203.txt)");
    EXPECT_EQ(records::yearFileName("H18", 201, records::YearFile::Dependants), "H18\\2012.txt");
    // A file known only by its path goes by the same name.
    const struct {
        fs::path path;
        std::string name;
    } byPath[] = {
        {records::companyRecordPath(12), "会社コード 12 (12.txt)"},
        {records::employeeRecordPath(1203), "個人コード 3 (1203.txt)"},
        {records::yearFilePath("H18", 201, records::YearFile::Dependants), "H18\\2012.txt"},
        {records::yearFilePath("H13", 201, records::YearFile::Remarks), "H13\\2014.txt"},
        {records::monthlyPayPath("H18", 201, 4), "H18\\2010004.txt"},
        {records::corporateTaxCompanyPath(8), "法人税\\法人名\\8.txt"},
        // What is not a record of its folder is named by its path below the
        // data tree; a file outside the tree by its whole path.
        {records::employeeFolder() / "202.txt.kept-Ab12Cd", "個人名\\202.txt.kept-Ab12Cd"},
        {records::employeeFolder() / "0202.txt", "個人名\\0202.txt"},
        {records::companyFolder() / "1000.txt", "年調法人名\\1000.txt"},
        {records::yearFolder("H18") / "2010.txt.kept-Ab12Cd", "H18\\2010.txt.kept-Ab12Cd"},
        {drive.root() / "media" / "usb" / "年末調整" / "個人名" / "202.txt",
         (drive.root() / "media" / "usb" / "年末調整" / "個人名" / "202.txt").string()},
    };
    for (const auto& c : byPath)
        EXPECT_EQ(records::fileName(c.path), c.name) << c.path;
    // And a file of the tree says what it holds by its place alone.
    EXPECT_EQ(records::recordKind(records::companyRecordPath(12)), "会社のデータ");
    EXPECT_EQ(records::recordKind(records::employeeRecordPath(1203)), "個人のデータ");
    EXPECT_EQ(records::recordKind(records::yearFilePath("H13", 201, records::YearFile::Remarks)),
              "特記事項のファイル");
    EXPECT_EQ(records::recordKind(records::monthlyPayPath("H18", 201, 4)), "4月分の給与のファイル");
    EXPECT_EQ(records::recordKind(drive.root() / "1010.txt"), "ファイル");
    // A year file says what it holds, then its name.
    const fs::path insurance = records::yearFolder("H18") / "2011.txt";
    fs::create_directories(insurance);
    EXPECT_EQ(records::damagedYearFile("H18", 201, records::YearFile::Insurance,
                                       RecordReader(insurance).failure()),
              "保険料控除のファイルを読み取れません。同じ名前のフォルダーがあります。\n"
              "H18\\2011.txt");
}

TEST(Damage, ARecordJustUnderTheBoundReadsWhole)
{
    // The longest line a box could put in a record, many times over, split
    // and decoded whole: the reading is linear, so this stays quick.
    testing_support::TempDrive drive;
    const fs::path p = drive.root() / "long.txt";
    const std::string kana = *records::toCp932("あ");
    std::string line(12u << 20, '\0');
    for (std::size_t i = 0; i + 1 < line.size(); i += 2)
        line.replace(i, 2, kana);
    {
        std::ofstream out(p, std::ios::binary);
        out << "1\r\n\"" << line << "\"\r\n2\r\n";
    }
    ASSERT_LT(fs::file_size(p), records::kLargestRecordFile);
    RecordReader in(p);
    EXPECT_EQ(in.number(), 1);
    const std::string text = in.text();
    EXPECT_EQ(text.size(), line.size() / 2 * 3);
    EXPECT_EQ(text.substr(text.size() - 3), "あ");
    EXPECT_EQ(in.number(), 2);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.lineCount(), 3u);
}

TEST(Damage, AFailedSaveNamesEachFileAsTheReadsDo)
{
    testing_support::TempDrive drive;
    const fs::path payslip = records::monthlyPayPath("H18", 101, 1);
    const fs::path ledger = records::yearFilePath("H18", 101, records::YearFile::Ledger);
    platform::FileResult one = platform::FileResult::failure(EIO, ledger);
    EXPECT_EQ(records::failureText(one), "デバイスの入出力エラーです。\nH18\\1010.txt");

    platform::FileResult two = platform::FileResult::failure(EIO, ledger);
    two.together = {{payslip, platform::SavedFile::Holds::Old, {}},
                    {ledger, platform::SavedFile::Holds::Old, {}}};
    EXPECT_EQ(records::failureText(two), "デバイスの入出力エラーです。\nH18\\1010.txt\n"
                                         "何も保存していません。「H18\\1010001.txt」と"
                                         "「H18\\1010.txt」は元のままです。");
    const fs::path record = records::employeeRecordPath(101);
    two.together = {{record, platform::SavedFile::Holds::NewOldKept,
                     records::employeeFolder() / "101.txt.kept-Ab12Cd"},
                    {records::yearFilePath("H18", 101, records::YearFile::Remarks),
                     platform::SavedFile::Holds::NewWhereNoneWas,
                     {}},
                    {ledger, platform::SavedFile::Holds::Old, {}}};
    EXPECT_EQ(
        records::failureText(two),
        "デバイスの入出力エラーです。\nH18\\1010.txt\n"
        "保存は途中で止まり、元に戻せなかったファイルがあります。\n"
        "「個人コード 1 (101.txt)」は新しい内容です。元の内容は「個人名\\101.txt.kept-Ab12Cd」"
        "にあります。\n「H18\\1014.txt」は新しい内容です（前はありませんでした）。\n"
        "「H18\\1010.txt」は元のままです。");
}
