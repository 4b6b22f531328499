// golden-files seed DIR < seed.txt   lays files on a drive from a text form
// golden-files dump DIR              prints a drive's folders and files
//
// The text form: "== path/" is a folder, "== path" starts a file whose
// following lines are its records, stored as CP932 lines ended by CR LF.
// A dump shows each file's lines decoded, and says when a file is not
// CP932 or not made of CR LF lines, so that such a fault shows in a diff.
// PDF files (printed sheets) are listed by name only.
#include "records/cp932.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

static int seed(const fs::path& root)
{
    std::string line;
    std::ofstream out;
    while (std::getline(std::cin, line)) {
        if (line.rfind("== ", 0) == 0) {
            out.close();
            std::string rel = line.substr(3);
            if (!rel.empty() && rel.back() == '/') {
                fs::create_directories(root / rel);
                continue;
            }
            fs::create_directories((root / rel).parent_path());
            out.open(root / rel, std::ios::binary);
            continue;
        }
        if (!out.is_open())
            continue;
        auto enc = records::toCp932(line);
        if (!enc) {
            std::cerr << "not CP932: " << line << "\n";
            return 1;
        }
        out << *enc << "\r\n";
    }
    return 0;
}

static int dump(const fs::path& root)
{
    std::vector<fs::path> entries;
    for (auto& e : fs::recursive_directory_iterator(root))
        entries.push_back(e.path());
    std::sort(entries.begin(), entries.end());
    for (auto& p : entries) {
        std::string rel = fs::relative(p, root).string();
        struct stat st {
        };
        ::stat(p.c_str(), &st);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
        if (fs::is_directory(p)) {
            std::cout << "== " << rel << "/ " << mode << "\n";
            continue;
        }
        if (p.extension() == ".pdf") {
            // Printed sheets: their bytes carry creation dates, so only the name counts.
            std::cout << "== " << rel << " " << mode << " (PDF)\n";
            continue;
        }
        std::ifstream f(p, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        std::string bytes = s.str();
        auto text = records::fromCp932(bytes);
        if (!text) {
            std::cout << "== " << rel << " " << mode << " (not CP932, " << bytes.size()
                      << " bytes)\n";
            continue;
        }
        bool crlf =
            text->empty() || (text->size() >= 2 && text->substr(text->size() - 2) == "\r\n");
        std::vector<std::string> lines;
        std::string cur;
        for (size_t i = 0; i < text->size(); ++i) {
            char c = (*text)[i];
            if (c == '\n') {
                if (cur.empty() || cur.back() != '\r')
                    crlf = false;
                else
                    cur.pop_back();
                lines.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        if (!cur.empty())
            lines.push_back(cur);
        std::cout << "== " << rel << " " << mode << " (" << lines.size() << " lines"
                  << (crlf ? "" : ", NOT CR LF") << ")\n";
        for (auto& l : lines)
            std::cout << l << "\n";
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::string verb = argv[1];
    if (verb == "seed")
        return seed(argv[2]);
    if (verb == "dump")
        return dump(argv[2]);
    return 2;
}
