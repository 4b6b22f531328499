#pragma once
// A file or folder the program may not write, as a clerk's machine may have
// it: a read-only mode, and for root, whom modes do not stop, the file
// system's immutable flag too. Undone when it goes, so the test's drive can
// be removed.

#include <fcntl.h>
#include <filesystem>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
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

// While it lives, the modes of files and folders bind this thread as they
// bind a clerk, root too: root's power to read, write and enter past them
// is laid down, and taken up again when it goes. Needed where no flag
// stands in for a mode, as for a folder that may be listed but not entered.
class ModesBind
{
  public:
    ModesBind()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        bound_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~ModesBind()
    {
        if (bound_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    ModesBind(const ModesBind&) = delete;
    ModesBind& operator=(const ModesBind&) = delete;

    bool bound() const { return bound_; }

  private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool bound_ = false;
};

} // namespace testing_support
