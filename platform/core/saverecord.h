#pragma once
// The record a save of several files writes before its first move, so that
// a save cut short by a kill or a power cut can be undone or completed as a
// whole at the next start; and the lock that keeps a recovery or a sweep
// off a save that is under way. For platform's own files only.

#include "platform/core/files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::saverecord
{

struct Entry {
    fs::path path;
    fs::path temporary;
    bool existed = false;
    // What the new content is, so that a file already moved is told from
    // one that holds something else.
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
};

struct Record {
    // The old files' second names are "NAME.kept-" and this tag.
    std::string tag;
    std::vector<Entry> entries;
};

std::uint64_t contentHash(const std::string& bytes);
fs::path backupOf(const fs::path& p, const std::string& tag);

// Where the records of a save whose committing file is p are kept: the
// data tree's root for a file under it (a save spans its folders), else the
// file's own folder.
fs::path recordFolderFor(const fs::path& p);
// Whether a name in a record folder is a record.
bool isRecordName(const std::string& name);
// The records standing in the folder, oldest first.
std::vector<fs::path> recordsIn(const fs::path& folder);

std::string serialize(const Record& r);
std::optional<Record> parse(const std::string& text);
std::optional<Record> read(const fs::path& record);

// Writes the record whole and durable under a new name in the folder: its
// temporary synced, moved into place, the folder synced. The errno of a
// failure, which leaves no record behind.
int write(const fs::path& folder, const std::string& bytes, fs::path& written);

// The file calls of a save and its recovery, each with its test hook.
int syncFolder(const fs::path& folder);
int keep(const fs::path& p, const fs::path& backup);
// A name that is already gone counts as removed.
int removeName(const fs::path& p);

// An advisory lock on a data tree's record folder. A save holds it shared
// for as long as it is open; a recovery or a sweep takes it exclusive, and
// only when no save holds it, in this process or in another.
class TreeLock
{
  public:
    enum class Mode { Shared, Exclusive };
    TreeLock(const fs::path& folder, Mode mode);
    ~TreeLock();
    TreeLock(const TreeLock&) = delete;
    TreeLock& operator=(const TreeLock&) = delete;
    bool held() const { return held_; }

  private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace platform::saverecord
