#pragma once
// How a record file that is there but cannot be used is told: what stands
// in its place and why it does not read, under the one name each file goes
// by in every warning, a read's or a save's.

#include "platform/core/files.h"
#include "records/keys.h"
#include "records/load.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace records
{

namespace fs = std::filesystem;

// The sentence that says why a file did not read, such as
// "壊れているか、途中で切れています。". Every warning takes the failure its
// load carried, so a file is told as it was read.
std::string unreadableCause(ReadFailure f);

// The names the warnings give each kind of record.
std::string companyRecordName(int code);          // 会社コード 2 (2.txt)
std::string employeeRecordName(std::int32_t key); // 個人コード 2 (202.txt)
std::string yearFileName(const std::string& yearCode, std::int32_t key,
                         YearFile f); // H18\2012.txt
std::string monthlyPayFileName(const std::string& yearCode, std::int32_t key,
                               int month); // H18\2010004.txt
// The one name of any file: a record of the data tree by its kind's name
// above, anything else under the data tree by its path below it
// (個人名\202.txt.kept-Ab12Cd, H18\2012.txt.kept-Ab12Cd), a file
// elsewhere (a folder of the tree too) by its whole path.
std::string fileName(const fs::path& p);
// The name of a file of the tree at root (the data tree, or its copy on a
// drive), as the saves' words give it: a file in one of its folders as
// fileName names it, the root and what stands in it below the root's own
// name (年末調整\.rakumore-save-…), anything else by its whole path.
std::string treeFileName(const fs::path& root, const fs::path& p);
// A failed write, read or copy as a warning tells it, every file by its one
// name.
std::string failureText(const platform::FileResult& r);
// What each year file holds, as the warnings call it: "保険料控除のファイル".
std::string yearFileKind(YearFile f);

// One warning per kind of record: what did not read, why, and its name,
// "<kind>を読み取れません。<cause>\n<name>". Each window adds what it does
// about it.
std::string damagedCompany(int code, ReadFailure why);
// The corporate-tax program's company file (法人税\法人名\8.txt).
std::string damagedCorporateTaxCompany(int code, ReadFailure why);
std::string damagedEmployee(std::int32_t key, ReadFailure why);
// A step to the next (direction +1) or the previous employee, refused at
// one whose record does not read: that, and how the same button pressed
// again goes on past him, the way it goes.
std::string refusedStepOnto(std::int32_t key, ReadFailure why, int direction);
// Where a step was last refused at an employee whose record does not read,
// so that the same button pressed again goes on past him the way it goes.
class RefusedStep
{
  public:
    // The employee a step from `shown` goes to: the one after him that way,
    // or, pressed again where the step before was refused, the one after the
    // employee it refused. What was kept is forgotten either way.
    int next(int company, int shown, int direction)
    {
        const std::optional<Kept> kept = std::exchange(kept_, std::nullopt);
        const bool past = kept && kept->company == company && kept->shown == shown &&
                          kept->direction == direction;
        return (past ? kept->at : shown) + direction;
    }
    // The step from `shown` was refused at `at`.
    void refused(int company, int shown, int direction, int at)
    {
        kept_ = Kept{company, shown, direction, at};
    }
    void forget() { kept_.reset(); }

  private:
    struct Kept {
        int company = 0, shown = 0, direction = 0, at = 0;
    };
    std::optional<Kept> kept_;
};
std::string damagedYearFile(const std::string& yearCode, std::int32_t key, YearFile f,
                            ReadFailure why);
std::string damagedMonthlyPay(const std::string& yearCode, std::int32_t key, int month,
                              ReadFailure why);
// A file that did not read, told as a damaged record is:
// "<kind>を読み取れません。<cause>\n<name>".
std::string unreadableFile(const std::string& kind, const std::string& cause,
                           const std::string& name);
// What a file of the data tree holds, by its place there, as the warnings
// call it: "会社のデータ", "個人のデータ", "保険料控除のファイル",
// "4月分の給与のファイル"; "ファイル" for anything else.
std::string recordKind(const fs::path& p);
// What a save of several files is called when the clerk is told it was cut
// short: "会社コード 1、個人コード 1 の" and the kind of save, or for a
// company's save "会社コード 3 の" and its kind.
std::string employeeSave(std::int32_t key, const std::string& kind);
std::string companySave(int code, const std::string& kind);
// One line of a list of records that did not read: "<name>: <cause>".
std::string unreadableLine(const std::string& name, ReadFailure why);
// A register's record that did not read: its employee number or company
// code, and why.
struct UnreadableRecord {
    int number = 0;
    ReadFailure failure = ReadFailure::Damaged;
    bool operator==(const UnreadableRecord&) const = default;
};
// The warning of a list that leaves out the records that did not read:
// "読み取れない個人のデータがあるため、一覧に表示していません。" and a line each.
std::string unreadableEmployees(int companyCode, const std::vector<UnreadableRecord>& records);
std::string unreadableCompanies(const std::vector<UnreadableRecord>& records);

// The number a register record's file is named by (2.txt, 202.txt): a
// record whose first line says another is not this file's record.
std::optional<std::int32_t> recordFileNumber(const fs::path& p);

} // namespace records
