#pragma once
// A file or folder the program may not write, as a clerk's machine may have
// it: a read-only mode, and for root, whom modes do not stop, the file
// system's immutable flag too. Undone when it goes, so the test's drive can
// be removed.

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testing_support
{

class Unwritable
{
  public:
    explicit Unwritable(std::filesystem::path path) : path_(std::move(path))
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        mode_ = fs::status(path_, ec).permissions();
        if (ec)
            return;
        const bool folder = fs::is_directory(path_, ec);
        fs::permissions(
            path_, folder ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_read,
            ec);
        if (ec)
            return;
        moded_ = true;
        locked_ = geteuid() != 0 || (immutable_ = setImmutable(true));
    }
    ~Unwritable()
    {
        if (immutable_)
            setImmutable(false);
        std::error_code ec;
        if (moded_)
            std::filesystem::permissions(path_, mode_, ec);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    // Whether the program is now kept from writing it; false where the file
    // system has no immutable flag for root to be kept out by.
    bool locked() const { return locked_; }

  private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path path_;
    std::filesystem::perms mode_{};
    bool moded_ = false;
    bool immutable_ = false;
    bool locked_ = false;
};

} // namespace testing_support
