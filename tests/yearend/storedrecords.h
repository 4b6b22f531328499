#pragma once
// The records the dependants tests lay on drive C, line by line: an
// employee's register record and his dependants declaration, as the
// program writes them.

#include "yearend/rules/employeeconditions.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace yearend_test
{

// An employee record of 43 lines for `key`, holding each of his own
// conditions `statuses` (1–7): the registration window writes one, a record
// edited outside the program may hold several.
inline std::vector<std::string> employeeRecordLines(int key, const std::vector<int>& statuses)
{
    std::vector<std::string> lines = {std::to_string(key % 100),
                                      "\"ヤマダ\"",
                                      "\"山田\"",
                                      "\"東京都\"",
                                      "\"昭和\"",
                                      "40",
                                      "4",
                                      "1",
                                      "\"\""};
    for (int s = 1; s <= 18; ++s)
        lines.push_back(std::find(statuses.begin(), statuses.end(), s) != statuses.end() &&
                                s <= yearend::kOwnConditionCount
                            ? std::string("\"") + yearend::kOwnConditionWords[std::size_t(s)] + "\""
                            : "\"\"");
    for (int i = 0; i < 5; ++i)
        lines.push_back("\"\"");
    for (int i = 2; i <= 12; ++i)
        lines.push_back("\"予備" + std::to_string(i) + "\"");
    return lines;
}

// The same, holding his own condition `status` (1–7) or none.
inline std::vector<std::string> employeeRecordLines(int key, int status = 0)
{
    return employeeRecordLines(key, status ? std::vector<int>{status} : std::vector<int>{});
}

// A dependants file of 92 lines: the given lines, zeros and empty texts
// elsewhere.
inline std::vector<std::string> declarationLines(const std::map<int, std::string>& given)
{
    std::vector<std::string> out;
    for (int line = 1; line <= 92; ++line) {
        std::string fallback = line >= 26 && line <= 72 ? "\"\"" : "0";
        if (line > 80)
            fallback = "\"予備" + std::to_string(line - 80) + "\"";
        const auto it = given.find(line);
        out.push_back(it != given.end() ? it->second : fallback);
    }
    return out;
}

} // namespace yearend_test
