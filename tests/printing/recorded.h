#pragma once
// A recorder whose jobs a test reads back, and the pieces of its lines.

#include "platform/printers.h"

#include <sstream>
#include <string>
#include <vector>

namespace testing_support
{

struct Recorded {
    std::vector<std::string> lines;
    platform::PrintRecorder printer{[this](std::string l) { lines.push_back(std::move(l)); }};
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
};

// "text X Y TEXT" → X, Y and TEXT (which may hold blanks).
struct TextLine {
    double x = 0, y = 0;
    std::string text;
};
inline bool parseText(const std::string& line, TextLine& out)
{
    if (line.rfind("text ", 0) != 0)
        return false;
    std::istringstream in(line.substr(5));
    in >> out.x >> out.y;
    in.get();
    std::getline(in, out.text);
    return true;
}

inline std::vector<TextLine> textsOf(const std::vector<std::string>& lines)
{
    std::vector<TextLine> out;
    for (const auto& l : lines) {
        TextLine t;
        if (parseText(l, t))
            out.push_back(t);
    }
    return out;
}

} // namespace testing_support
