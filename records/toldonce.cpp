#include "records/toldonce.h"

#include "platform/core/files.h"
#include "platform/core/host.h"
#include "records/recordtext.h"

#include <cerrno>
#include <functional>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <tuple>

namespace records
{

namespace
{

// What stands at p now: a record file by its bytes (their length and hash);
// anything that does not read as one (a folder, a pipe, a file too large or
// not readable) by what the system says of it, which changes with it.
std::string contentOf(const fs::path& p)
{
    if (auto bytes = platform::readWhole(p, nullptr, kLargestRecordFile))
        return "bytes " + std::to_string(bytes->size()) + " " +
               std::to_string(std::hash<std::string_view>{}(*bytes));
    struct stat st {
    };
    if (::stat(p.c_str(), &st) != 0)
        return "absent " + std::to_string(errno);
    return "node " + std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
           std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

// The tellings of this run: the file, what it held, and the words.
using Telling = std::tuple<std::string, std::string, std::string>;

std::set<Telling>& tellings()
{
    static std::set<Telling> told;
    return told;
}

} // namespace

bool warnOnce(const fs::path& p, const std::string& words, const std::string& title)
{
    if (!tellings().emplace(p.lexically_normal().string(), contentOf(p), words).second)
        return false;
    platform::warning(words, title);
    return true;
}

bool noteTelling(const fs::path& p, const std::string& words)
{
    const std::string file = p.lexically_normal().string();
    const std::string content = contentOf(p);
    for (const Telling& t : tellings())
        if (std::get<0>(t) == file && std::get<1>(t) == content)
            return false;
    tellings().emplace(file, content, words);
    return true;
}

void forgetTellings()
{
    tellings().clear();
}

} // namespace records
