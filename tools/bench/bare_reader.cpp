// Reads and decodes what choosing an employee must read at the least: the
// company record, the employee record and the employee's ledger, each
// CP932 text decoded to UTF-8 and split into lines.
//
// bare-reader DATA_ROOT COMPANY EMPLOYEES PASSES YEAR_FOLDER
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// One converter from CP932 to UTF-8, opened in main before any read and shared by every call of
// decodedLines.
iconv_t converter;

std::vector<std::string> decodedLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The whole file is read at once; a file that cannot be opened reads as empty and yields no
    // lines.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Output room of one and a half times the input plus 16 bytes; the unused tail is cut off
    // after conversion.
    std::string text(bytes.size() * 3 / 2 + 16, '\0');
    char* src = bytes.data();
    size_t srcLeft = bytes.size();
    char* dst = text.data();
    size_t dstLeft = text.size();
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Any conversion that iconv reports as failed ends the whole run with status 1.
    if (iconv(converter, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
        std::fprintf(stderr, "cannot decode %s\n", path.c_str());
        std::exit(1);
    }
    text.resize(text.size() - dstLeft);
    std::vector<std::string> lines;
    size_t start = 0;
    // Splits on CRLF: the text a CR LF b CR LF gives the lines a and b.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: bare-reader DATA_ROOT COMPANY EMPLOYEES PASSES YEAR_FOLDER\n");
        return 2;
    }
    const std::string root = argv[1];
    const int company = std::atoi(argv[2]);
    const int employees = std::atoi(argv[3]);
    const int passes = std::atoi(argv[4]);
    const std::string year = argv[5];
    converter = iconv_open("UTF-8", "CP932");
    size_t lines = 0;
    // Each pass reads three files per employee, the company record again each time: 2 passes of 5
    // employees read 30 files.
    for (int p = 0; p < passes; ++p)
        for (int e = 1; e <= employees; ++e) {
            // Company 12 and employee 3 make key 1203, naming the employee file and the ledger
            // 12030.txt.
            const std::string key = std::to_string(company * 100 + e);
            lines += decodedLines(root + "/年調法人名/" + std::to_string(company) + ".txt").size();
            lines += decodedLines(root + "/個人名/" + key + ".txt").size();
            lines += decodedLines(root + "/" + year + "/" + key + "0.txt").size();
        }
    iconv_close(converter);
    std::printf("%zu\n", lines);
    return 0;
}
