#pragma once
// A print server of a test's own listens on a Unix socket in a folder of its
// own, and a pipe wakes the thread that serves it when the test is done.

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support
{

inline sockaddr_un unixAddress(const std::string& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    return addr;
}

class UnixListener
{
  public:
    // Listens on "cups.sock" in a new folder /tmp/PREFIX.XXXXXX.
    UnixListener(const std::string& prefix, int backlog)
    {
        std::string tmpl = "/tmp/" + prefix + ".XXXXXX";
        if (!mkdtemp(tmpl.data()))
            return;
        dir_ = tmpl;
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un addr = unixAddress(path());
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
              ::listen(fd_, backlog) == 0 && ::pipe(wake_) == 0;
    }
    ~UnixListener()
    {
        for (int fd : {fd_, wake_[0], wake_[1]})
            if (fd >= 0)
                ::close(fd);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    UnixListener(const UnixListener&) = delete;
    UnixListener& operator=(const UnixListener&) = delete;

    // Listening, with its wake-up pipe: the serving thread may start.
    bool ok() const { return ok_; }
    int fd() const { return fd_; }
    std::string path() const { return (dir_ / "cups.sock").string(); }
    // Readable once wake() was called: the serving thread is to stop.
    int wakeFd() const { return wake_[0]; }
    void wake() const { [[maybe_unused]] const auto n = ::write(wake_[1], "s", 1); }

  private:
    std::filesystem::path dir_;
    int fd_ = -1;
    int wake_[2] = {-1, -1};
    bool ok_ = false;
};

} // namespace testing_support
