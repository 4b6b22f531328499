#pragma once
// Whether there is a CUPS server to print to at all, and which queue the
// user named as his default: read from the environment and from CUPS's own
// settings files, as lp reads them, without asking any server.

#include <string>

namespace platform
{

// The default queue the user named, as lp takes it: LPDEST, PRINTER (but
// not "lp", which names no queue), then the user's lpoptions, then the
// system's; empty when none is named. A queue named so also says that a
// print server is expected.
std::string userDefaultQueue();

// A server is set up: CUPS_SERVER, a ServerName in the system's or the
// user's client.conf, a default printer the user named (LPDEST, PRINTER,
// lpoptions), a printers.conf in the server's folder (the local scheduler
// has queues, even while it is stopped), or the local server's socket.
bool cupsServerConfigured();

} // namespace platform
