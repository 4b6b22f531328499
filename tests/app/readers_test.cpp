// Every reader of a record file takes what stands in the file's place the
// same way: a file of nothing but line ends and blanks holds no record, a
// symbolic link is not read through, and a record that does not stand where
// its layout puts it (blank lines before it, text after its end) is
// damaged, while a sound file that holds one blank amount line, as earlier
// builds may have written it, or blank lines after its end, as an editor
// may leave them, stays sound.

#include "ledger/ledgerfile.h"
#include "ledger/monthlypay.h"
#include "platform/core/files.h"
#include "records/cp932.h"
#include "records/damage.h"
#include "records/paths.h"
#include "registry/companyrecord.h"
#include "registry/employeerecord.h"
#include "registry/maintenance.h"
#include "registry/remarks.h"
#include "tests/support/tempdrive.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/employeeconditions.h"
#include "yearend/rules/insurancefile.h"
#include "yearend/rules/spousehousingfile.h"
#include "yearend/rules/yearendresultfile.h"

#include <fstream>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using records::ReadFailure;

namespace
{

// How a load came off the disk: read, or unreadable with why.
struct Outcome {
    bool ok = false;
    std::optional<ReadFailure> why;
};

template <class Record> Outcome outcomeOf(const records::Load<Record>& l)
{
    return {l.ok(), l.whyUnreadable()};
}

struct Reader {
    const char* what;
    fs::path path;     // employee 1 of company 2's file (company 2's own)
    fs::path other;    // the same file of employee 2 (of company 3)
    std::string sound; // a record as the program writes it
    std::function<Outcome(const fs::path&)> read;
};

// A corporate-tax company file: the register's record without the
// representative's name.
std::string corporateTaxBytes()
{
    records::RecordWriter w;
    for (int i = 0; i < 8; ++i)
        w.number(i == 0 ? 2 : 0);
    for (int i = 0; i < 8; ++i)
        w.text("");
    for (int i = 0; i < 3; ++i)
        w.number(0);
    w.placeholders(1);
    return w.bytes();
}

std::vector<Reader> readers()
{
    using records::YearFile;
    const auto year = [](std::int32_t key, YearFile f) {
        return records::yearFilePath("H18", key, f);
    };
    registry::CompanyRecord company;
    company.companyCode = 2;
    registry::EmployeeRecord employee;
    employee.employeeNumber = 1;
    registry::CompanyRecord otherCompany = company;
    otherCompany.companyCode = 3;
    const auto dependants = [](yearend::DependantsReader r) {
        return [r](const fs::path& p) { return outcomeOf(yearend::readDependantsFile(p, r)); };
    };
    return {
        {"company register", records::companyRecordPath(2), records::companyRecordPath(3),
         registry::companyRecordLines(company).bytes(),
         [](const fs::path& p) { return outcomeOf(registry::readCompanyRecord(p)); }},
        {"company list", records::companyRecordPath(2), records::companyRecordPath(3),
         registry::companyRecordLines(company).bytes(),
         [](const fs::path& p) { return outcomeOf(registry::readCompanyHeading(p)); }},
        {"corporate-tax company", records::corporateTaxCompanyPath(2),
         records::corporateTaxCompanyPath(3), corporateTaxBytes(),
         [](const fs::path& p) { return outcomeOf(registry::readCorporateTaxCompany(p)); }},
        {"employee register", records::employeeRecordPath(201), records::employeeRecordPath(202),
         registry::employeeRecordWriter(employee).bytes(),
         [](const fs::path& p) { return outcomeOf(registry::readEmployeeRecord(p)); }},
        {"employee list", records::employeeRecordPath(201), records::employeeRecordPath(202),
         registry::employeeRecordWriter(employee).bytes(),
         [](const fs::path&) { return outcomeOf(registry::readEmployeeHeading(201)); }},
        {"own conditions", records::employeeRecordPath(201), records::employeeRecordPath(202),
         registry::employeeRecordWriter(employee).bytes(),
         [](const fs::path& p) { return outcomeOf(yearend::readOwnConditions(p)); }},
        {"ledger", year(201, YearFile::Ledger), year(202, YearFile::Ledger),
         ledger::ledgerRecord({}).bytes(),
         [](const fs::path& p) { return outcomeOf(ledger::readLedgerFile(p)); }},
        {"monthly pay", records::monthlyPayPath("H18", 201, 4),
         records::monthlyPayPath("H18", 202, 4), ledger::monthlyPayRecord({4}).bytes(),
         [](const fs::path& p) { return outcomeOf(ledger::readMonthlyPayFile(p)); }},
        {"insurance", year(201, YearFile::Insurance), year(202, YearFile::Insurance),
         yearend::insuranceRecord({}).bytes(),
         [](const fs::path& p) { return outcomeOf(yearend::readInsuranceFile(p)); }},
        {"dependants", year(201, YearFile::Dependants), year(202, YearFile::Dependants),
         yearend::dependantsRecord({}).bytes(),
         dependants(yearend::DependantsReader::WholeDeclaration)},
        {"dependants, as the year-end reads them", year(201, YearFile::Dependants),
         year(202, YearFile::Dependants), yearend::dependantsRecord({}).bytes(),
         dependants(yearend::DependantsReader::YearEndLoad)},
        {"year-end result", year(201, YearFile::YearEndResult), year(202, YearFile::YearEndResult),
         yearend::yearEndResultRecord({}).bytes(),
         [](const fs::path& p) { return outcomeOf(yearend::readYearEndResultFile(p)); }},
        {"remarks", year(201, YearFile::Remarks), year(202, YearFile::Remarks),
         registry::remarksWriter({}).bytes(),
         [](const fs::path& p) { return outcomeOf(registry::readRemarks(p)); }},
        {"spouse and housing", year(201, YearFile::SpouseHousing),
         year(202, YearFile::SpouseHousing), yearend::spouseHousingRecord({}).bytes(),
         [](const fs::path& p) { return outcomeOf(yearend::readSpouseHousingFile(p)); }},
    };
}

void put(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    fs::remove(p);
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string bytesOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string repeated(const std::string& s, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += s;
    return out;
}

// The sound record with its last amount of 0 left blank; the remarks hold
// no amount, and their record stays as it is.
std::string withOneBlankAmount(const std::string& sound)
{
    const std::size_t at = sound.rfind("\r\n0\r\n");
    if (at == std::string::npos)
        return sound;
    return sound.substr(0, at + 2) + sound.substr(at + 3);
}

} // namespace

TEST(Readers, EveryReaderTakesEachShapeOfFileAlike)
{
    testing_support::TempDrive drive;
    const std::string ideographicSpace = *records::toCp932("　");
    const std::string blankLines = " \r\n\t\r\n" + ideographicSpace + "\r\n";
    const struct {
        const char* what;
        std::function<void(const Reader&)> make;
        std::optional<ReadFailure> why; // none: it reads
    } shapes[] = {
        {"120 empty lines", [](const Reader& r) { put(r.path, repeated("\r\n", 120)); },
         ReadFailure::NoRecord},
        {"bare line ends", [](const Reader& r) { put(r.path, std::string(4096, '\n')); },
         ReadFailure::NoRecord},
        {"lines of blanks",
         [&](const Reader& r) { put(r.path, " \r\n\t\r\n" + ideographicSpace + "\r\n   "); },
         ReadFailure::NoRecord},
        {"a link to another's sound file",
         [](const Reader& r) {
             put(r.other, r.sound);
             fs::remove(r.path);
             fs::create_symlink(r.other, r.path);
         },
         ReadFailure::Link},
        {"a link that leads nowhere",
         [](const Reader& r) {
             fs::remove(r.path);
             fs::create_symlink(r.path.parent_path() / "none.txt", r.path);
         },
         ReadFailure::Link},
        {"a sound record", [](const Reader& r) { put(r.path, r.sound); }, std::nullopt},
        {"a sound record with one blank amount line",
         [](const Reader& r) { put(r.path, withOneBlankAmount(r.sound)); }, std::nullopt},
        // Read from the first line, every field would come from its
        // neighbour's: a ledger's amounts a row off, a declaration of zeros.
        {"one empty line before the record", [](const Reader& r) { put(r.path, "\r\n" + r.sound); },
         ReadFailure::BlankFirst},
        {"lines of blanks before the record",
         [&](const Reader& r) { put(r.path, blankLines + r.sound); }, ReadFailure::BlankFirst},
        {"120 empty lines before the record",
         [](const Reader& r) { put(r.path, repeated("\r\n", 120) + r.sound); },
         ReadFailure::BlankFirst},
        {"10,000 empty lines before the record",
         [](const Reader& r) { put(r.path, repeated("\r\n", 10'000) + r.sound); },
         ReadFailure::BlankFirst},
        {"a line of text after the record's end",
         [](const Reader& r) { put(r.path, r.sound + *records::toCp932("\"予備13\"\r\n")); },
         ReadFailure::LinesAfter},
        {"a number after blank lines after the end",
         [&](const Reader& r) { put(r.path, r.sound + blankLines + "0\r\n"); },
         ReadFailure::LinesAfter},
        {"the record twice", [](const Reader& r) { put(r.path, r.sound + r.sound); },
         ReadFailure::LinesAfter},
        {"blank lines after the record's end",
         [&](const Reader& r) { put(r.path, r.sound + blankLines + "\r\n\n  "); }, std::nullopt},
        {"one blank amount line and an empty line after the end",
         [](const Reader& r) { put(r.path, withOneBlankAmount(r.sound) + "\r\n"); }, std::nullopt},
    };
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.what);
        for (const auto& shape : shapes) {
            SCOPED_TRACE(shape.what);
            shape.make(reader);
            const std::string other = bytesOf(reader.other);
            const Outcome o = reader.read(reader.path);
            EXPECT_EQ(o.ok, !shape.why);
            EXPECT_EQ(o.why, shape.why);
            // The other employee's file is read by no one here.
            EXPECT_EQ(bytesOf(reader.other), other);
            fs::remove(reader.path);
            fs::remove(reader.other);
        }
    }
}

// The data tree's own folders may stand elsewhere, on another disk: a link
// in a folder's place is followed, only a file's is not.
TEST(Readers, AFolderOfTheDataTreeThatIsALinkServes)
{
    testing_support::TempDrive drive;
    const fs::path elsewhere = drive.root() / "other-disk";
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.what);
        fs::remove_all(records::dataRoot());
        fs::remove_all(elsewhere);
        const fs::path folder = reader.path.parent_path();
        fs::create_directories(elsewhere);
        fs::create_directories(folder.parent_path());
        fs::create_symlink(elsewhere, folder);
        ASSERT_TRUE(platform::writeWhole(reader.path, reader.sound));
        EXPECT_TRUE(fs::exists(elsewhere / reader.path.filename()));
        EXPECT_TRUE(reader.read(reader.path).ok);
    }
    // The whole tree as a link too.
    fs::remove_all(records::dataRoot());
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere / records::companyFolder().filename());
    fs::create_symlink(elsewhere, records::dataRoot());
    registry::CompanyRecord company;
    company.companyCode = 2;
    ASSERT_TRUE(registry::companyRecordLines(company).writeTo(records::companyRecordPath(2)));
    EXPECT_TRUE(registry::readCompanyRecord(records::companyRecordPath(2)).ok());
}
