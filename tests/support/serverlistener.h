#pragma once
// A print server of a test's own listens on a Unix socket in a folder of its
// own (or on a free port of the loopback address), and serves it on a thread
// of its own until the test is done: a pipe wakes the thread to stop it.

#include <arpa/inet.h>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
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

class ServerListener
{
  public:
    enum class Where { UnixSocket, LoopbackPort };

    // Listens on "cups.sock" in a new folder /tmp/PREFIX.XXXXXX, or on a
    // free port of 127.0.0.1.
    ServerListener(const std::string& prefix, int backlog, Where where = Where::UnixSocket)
    {
        if (::pipe(wake_) != 0)
            return;
        if (where == Where::LoopbackPort) {
            fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof addr;
            ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) == 0 &&
                  ::listen(fd_, backlog) == 0;
            port_ = ntohs(addr.sin_port);
            return;
        }
        std::string tmpl = "/tmp/" + prefix + ".XXXXXX";
        if (!mkdtemp(tmpl.data()))
            return;
        dir_ = tmpl;
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un addr = unixAddress(path());
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
              ::listen(fd_, backlog) == 0;
    }
    ~ServerListener()
    {
        stop();
        for (int fd : {fd_, wake_[0], wake_[1]})
            if (fd >= 0)
                ::close(fd);
        std::error_code ec;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ec);
    }
    ServerListener(const ServerListener&) = delete;
    ServerListener& operator=(const ServerListener&) = delete;

    // Serves the listener with `loop` on a thread of its own, when it
    // listens. The loop ends once wakeFd() is readable.
    void serve(std::function<void()> loop)
    {
        if (ok_ && !thread_.joinable())
            thread_ = std::thread(std::move(loop));
    }
    // Wakes the serving thread and waits for it to end.
    void stop()
    {
        if (!thread_.joinable())
            return;
        [[maybe_unused]] const auto n = ::write(wake_[1], "s", 1);
        thread_.join();
    }
    bool serving() const { return thread_.joinable(); }

    int fd() const { return fd_; }
    // The socket's path, for a Unix socket.
    std::string path() const { return (dir_ / "cups.sock").string(); }
    // The port, on the loopback address.
    int port() const { return port_; }
    // Readable once stop() was called: the serving thread is to end.
    int wakeFd() const { return wake_[0]; }

  private:
    std::filesystem::path dir_;
    int fd_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    bool ok_ = false;
    std::thread thread_;
};

} // namespace testing_support
