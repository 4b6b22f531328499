#pragma once
// Copying one company's data (its record, its employees' records and their
// six files of one tax year) between the data tree and the same tree on
// another volume, in either direction.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace registry
{

namespace fs = std::filesystem;

// A volume as the drive list names it. A relative name (as the script
// driver's test volumes are) lies under drive C.
fs::path volumeRoot(const std::string& listed);
// The data tree's copy on a volume: <volume>/年末調整.
fs::path volumeTree(const fs::path& volume);

enum class CopyDirection { Backup, Restore };

// Why a volume cannot take part in a copy; nothing when it can.
std::optional<std::string> volumeProblem(const fs::path& volume);

struct CopySummary {
    int employees = 0;    // employees with at least one file copied
    int files = 0;        // files copied, the company record included
    int skippedFiles = 0; // files those employees did not have
    bool ok = true;
    fs::path failedPath;
    // What stopped the run, naming the file it met: a source that could not
    // be read, or a copy that could not be written.
    std::string description;
};

// Called after each of an employee's steps: the employee number and the
// step, 1 (company record) to 8 (remarks file).
using CopyProgress = std::function<void(int employee, int step)>;

// Copies the company record and, for every employee 1–99, each of the
// record and the six year files that exists, creating the target's missing
// folders first. Stops at the first real failure.
CopySummary copyCompanyData(CopyDirection direction, const fs::path& volume,
                            const std::string& yearCode, int companyCode,
                            const CopyProgress& progress = {});

// "従業員 3 人、ファイル 20 個をコピーしました。" and the skipped files.
std::string summaryText(const CopySummary& s);

} // namespace registry
