/*
 * Writes a fixed data tree into a TempDrive: a company file, each employee's record under key
 * company × 100 + number, and that employee's year files named from the key and a suffix. The path
 * helpers build the same relative names the writers use, so a test can check or remove a file by
 * calling them again.
 */
#pragma once
// A small data tree for the maintenance and copy tests: companies, their
// employees' records and any of each employee's six year files.

#include "tests/support/tempdrive.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace testing_support
{

inline const std::initializer_list<int> kAllSuffixes = {0, 1, 2, 3, 4, 5};

inline std::string companyRel(int code)
{
    return "年末調整/年調法人名/" + std::to_string(code) + ".txt";
}
inline std::string employeeRel(int key)
{
    return "年末調整/個人名/" + std::to_string(key) + ".txt";
}
// The file number is key × 10 + suffix, so key 301 with suffix 4 gives 3014.txt, under the year's
// folder, H18 unless another year is given.
inline std::string yearRel(int key, int suffix, const std::string& year = "H18")
{
    return "年末調整/" + year + "年末調整/" + std::to_string(key * 10 + suffix) + ".txt";
}

inline void addCompany(TempDrive& d, int code, const std::string& name)
{
    // The company file has 32 lines: the code, eight fixed fields, the quoted kana and name, seven
    // empty quoted fields, three zeros and twelve reserve lines.
    std::vector<std::string> lines = {
        std::to_string(code), "0", "13", "1", "1", "13", "12", "31", "\"カナ\"",
        "\"" + name + "\""};
    for (int i = 11; i <= 17; ++i)
        lines.push_back("\"\"");
    for (const char* n : {"0", "0", "0"})
        lines.push_back(n);
    for (int i = 1; i <= 12; ++i)
        lines.push_back("\"予備" + std::to_string(i) + "\"");
    d.writeRecord(companyRel(code), lines);
}

// The 43-line employee record; its number line as given, so that a test can
// tell the copied record from a new one.
inline std::vector<std::string> employeeLines(int number, const std::string& name)
{
    std::vector<std::string> lines = {std::to_string(number),
                                      "\"フリガナ\"",
                                      "\"" + name + "\"",
                                      "\"東京都\"",
                                      "\"昭和\"",
                                      "45",
                                      "6",
                                      "7",
                                      "\"取締役\""};
    // Eighteen status slots with the third and fourteenth filled, then four pay kinds with the
    // third filled; these, with nine head fields, one address line and eleven reserve lines, make
    // 43.
    for (int slot = 1; slot <= 18; ++slot)
        lines.push_back(slot == 14 ? "\"18\"" : slot == 3 ? "\"老年者\"" : "\"\"");
    for (int slot = 1; slot <= 4; ++slot)
        lines.push_back(slot == 3 ? "\"給与\"" : "\"\"");
    lines.push_back("\"マンション101\"");
    for (int i = 2; i <= 12; ++i)
        lines.push_back("\"予備" + std::to_string(i) + "\"");
    return lines;
}

inline void addEmployee(TempDrive& d, int company, int number, const std::string& name,
                        std::initializer_list<int> suffixes = kAllSuffixes,
                        const std::string& year = "H18")
{
    // Company 3 with number 1 gives key 301; a number of 100 or more would give the key of another
    // company.
    const int key = company * 100 + number;
    d.writeRecord(employeeRel(key), employeeLines(number, name));
    // Each year file holds a label and key × 7 + suffix (301 with suffix 2 holds 2109), so the
    // year files of one employee all differ.
    for (int s : suffixes)
        d.writeRecord(yearRel(key, s, year), {"\"" + name + " の " + std::to_string(s) + "\"",
                                              std::to_string(key * 7 + s)});
}

} // namespace testing_support
