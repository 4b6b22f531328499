/*
 * Gives each test a fresh folder as drive C. The constructor makes a uniquely named temporary
 * folder, points RAKUMORE_DRIVE_C at it and installs a new ScriptHost, keeping the host it
 * replaced. Tests then write CP932 record files into the folder or lay a golden case's seed there,
 * and read its bytes back. The destructor releases the data tree, deletes the folder and puts the
 * earlier host back. The variable is restored afterwards, when its member is destroyed.
 */
#include "tests/support/tempdrive.h"

#include "platform/core/savetree.h"

#include <cstdlib>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <stdexcept>

namespace testing_support
{

TempDrive::TempDrive()
{
    // mkdtemp replaces the six X's in place, so the template must be a writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "rakumore-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    driveVariable_.emplace("RAKUMORE_DRIVE_C", root_.string());
    auto h = std::make_unique<platform::ScriptHost>();
    host_ = h.get();
    previousHost_ = platform::setHost(std::move(h));
}

TempDrive::~TempDrive()
{
    // The program started on this drive held its data tree for the run.
    platform::releaseTreeForRun();
    std::error_code ec;
    // The root's owner mode is restored first so remove_all can reach what it holds. Both calls
    // report into ec, so the destructor never throws.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
    // A test that installed a host of its own after this one keeps it.
    if (&platform::host() == host_)
        platform::setHost(std::move(previousHost_));
}

namespace
{
std::string toCp932(const std::string& s)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string out(s.size() * 2 + 8, '\0');
    char* src = const_cast<char*>(s.data());
    size_t sl = s.size();
    char* dst = out.data();
    size_t dl = out.size();
    iconv(cd, &src, &sl, &dst, &dl);
    iconv_close(cd);
    // The unused tail is what is left of dl. 給与 is six UTF-8 bytes and four in CP932, so its
    // 20-byte buffer ends with dl at 16 and is cut to 4.
    out.resize(out.size() - dl);
    return out;
}
} // namespace

void TempDrive::writeRecord(const std::string& relative, const std::vector<std::string>& lines)
{
    auto p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    for (const auto& l : lines)
        f << toCp932(l) << "\r\n";
}

std::vector<std::pair<std::string, std::vector<std::string>>>
TempDrive::readSeed(const std::filesystem::path& seed)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
    std::ifstream in(seed);
    for (std::string line; std::getline(in, line);) {
        // Lines before the first header belong to no file and are dropped. A line "== A/B.txt"
        // starts a file named A/B.txt.
        if (line.rfind("== ", 0) == 0)
            files.emplace_back(line.substr(3), std::vector<std::string>{});
        else if (!files.empty())
            files.back().second.push_back(line);
    }
    return files;
}

bool TempDrive::lay(const std::filesystem::path& seed)
{
    if (!std::filesystem::exists(seed))
        return false;
    for (const auto& [path, lines] : readSeed(seed)) {
        if (!path.empty() && path.back() == '/')
            std::filesystem::create_directories(root_ / path);
        else
            writeRecord(path, lines);
    }
    return true;
}

std::string TempDrive::readBytes(const std::string& relative) const
{
    std::ifstream f(root_ / relative, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool TempDrive::exists(const std::string& relative) const
{
    return std::filesystem::exists(root_ / relative);
}

} // namespace testing_support
