#pragma once
// Every test gets its own empty drive C and a fresh scripted host.

#include "platform/host.h"

#include <filesystem>
#include <string>

namespace testing_support {

class TempDrive {
public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    const std::filesystem::path& root() const { return root_; }
    platform::ScriptHost& host() { return *host_; }
    // Writes a file of CP932 lines, each ended by CR LF, creating its folders.
    void writeRecord(const std::string& relative, const std::vector<std::string>& lines);
    std::string readBytes(const std::string& relative) const;
    bool exists(const std::string& relative) const;

private:
    std::filesystem::path root_;
    platform::ScriptHost* host_;
};

} // namespace testing_support
