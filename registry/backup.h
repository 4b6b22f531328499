#pragma once
// Copying one company's data (its record, its employees' records and their
// six files of one tax year) between the data tree and the same tree on
// another volume, in either direction.

#include "platform/core/saverecovery.h"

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
// folders first. The files are written into the target tree as one save,
// so that a failure, a kill or a power cut leaves the target's files all as
// they were or all copied, a drive's copy as much as the data tree; a
// restore reads every source first. A copy that fails has copied nothing.
CopySummary copyCompanyData(CopyDirection direction, const fs::path& volume,
                            const std::string& yearCode, int companyCode,
                            const CopyProgress& progress = {});

// The volume's copy of the data tree as a save knows it, named to the
// clerk as the drive's copy.
platform::SaveTree volumeSaveTree(const fs::path& volume);
// A copy onto the volume that a kill or a power cut left unfinished is
// finished or undone, before anything is copied to or from the volume; what
// the clerk is to be told of it, as the start tells it of the data tree.
// Nothing to do where the volume holds no copy.
platform::SaveRecovery settleVolume(const fs::path& volume);
// Why the volume's copy of the company is not restored, where a copy onto
// it was left neither finished nor undone: a record of it stands, or was
// set aside, and no backup of the company has written its files anew since.
std::optional<std::string> unsettledCopy(const fs::path& volume, int companyCode);

// "従業員 3 人、ファイル 20 個をコピーしました。" and the skipped files.
std::string summaryText(const CopySummary& s);

} // namespace registry
