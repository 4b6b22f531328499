// Writes what a monthly posting must write at the least: the month's pay
// file and the rewritten ledger, each once, whole and durably (temporary
// file, fsync, rename), with the bytes the program itself wrote.
//
// bare-writer YEAR_FOLDER COMPANY EMPLOYEES MONTHS
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeDurably(const std::string& path, const std::string& bytes)
{
    const auto slash = path.rfind('/');
    std::string tmpl = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmpl.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

std::string monthFile(const std::string& folder, const std::string& key, int month)
{
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "%03d", month);
    return folder + "/" + key + "0" + suffix + ".txt";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: bare-writer YEAR_FOLDER COMPANY EMPLOYEES MONTHS\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int company = std::atoi(argv[2]);
    const int employees = std::atoi(argv[3]);
    const int months = std::atoi(argv[4]);
    for (int e = 1; e <= employees; ++e) {
        const std::string key = std::to_string(company * 100 + e);
        const std::string ledger = folder + "/" + key + "0.txt";
        const std::string ledgerBytes = contents(ledger);
        std::vector<std::string> payBytes;
        for (int m = 1; m <= months; ++m)
            payBytes.push_back(contents(monthFile(folder, key, m)));
        for (int m = 1; m <= months; ++m) {
            writeDurably(monthFile(folder, key, m), payBytes[m - 1]);
            writeDurably(ledger, ledgerBytes);
        }
    }
    return 0;
}
