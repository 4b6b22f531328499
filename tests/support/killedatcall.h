#pragma once
// A piece of the program run in a child process that is killed (SIGKILL)
// just before one of its real file calls under a folder, as the C library
// sees them (filecalls.h): whatever hooks the code calls or forgets, every
// call that changes the disk is a place to stop. The parent then starts
// again on what the child left.

#include "tests/support/filecalls.h"
#include "tests/support/killedchild.h"

#include <filesystem>
#include <string>

namespace testing_support
{

struct KilledRun {
    bool finished = false; // the child reached its end, not the kill
    int calls = 0;         // of a finished child: the calls it made
    std::string said;      // what it told the parent (tellParent) before it ended
};

// Runs `work` in a child killed just before its real call `nth` (0 the
// first; -1 for none) that changes a file or folder under `under`.
template <class Work>
KilledRun runKilledAtRealCall(const std::filesystem::path& under, int nth, Work&& work)
{
    int count = 0;
    const ChildEnd end =
        runInChildKilledWhere([](platform::FaultPoint, const platform::fs::path&) { return false; },
                              [&] {
                                  {
                                      const KilledAtCall killer(under, nth, &count);
                                      work();
                                  }
                                  // The count goes to the parent after the words, on a line of its
                                  // own.
                                  tellParent("\ncalls " + std::to_string(count));
                              });
    KilledRun run;
    run.finished = end.finished;
    run.said = end.said;
    if (const auto at = run.said.rfind("\ncalls "); run.finished && at != std::string::npos) {
        run.calls = std::stoi(run.said.substr(at + 7));
        run.said.resize(at);
    }
    return run;
}

} // namespace testing_support
