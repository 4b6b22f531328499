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
#include <vector>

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
    // The description names the files it concerns and what each holds now
    // (a failed save of several files), so no file name is added to it.
    bool namesItsFiles = false;
    // The file the failure concerns; set by a failed save of several files,
    // where it need not be the file whose write failed.
    fs::path file;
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
// The names of what a folder holds ("." and ".." left out); none when it
// cannot be read. Read with the system's own calls: the library's directory
// iterator allocates inside functions that may not throw, where a failed
// allocation would end the program.
std::vector<std::string> folderEntries(const fs::path& folder);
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

// Test hook: a failure to inject at a step of a whole write of the file,
// as an errno; 0 lets the step run. PutBack is the rename that puts a file
// back after a failed save of several files.
enum class FaultPoint { Write, Sync, Rename, PutBack };
std::function<int(FaultPoint, const fs::path&)>& injectedFault();

// Files saved as one. While one is open in this thread, each whole write
// (writeWhole) only prepares its file: written whole into its temporary
// file and flushed to the disk. The write of the closing file, the last of
// the save, prepares it too and then replaces every file, or none: a
// failure puts back each file already replaced, and its description names
// every file and what it holds. createWhole joins it as well. Closed without the closing write (a
// refusal, an exception), it replaces nothing. The writes that follow the
// closing one are saves of their own.
class SaveTogether
{
  public:
    explicit SaveTogether(fs::path closing);
    ~SaveTogether();
    SaveTogether(const SaveTogether&) = delete;
    SaveTogether& operator=(const SaveTogether&) = delete;

    // Whether every file replaced its own.
    bool replaced() const { return replaced_; }
    // A whole write while this save is open (writeWhole calls it; and
    // createWhole, for a file that must be new: refused with EEXIST when it
    // stands, which leaves the save open, and put in place only where none
    // stands).
    FileResult write(const fs::path& p, const std::string& bytes, bool mustBeNew = false);
    bool open() const { return !done_; }

  private:
    struct Prepared {
        fs::path path;
        std::string temporary;
        std::string backup; // the old file's second name while the save runs
        bool mustBeNew = false;
        bool existed = false;
        bool moved = false;    // the temporary stands in the file's place
        bool restored = false; // and the old file went back
    };
    FileResult replaceAll();
    FileResult failed(const FileResult& cause, const fs::path& where);
    void discard();

    fs::path closing_;
    std::vector<Prepared> prepared_;
    SaveTogether* outer_;
    bool done_ = false;
    bool replaced_ = false;
};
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
