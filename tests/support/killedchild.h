#pragma once
// A save run in a child process that is killed (SIGKILL) just before one of
// its file calls, as a crash or a power cut would stop it there; the parent
// then starts again on what the child left.

#include "platform/core/files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support
{

struct ChildEnd {
    bool finished = false; // the child reached its end, not the kill
    int fileCalls = 0;     // the calls it made when it finished, up to 255
    std::string said;      // what it told the parent (tellParent) before it ended
};

namespace killedchild
{
inline int& toParent()
{
    static int fd = -1;
    return fd;
}
} // namespace killedchild

// In a child of the functions below: passes the text to the parent's
// ChildEnd::said, as it is told (a start's words, before the box is
// answered).
inline void tellParent(const std::string& text)
{
    std::size_t done = 0;
    while (killedchild::toParent() >= 0 && done < text.size()) {
        const ssize_t n = ::write(killedchild::toParent(), text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
}

// Runs `work` in a child killed before the file call that `killsAt` picks
// out of each (point, path) it is shown.
template <class Picks, class Work> ChildEnd runInChildKilledWhere(Picks killsAt, Work&& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        killedchild::toParent() = channel[1];
        int calls = 0;
        platform::injectedFault() = [&](platform::FaultPoint point, const platform::fs::path& p) {
            ++calls;
            if (killsAt(point, p))
                ::raise(SIGKILL);
            return 0;
        };
        work();
        ::_exit(std::min(calls, 255));
    }
    ::close(channel[1]);
    ChildEnd end;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        end.said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    end.finished = WIFEXITED(status);
    end.fileCalls = end.finished ? WEXITSTATUS(status) : 0;
    return end;
}

// Killed before its file call `at` (0 the first; -1 for none). The count
// travels in the exit status, which holds 255 at most.
template <class Work> ChildEnd runInChildKilledAt(int at, Work&& work)
{
    int n = 0;
    return runInChildKilledWhere(
        [&n, at](platform::FaultPoint, const platform::fs::path&) { return n++ == at; }, work);
}

// Killed before the call `nth` (0 the first) at one point of the save.
template <class Work>
ChildEnd runInChildKilledAtPoint(platform::FaultPoint point, int nth, Work&& work)
{
    int n = 0;
    return runInChildKilledWhere(
        [&n, point, nth](platform::FaultPoint at, const platform::fs::path&) {
            return at == point && n++ == nth;
        },
        work);
}

} // namespace testing_support
