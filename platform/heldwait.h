#pragma once
// Waiting on the GUI thread for work that runs elsewhere (a print server's
// answer, a helper program): the windows go on repainting and timers keep
// firing, while the operator's clicks, keys and the windows' close boxes
// are held back as an open message box holds them, so nothing he does can
// start another action in the middle of this one.

#include <chrono>
#include <functional>

namespace platform
{

using Clock = std::chrono::steady_clock;

// Waits until done() holds or the deadline passes; true when done() held.
// Without a running GUI (a plain test) it simply waits.
bool waitHoldingInput(const std::function<bool()>& done, Clock::time_point deadline);

} // namespace platform
