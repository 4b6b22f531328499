#pragma once
// The script driver: reads one command a line and acts on the windows as
// an operator (or another window) would, printing what it is asked to get.
// Used by rakumore-driver and by the golden-script tests.

#include <iosfwd>

namespace platform
{

class ScriptHost;

// Runs commands until the input ends or the program ends. Returns the
// process exit status: non-zero when any command was in error.
int runDriver(std::istream& in, std::ostream& out, ScriptHost& host);

// Ends the driver's process with `status` at once, its output flushed, as
// the program ends: the windows are not torn down one by one. A sanitizer
// build first checks for leaks, as it does when a process returns from main:
// a leak ends the process with the sanitizer's report and its status.
[[noreturn]] void endDriver(int status);

} // namespace platform
