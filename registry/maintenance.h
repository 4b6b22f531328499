#pragma once
// The file work of data maintenance: deleting an employee or a whole
// company, and giving an employee a new number. Each works on the two
// registers and on the employee's six files of one tax year; monthly pay
// files and other years are left alone.

#include "records/damage.h"
#include "records/keys.h"
#include "registry/companyrecord.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace registry
{

namespace fs = std::filesystem;

// The six year files in the order deletions and copies take them.
inline constexpr records::YearFile kYearFileOrder[] = {
    records::YearFile::Ledger,        records::YearFile::Insurance,
    records::YearFile::Dependants,    records::YearFile::YearEndResult,
    records::YearFile::SpouseHousing, records::YearFile::Remarks};

std::vector<fs::path> yearFilePaths(const std::string& yearCode, std::int32_t personKey);

// An employee record's number and name: what the lists and questions show.
struct EmployeeHeading {
    std::int32_t number = 0;
    std::string name;
};
records::Load<EmployeeHeading> readEmployeeHeading(std::int32_t personKey);

// Lines 1 to 10 of a company record, which both layouts share.
struct CompanyHeading {
    std::int32_t code = 0;
    std::string name;
};
records::Load<CompanyHeading> readCompanyHeading(const fs::path& companyRecord);

// The employees of a company, numbers 1 to 99 in order: the records that
// read, and the numbers whose records are there but do not read. Without
// skipGaps the list ends at the first number that has no record; a record
// that does not read is no gap, so the ones after it are still listed.
struct EmployeeRegister {
    std::vector<EmployeeHeading> employees;
    std::vector<records::UnreadableRecord> unreadable;
};
EmployeeRegister scanEmployees(int companyCode, bool skipGaps);

// The company register, codes 1 to 999 in order: the records that read,
// and the codes whose records are there but do not read.
struct CompanyRegister {
    std::vector<CompanyHeading> companies;
    std::vector<records::UnreadableRecord> unreadable;
};
CompanyRegister scanCompanyRegister();

// While one lives, the register is read once and every list filled
// meanwhile is filled from that reading: start-up fills the main window's
// list and the data window's, and reading a thousand names twice is what
// kept the program slower to start than it needs to be. Only for work that
// writes no company record.
class SharedCompanyRegister
{
  public:
    SharedCompanyRegister();
    ~SharedCompanyRegister();
    SharedCompanyRegister(const SharedCompanyRegister&) = delete;
    SharedCompanyRegister& operator=(const SharedCompanyRegister&) = delete;

  private:
    bool outermost_;
};

// How a run over files ended; failedPath and description name the first
// real failure (a missing file is never one).
struct FileRun {
    bool ok = true;
    int done = 0;
    fs::path failedPath;
    std::string description;
};

// Deletes each of the employee's year files that exists, then the record.
// A failure stops the run and keeps the record.
FileRun deleteEmployeeFiles(const std::string& yearCode, std::int32_t personKey);
// Deletes employees 1–99 of the company as above, then the company record.
FileRun deleteCompanyFiles(const std::string& yearCode, int companyCode);

struct NumberChange {
    enum class Outcome {
        Done,
        TargetTaken,
        SourceIncomplete,
        // The source's record is there but does not read; description is
        // its warning, which names the file.
        SourceUnreadable,
        Failed
    } outcome = Outcome::Done;
    // The file that decided the outcome: the target's existing file, the
    // source's missing or unreadable one, or the one whose copy failed.
    fs::path path;
    std::string description;
};

// Whether the change may go ahead: Done, or why not (nothing is touched).
NumberChange checkNumberChange(const std::string& yearCode, int companyCode, int from, int to);
// Copies the employee's year files and record to a new number of the same
// company, the record with its first line changed. Nothing is copied when
// the target has any file or the source lacks one; the copies and the
// record are one save, so that a failure or a kill part way leaves nothing
// under the new number.
NumberChange changeEmployeeNumber(const std::string& yearCode, int companyCode, int from, int to);

} // namespace registry
