#pragma once
// File-system operations with the guarantees the record files need: whole
// writes through a temporary file and a rename, creation without
// overwriting as an existence test, private permissions, and failures
// described in Japanese for the warnings that show them.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform
{

namespace fs = std::filesystem;

// Drive "c:\" of the program's fixed paths: $RAKUMORE_DRIVE_C, else $HOME.
fs::path driveC();
// Maps a fixed path such as "c:\年末調整\個人名" onto drive C.
fs::path mapPath(const std::string& windowsPath);

// The outcome of a file operation: ok, or a description to show.
struct FileResult {
    bool ok = true;
    int error = 0; // errno of the failure
    std::string description;
    explicit operator bool() const { return ok; }
    static FileResult success() { return {}; }
    static FileResult failure(int err);
};

// A description of errno in the words the program shows.
std::string errorDescription(int err);
// What a missing file (in a folder that is there) is called.
std::string missingFileDescription();
// What stands in a file's place when it is neither a file nor a folder
// (a named pipe, a device): never read, for it may never end.
std::string notAFileDescription();
// What an exception that cut an action short says to the clerk: what
// failed, in Japanese (the memory; a file, by its name, and why), with the
// library's own words at most after it. The program's own failures speak
// Japanese already and are told as they are.
std::string failureDescription(const std::exception& e);

bool folderExists(const fs::path& p);
bool fileExists(const fs::path& p);
// One level only; the parent must exist. Mode 0700.
FileResult createFolder(const fs::path& p);
// Creates an empty file, failing when it exists (EEXIST). Mode 0600.
FileResult createNew(const fs::path& p);
// Writes the bytes through a temporary file in the same folder and a rename,
// so a failed write leaves the old file as it was. Mode 0600.
FileResult writeWhole(const fs::path& p, const std::string& bytes);
// As writeWhole for a file that must not exist yet: fails with EEXIST when
// it does, and never leaves an empty or partial file under its name.
FileResult createWhole(const fs::path& p, const std::string& bytes);
// Removes the temporary files (".NAME.XXXXXX") that an interrupted write
// left in the folder; returns how many. Each write sweeps its folder the
// first time this process writes there.
int removeStaleTemporaries(const fs::path& folder);
// Lets the next write in every folder sweep it again (tests).
void forgetSweptFolders();

// Test hook: called between the steps of a whole write, so that a test can
// stop the process there as a crash would.
enum class WriteStep { Written };
std::function<void(WriteStep)>& interruption();
// The whole content; std::nullopt with the failure when it cannot be read,
// when what stands there is not a plain file, or when it holds more than
// maxBytes (EFBIG, told at once, before any of it is read).
std::optional<std::string> readWhole(const fs::path& p, FileResult* result = nullptr,
                                     std::uintmax_t maxBytes = UINTMAX_MAX);
// What a file too large for what it should hold is called.
std::string tooLargeDescription();
FileResult removeFile(const fs::path& p);
// Copies whole through a temporary file; overwrites the target.
FileResult copyFile(const fs::path& from, const fs::path& to);

} // namespace platform
