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

} // namespace platform
