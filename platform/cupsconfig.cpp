#include "platform/cupsconfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>

namespace platform
{

namespace
{

namespace fs = std::filesystem;

// Where libcups itself looks for the local server.
constexpr const char* kLocalSocket = "/run/cups/cups.sock";

// The value of a CUPS settings file's (client.conf, lpoptions) first line
// "KEY value", or empty.
std::string valueOf(const fs::path& file, const char* key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, value;
        words >> first >> value;
        if (!value.empty() && strcasecmp(first.c_str(), key) == 0)
            return value;
    }
    return {};
}

bool setsKey(const fs::path& file, const char* key)
{
    return !valueOf(file, key).empty();
}

fs::path serverRoot()
{
    const char* root = std::getenv("CUPS_SERVERROOT");
    return root && *root ? root : "/etc/cups";
}

// The value of a variable that names a queue, or empty.
std::string queueVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string userDefaultQueue()
{
    if (std::string dest = queueVariable("LPDEST"); !dest.empty())
        return dest;
    if (std::string printer = queueVariable("PRINTER"); !printer.empty() && printer != "lp")
        return printer;
    std::string named;
    if (const char* home = std::getenv("HOME"); home && *home)
        named = valueOf(fs::path(home) / ".cups" / "lpoptions", "Default");
    if (named.empty())
        named = valueOf(serverRoot() / "lpoptions", "Default");
    // "Default queue/instance" names an instance of the queue.
    return named.substr(0, named.find('/'));
}

bool cupsServerConfigured()
{
    const char* env = std::getenv("CUPS_SERVER");
    if (env && *env)
        return true;
    if (setsKey(serverRoot() / "client.conf", "ServerName"))
        return true;
    const char* home = std::getenv("HOME");
    if (home && *home && setsKey(fs::path(home) / ".cups" / "client.conf", "ServerName"))
        return true;
    // A printer chosen as the default ("プリンタ変更" writes it as lpoptions
    // -d does) is a printer the clerk expects his sheets on: while its
    // server is down they must not go to the PDF folder instead.
    if (!userDefaultQueue().empty())
        return true;
    // The local scheduler keeps its queues, and the default that lpadmin -d
    // or the desktop's printer settings chose, in printers.conf: with the
    // scheduler stopped its socket is gone, but not the clerk's printer.
    // The file is the scheduler's own, unreadable to users; that it is
    // there is enough.
    std::error_code ec;
    if (fs::exists(serverRoot() / "printers.conf", ec))
        return true;
    struct stat st {
    };
    return stat(kLocalSocket, &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace platform
