// Writes what a monthly posting must write at the least: the month's pay
// file and the rewritten ledger, with the bytes the program itself wrote.
//
//   bare-writer YEAR_FOLDER COMPANY EMPLOYEES MONTHS
//       each file once, whole and durably (temporary file, fsync, rename);
//   bare-writer --one YEAR_FOLDER COMPANY EMPLOYEES TIMES
//       the ledger alone, rewritten durably at the least a durable save of
//       one file costs: temporary written and fsynced, renamed, its folder
//       synced;
//   bare-writer --together YEAR_FOLDER COMPANY EMPLOYEES MONTHS
//       both as one save that a kill or a power cut leaves all old or all
//       new, at the least such a save costs: a record of the save in the
//       data tree's root (YEAR_FOLDER's parent) written and fsynced; each
//       temporary written and fsynced; the two folders synced; the renames;
//       the year folder synced; the record removed.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

[[noreturn]] void fail(const std::string& what)
{
    std::perror(what.c_str());
    std::exit(1);
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string folderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

// Written whole into a new file of that name (or of a name mkstemp makes
// from it), fsynced and closed; the file's name.
std::string writeSynced(std::string name, const std::string& bytes)
{
    const int fd = name.ends_with("XXXXXX")
                       ? ::mkstemp(name.data())
                       : ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0)
        fail(name);
    return name;
}

// ".NAME." and a suffix: the temporary beside the file.
std::string temporaryOf(const std::string& path, const std::string& suffix)
{
    const auto slash = path.rfind('/');
    return path.substr(0, slash + 1) + "." + path.substr(slash + 1) + "." + suffix;
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0)
        fail(folder);
}

void moveInto(const std::string& temporary, const std::string& path)
{
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        fail(path);
}

void writeDurably(const std::string& path, const std::string& bytes)
{
    moveInto(writeSynced(temporaryOf(path, "XXXXXX"), bytes), path);
}

struct File {
    std::string path;
    std::string bytes;
};

void saveTogether(const std::vector<File>& files)
{
    const std::string folder = folderOf(files.front().path);
    const std::string root = folderOf(folder);
    const std::string suffix = std::to_string(::getpid());
    // The record names each file and its temporary, as a recovery needs.
    std::string record = "save\n";
    for (const File& f : files)
        record += f.path + "\n" + temporaryOf(f.path, suffix) + "\n";
    const std::string recordPath = writeSynced(root + "/.save-" + suffix, record + "end\n");
    for (const File& f : files)
        writeSynced(temporaryOf(f.path, suffix), f.bytes);
    syncFolder(folder);
    syncFolder(root);
    for (const File& f : files)
        moveInto(temporaryOf(f.path, suffix), f.path);
    syncFolder(folder);
    if (::unlink(recordPath.c_str()) != 0)
        fail(recordPath);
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
    const bool together = argc > 1 && std::strcmp(argv[1], "--together") == 0;
    const bool one = argc > 1 && std::strcmp(argv[1], "--one") == 0;
    if (together || one) {
        --argc;
        ++argv;
    }
    if (argc != 5) {
        std::fprintf(stderr, "usage: bare-writer [--together|--one] YEAR_FOLDER COMPANY EMPLOYEES "
                             "MONTHS|TIMES\n");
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
        if (one) {
            for (int i = 0; i < std::atoi(argv[4]); ++i) {
                writeDurably(ledger, ledgerBytes);
                syncFolder(folder);
            }
            continue;
        }
        std::vector<std::string> payBytes;
        for (int m = 1; m <= months; ++m)
            payBytes.push_back(contents(monthFile(folder, key, m)));
        for (int m = 1; m <= months; ++m) {
            if (together) {
                saveTogether({{monthFile(folder, key, m), payBytes[m - 1]}, {ledger, ledgerBytes}});
            } else {
                writeDurably(monthFile(folder, key, m), payBytes[m - 1]);
                writeDurably(ledger, ledgerBytes);
            }
        }
    }
    return 0;
}
