#pragma once
// A folder of a test's own under the system's temporary folder, named
// uniquely (two build trees may test at once), removed with what it holds
// when the test is done.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support
{

class TempFolder
{
  public:
    // /tmp/PREFIX-XXXXXX
    explicit TempFolder(const std::string& prefix)
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data()))
            path_ = tmpl;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when it could not be made.
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace testing_support
