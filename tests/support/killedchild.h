#pragma once
// A save run in a child process that is killed (SIGKILL) just before one of
// its file calls, as a crash or a power cut would stop it there; the parent
// then starts again on what the child left.

#include "platform/core/files.h"

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support
{

struct ChildEnd {
    bool finished = false; // the child reached its end, not the kill
    int fileCalls = 0;     // the calls it made when it finished, up to 255
};

// Runs `work` in a child killed before the file call that `killsAt` picks
// out of each (point, path) it is shown.
template <class Picks, class Work> ChildEnd runInChildKilledWhere(Picks killsAt, Work&& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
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
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : 0};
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
