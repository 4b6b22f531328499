#include "records/toldonce.h"

#include "platform/core/files.h"
#include "platform/core/host.h"
#include "records/paths.h"
#include "records/recordtext.h"

#include <cerrno>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <vector>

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

// What a telling said of its file.
enum class Told {
    WhatWasDone, // warnOnce
    WhatItIs,    // warnWhatItIsOnce: the window's own words, which it may change
    Noted,       // noteTelling: what it is, in words that stand for any
};

// A telling of this run: the file, what it held, and the words.
struct Telling {
    std::string file, content, words;
    Told told;
};

std::vector<Telling>& tellings()
{
    static std::vector<Telling> told;
    return told;
}

// Whether a telling of the file, so holding, matches `told`.
bool toldBefore(const std::string& file, const std::string& content,
                const std::function<bool(const Telling&)>& told)
{
    for (const Telling& t : tellings())
        if (t.file == file && t.content == content && told(t))
            return true;
    return false;
}

// Shows the words unless `before` finds a telling that covers them.
bool tellUnless(const fs::path& p, const std::string& words, Told told,
                const std::function<bool(const Telling&)>& before, const std::string* title)
{
    std::string file = p.lexically_normal().string();
    std::string content = contentOf(p);
    if (toldBefore(file, content, before))
        return false;
    tellings().push_back({std::move(file), std::move(content), words, told});
    if (title)
        platform::warning(words, *title);
    return true;
}

} // namespace

bool warnOnce(const fs::path& p, const std::string& words, const std::string& title)
{
    return tellUnless(
        p, words, Told::WhatWasDone, [&](const Telling& t) { return t.words == words; }, &title);
}

bool warnWhatItIsOnce(const fs::path& p, const std::string& words, const std::string& title)
{
    return tellUnless(
        p, words, Told::WhatItIs,
        [&](const Telling& t) { return t.words == words || t.told == Told::Noted; }, &title);
}

bool warnWhatItIsUnlessSaid(const fs::path& p, const std::string& words, const std::string& title)
{
    return tellUnless(
        p, words, Told::WhatItIs, [&](const Telling& t) { return t.words == words; }, &title);
}

bool toldAlready(const fs::path& p, const std::string& words)
{
    return toldBefore(p.lexically_normal().string(), contentOf(p),
                      [&](const Telling& t) { return t.words == words; });
}

void noteToldAgain(const fs::path& p, const std::string& words)
{
    tellUnless(
        p, words, Told::WhatWasDone, [&](const Telling& t) { return t.words == words; }, nullptr);
}

bool noteTelling(const fs::path& p, const std::string& words)
{
    return tellUnless(
        p, words, Told::Noted, [](const Telling& t) { return t.told != Told::WhatWasDone; },
        nullptr);
}

std::vector<UnreadableRecord> untoldEmployees(int companyCode,
                                              const std::vector<UnreadableRecord>& records)
{
    std::vector<UnreadableRecord> untold;
    for (const UnreadableRecord& r : records)
        if (const auto key = personKey(companyCode, r.number);
            key && noteTelling(employeeRecordPath(*key),
                               unreadableLine(employeeRecordName(*key), r.failure)))
            untold.push_back(r);
    return untold;
}

std::vector<UnreadableRecord> untoldCompanies(const std::vector<UnreadableRecord>& records)
{
    std::vector<UnreadableRecord> untold;
    for (const UnreadableRecord& r : records)
        if (noteTelling(companyRecordPath(r.number),
                        unreadableLine(companyRecordName(r.number), r.failure)))
            untold.push_back(r);
    return untold;
}

void forgetTellings()
{
    tellings().clear();
}

} // namespace records
