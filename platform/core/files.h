#pragma once
// File-system operations with the guarantees the record files need: whole
// writes through a temporary file and a rename, creation without
// overwriting as an existence test, private permissions, and failures
// described in Japanese for the warnings that show them. Files saved as
// one: platform/core/savetogether.h.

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

// What one file of a save of several files that failed holds now.
struct SavedFile {
    enum class Holds {
        Old,
        NewWhereNoneWas,
        NewOldKept, // the new content; the old one under `kept`, or lost where empty
        Missing,    // no file; the old content under `kept` where it is not empty
        Unknown     // its state could not be learnt
    };
    fs::path path;
    Holds holds = Holds::Old;
    fs::path kept; // where the old content is
};

// The outcome of a file operation: ok, or what failed and where.
struct FileResult {
    bool ok = true;
    int error = 0; // errno of the failure
    // Why it failed, in the program's words; it names no file.
    std::string description;
    // The file the failure concerns: the one written, read, made or
    // removed; of a copy, the side that failed. A folder where the folder
    // itself failed (its sync), told as a folder.
    fs::path file;
    bool folder = false;
    // A failed save of several files: each of its files in the order of its
    // writes, and what each holds now.
    std::vector<SavedFile> together;
    explicit operator bool() const { return ok; }
    static FileResult success() { return {}; }
    static FileResult failure(int err, fs::path file = {});
};

// A description of errno in the words the program shows.
std::string errorDescription(int err);
// The same for a read: a read is never told as a write that failed.
std::string readErrorDescription(int err);
// What a missing file (in a folder that is there) is called.
std::string missingFileDescription();
// What stands in a file's place when it is neither a file nor a folder
// (a named pipe, a device): never read, for it may never end.
std::string notAFileDescription();
// What a symbolic link in a file's place is called: it is never read
// through.
std::string linkDescription();
// What an exception that cut an action short says to the clerk: what
// failed, in Japanese (the memory; a file, by its name, and why), with the
// library's own words at most after it. The program's own failures speak
// Japanese already and are told as they are.
std::string failureDescription(const std::exception& e);

// The name a warning gives a file.
using FileNamer = std::function<std::string(const fs::path&)>;
// A failure as a warning tells it: why, the file by the name `name` gives
// it, and for a save of several files whether anything was saved and what
// each file holds now.
std::string failureText(const FileResult& r, const FileNamer& name);
// What one file of a save holds now, as a sentence after its name:
// 「H18\2010.txt」は元のままです。
std::string holdingText(const SavedFile& f, const FileNamer& name);
// A box stays within the screen however many files a save holds (a whole
// company's restore, hundreds): the files joined by name, the first few,
// the rest counted ("「…」と「…」ほか 13 個のファイル").
std::string namesText(const std::vector<SavedFile>& files, const FileNamer& name);
// What each file holds, a line each, after a line break: every file of a
// small save; of a large one, those that do not hold what they held first,
// the rest counted.
std::string holdingsText(const std::vector<SavedFile>& files, const FileNamer& name);

bool folderExists(const fs::path& p);
bool fileExists(const fs::path& p);
// One level only; the parent must exist. Mode 0700. The new folder's name
// is synced in its parent, so that the files saved into it stay.
FileResult createFolder(const fs::path& p);
// Creates an empty file, failing when it exists (EEXIST). Mode 0600.
FileResult createNew(const fs::path& p);
// Writes the bytes through a temporary file in the same folder and a rename,
// so a failed write leaves the old file as it was, and syncs the folder
// before it is told done. Mode 0600. A record file of a tree (treeOfFile)
// is written under the tree's lock, after any save a kill left half done
// over it is settled (platform/core/treefiles.h); while a save of several
// files is open in this thread (platform/core/savetogether.h), a record
// file of its tree joins it.
FileResult writeWhole(const fs::path& p, const std::string& bytes);
// As writeWhole for a file that must not exist yet: fails with EEXIST when
// it does, and never leaves an empty or partial file under its name.
FileResult createWhole(const fs::path& p, const std::string& bytes);
// The names of what a folder holds ("." and ".." left out); none when it
// cannot be read, and then why in *error where given. Read with the
// system's own calls: the library's directory iterator allocates inside
// functions that may not throw, where a failed allocation would end the
// program.
std::vector<std::string> folderEntries(const fs::path& folder, int* error = nullptr);
// Removes the temporary files (".NAME.XXXXXX") that an interrupted write
// left in a folder of no tree (the print folder); returns how many. A
// tree's folders are swept with its recovery (saverecovery.h).
int removeStaleTemporaries(const fs::path& folder);

// Test hook, called before each file call of a write, a save of several
// files and its recovery: an errno to fail the call with, 0 to let it run.
// Written comes when the temporary file stands whole, before it takes the
// file's place: a test may stop the process there as a crash would.
// PutBack is the rename that puts an old file back. The rest: a folder's
// sync (the path is the folder), the old file's kept name made (Keep, the
// path is the file), a name removed (Remove, the path is what goes), the
// steps of the save's record (the record's path), its undo mark (Mark), the
// note of what the clerk is told (Note) and a record set aside (SetAside).
enum class FaultPoint {
    Write,
    Sync,
    Written,
    Rename,
    PutBack,
    SyncFolder,
    Keep,
    Remove,
    RecordWrite,
    RecordSync,
    RecordPlace,
    Mark,
    Note,
    SetAside
};
std::function<int(FaultPoint, const fs::path&)>& injectedFault();
// Test hook, called as a whole read of the file opens: an errno to fail
// the read with, 0 to let it run. Apart from the writes' hook, so that a
// count of a save's file calls is not one of its reads.
std::function<int(const fs::path&)>& injectedReadFault();

// The whole content; std::nullopt with the failure when it cannot be read,
// when what stands there is not a plain file (a symbolic link in its place
// fails with ELOOP and is not followed), or when it holds more than
// maxBytes (EFBIG, told at once, before any of it is read).
std::optional<std::string> readWhole(const fs::path& p, FileResult* result = nullptr,
                                     std::uintmax_t maxBytes = UINTMAX_MAX);
// What a file too large for what it should hold is called.
std::string tooLargeDescription();
// Removes the file; fails with ENOENT when none stands. A record file of a
// tree goes as its writes do: under the tree's lock, once a save a kill
// left half done over it is settled (no later recovery brings it back), and
// its folder synced before it is told done.
FileResult removeFile(const fs::path& p);
// Copies whole through a temporary file; overwrites the target.
FileResult copyFile(const fs::path& from, const fs::path& to);

} // namespace platform
