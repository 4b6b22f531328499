#pragma once
// Every test gets its own empty drive C and a fresh scripted host.

#include "platform/core/host.h"
#include "tests/support/scopedvariable.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support
{

class TempDrive
{
  public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    const std::filesystem::path& root() const { return root_; }
    platform::ScriptHost& host() { return *host_; }
    // Writes a file of CP932 lines, each ended by CR LF, creating its folders.
    void writeRecord(const std::string& relative, const std::vector<std::string>& lines);
    // The files of a golden case's seed.txt by path, in its order: "== path"
    // starts a file whose following lines are its records, "== path/" is a
    // folder (no lines).
    static std::vector<std::pair<std::string, std::vector<std::string>>>
    readSeed(const std::filesystem::path& seed);
    // Lays a seed's folders and files on the drive; false when it cannot be read.
    bool lay(const std::filesystem::path& seed);
    std::string readBytes(const std::string& relative) const;
    bool exists(const std::string& relative) const;

  private:
    std::filesystem::path root_;
    // Drive C is this folder while the drive lasts, and as it was afterwards.
    std::optional<ScopedVariable> driveVariable_;
    platform::ScriptHost* host_;
    // The host the process had before, put back when the drive goes.
    std::unique_ptr<platform::Host> previousHost_;
};

} // namespace testing_support
