#pragma once
// The file calls of the test executable as the C library sees them: the
// executable defines fsync, rename, renameat2, link, unlink, open, mkdir,
// lstat, stat, opendir and flock itself, forwards each to the library's own (dlsym(RTLD_NEXT)), and
// may record it or make it fail first. So a test sees the real calls a save makes, in their real
// order, whatever hooks the code calls; and it can stand a data tree on a file system without hard
// links or RENAME_NOREPLACE, as a FAT drive is, or fail one call with EIO. Linked into the test
// programs that use it (filecalls.cpp).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support
{

struct FileCall {
    // "fsync", "rename", "renameat2", "renameat2-noreplace", "link",
    // "unlink", "create" (an open that may make the file)
    std::string call;
    std::string path; // of fsync, the file or folder its descriptor names
    std::string to;   // of a rename or link
};

// Records every fsync, rename, renameat2, link, unlink and open that may
// make a file, whose path lies under `under`, while it lives.
class FileCallLog
{
  public:
    explicit FileCallLog(std::filesystem::path under);
    ~FileCallLog();
    FileCallLog(const FileCallLog&) = delete;
    FileCallLog& operator=(const FileCallLog&) = delete;
    std::vector<FileCall> calls() const;
};

// Makes the calls it is asked about fail, while it lives: `fault` is shown
// each call ("link", "renameat2-noreplace", "lstat", "stat", "opendir",
// "flock", "mkdir", "unlink", "rename", "fsync", "create") with its path,
// and returns the errno to fail it with, 0 to let it run.
class FailingCalls
{
  public:
    explicit FailingCalls(
        std::function<int(const std::string& call, const std::string& path)> fault);
    ~FailingCalls();
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;
};

// Whether a call ("fsync", "rename", …, "create", "mkdir") changes what
// the disk holds, as a kill before it would leave it unchanged.
bool changesAFile(const std::string& call);

// Kills the process (SIGKILL) just before its call `nth` (0 the first)
// that changes a file or folder whose path lies under `under` (of a rename
// or link, its source), while it lives, as a crash or a power cut would
// stop it there; `count` counts those calls.
class KilledAtCall
{
  public:
    KilledAtCall(std::filesystem::path under, int nth, int* count);

  private:
    FailingCalls calls_;
};

// A file system that makes no hard link (EPERM, as FAT's) and renames
// nothing RENAME_NOREPLACE (EINVAL), while it lives.
class NoHardLinks
{
  public:
    NoHardLinks();

  private:
    FailingCalls calls_;
};

} // namespace testing_support
