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

// "line X1 Y1 X2 Y2 DOTS" → its ends and its width in printer dots.
struct RuleLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int dots = 0;
    std::string recorded; // the whole line, to name it
};
inline std::vector<RuleLine> rulesOf(const std::vector<std::string>& lines)
{
    std::vector<RuleLine> out;
    for (const auto& l : lines) {
        if (l.rfind("line ", 0) != 0)
            continue;
        RuleLine r;
        r.recorded = l;
        std::istringstream in(l.substr(5));
        in >> r.x1 >> r.y1 >> r.x2 >> r.y2 >> r.dots;
        out.push_back(r);
    }
    return out;
}

} // namespace testing_support
