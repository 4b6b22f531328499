#include "records/recordtext.h"

#include "records/cp932.h"

#include <cerrno>
#include <charconv>

namespace records {

std::optional<std::string> textProblem(const std::string& utf8)
{
    for (unsigned char c : utf8) {
        if (c == '"')
            return std::string("「\"」は使えません。");
        if (c < 0x20 || c == 0x7F)
            return std::string("改行や制御文字は使えません。");
    }
    if (!toCp932(utf8))
        return std::string("Shift-JIS で表せない文字は使えません。");
    return std::nullopt;
}

RecordWriter& RecordWriter::number(std::int64_t v)
{
    lines_.push_back({std::to_string(v), false, {}});
    return *this;
}

RecordWriter& RecordWriter::text(const std::string& utf8, const std::string& field)
{
    lines_.push_back({utf8, true, field});
    return *this;
}

RecordWriter& RecordWriter::placeholders(int from)
{
    for (int i = from; i <= 12; ++i)
        text("予備" + std::to_string(i));
    return *this;
}

std::optional<std::string> RecordWriter::refusedField() const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.isText && textProblem(l.utf8))
            return l.field.empty() ? std::to_string(i + 1) + " 行目" : l.field;
    }
    return std::nullopt;
}

std::string RecordWriter::bytes() const
{
    std::string out;
    for (const Line& l : lines_) {
        if (l.isText) {
            out += '"';
            out += toCp932(l.utf8).value_or(std::string());
            out += '"';
        } else {
            out += l.utf8;
        }
        out += "\r\n";
    }
    return out;
}

platform::FileResult RecordWriter::writeTo(const fs::path& p) const
{
    if (refusedField())
        return platform::FileResult::failure(EINVAL);
    return platform::writeWhole(p, bytes());
}

RecordReader::RecordReader(const fs::path& p)
{
    platform::FileResult r;
    auto raw = platform::readWhole(p, &r);
    if (!raw) {
        status_ = (r.error == ENOENT || r.error == ENOTDIR) ? Status::Missing : Status::Unreadable;
        return;
    }
    auto decoded = fromCp932(*raw);
    if (!decoded) {
        status_ = Status::Unreadable;
        return;
    }
    std::string line;
    for (char c : *decoded) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines_.push_back(line);
}

const std::string* RecordReader::next()
{
    if (status_ != Status::Ok || damaged_)
        return nullptr;
    if (pos_ >= lines_.size()) {
        damaged_ = true;
        failedLine_ = static_cast<int>(pos_) + 1;
        return nullptr;
    }
    return &lines_[pos_++];
}

std::int32_t RecordReader::number()
{
    const std::string* l = next();
    if (!l)
        return 0;
    std::string_view s(*l);
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    std::int64_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || s.empty())
        return 0;
    if (v < INT32_MIN || v > INT32_MAX) {
        damaged_ = true;
        failedLine_ = static_cast<int>(pos_);
        return 0;
    }
    return static_cast<std::int32_t>(v);
}

std::string RecordReader::text()
{
    const std::string* l = next();
    if (!l)
        return {};
    if (!l->empty() && l->front() == '"') {
        auto end = l->find('"', 1);
        return end == std::string::npos ? l->substr(1) : l->substr(1, end - 1);
    }
    return *l;
}

} // namespace records
