#include "records/recordtext.h"

#include "platform/core/saverecovery.h"

#include "records/cp932.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace records
{

namespace
{

// The first character (a whole UTF-8 sequence) that cannot be stored as it is.
std::string firstUnsavable(const std::string& utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        const std::string one = utf8.substr(i, n);
        if (!toCp932Exactly(one))
            return one;
        i += n;
    }
    return {};
}

std::optional<std::string> controlProblem(const std::string& utf8)
{
    for (unsigned char c : utf8) {
        if (c == '"')
            return std::string("「\"」は使えません。");
        if (c < 0x20 || c == 0x7F)
            return std::string("改行や制御文字は使えません。");
    }
    return std::nullopt;
}

std::string encodingProblem(const std::string& utf8)
{
    const std::string bad = firstUnsavable(utf8);
    // Tag and other invisible characters would only show as a blank quote.
    const bool printable = !bad.empty() &&
                           !(bad.size() == 4 && bad.compare(0, 3, "\xF3\xA0\x80") == 0) &&
                           !(bad.size() == 4 && bad.compare(0, 3, "\xF3\xA0\x81") == 0);
    return (printable ? "「" + bad + "」のように、" : std::string()) +
           "Shift-JIS で表せない文字や、保存すると別の文字に変わる文字は使えません。";
}

} // namespace

std::optional<std::string> textProblem(const std::string& utf8)
{
    if (auto p = controlProblem(utf8))
        return p;
    if (!toCp932Exactly(utf8))
        return encodingProblem(utf8);
    return std::nullopt;
}

RecordWriter& RecordWriter::number(std::int64_t v)
{
    lines_.push_back({std::to_string(v), {}, {}});
    return *this;
}

RecordWriter& RecordWriter::text(const std::string& utf8, const std::string& field)
{
    // Converted once, here: the check and the bytes both use the result.
    Line line{{}, field, {}};
    if (auto p = controlProblem(utf8)) {
        line.problem = *p;
    } else if (auto enc = toCp932Exactly(utf8)) {
        line.bytes.reserve(enc->size() + 2);
        line.bytes.push_back('"');
        line.bytes.append(*enc);
        line.bytes.push_back('"');
    } else {
        line.problem = encodingProblem(utf8);
    }
    lines_.push_back(std::move(line));
    return *this;
}

RecordWriter& RecordWriter::placeholders(int from)
{
    // "予備" in CP932, converted once for every record.
    static const std::string spare = *toCp932("予備");
    for (int i = from; i <= 12; ++i)
        lines_.push_back({"\"" + spare + std::to_string(i) + "\"", {}, {}});
    return *this;
}

std::optional<RecordWriter::Refusal> RecordWriter::refusal() const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (!l.problem.empty())
            return Refusal{l.field.empty() ? std::to_string(i + 1) + " 行目" : l.field, l.problem};
    }
    return std::nullopt;
}

std::optional<std::string> RecordWriter::refusedField() const
{
    if (auto r = refusal())
        return r->field;
    return std::nullopt;
}

std::string RecordWriter::bytes() const
{
    std::size_t size = 0;
    for (const Line& l : lines_)
        size += l.bytes.size() + 2;
    std::string out;
    out.reserve(size);
    for (const Line& l : lines_) {
        out += l.bytes;
        out += "\r\n";
    }
    return out;
}

platform::FileResult RecordWriter::writeTo(const fs::path& p) const
{
    if (refusal())
        return platform::FileResult::failure(EINVAL);
    return platform::writeWhole(p, bytes());
}

namespace
{

// What the errno of a failed read says stood in the file's place.
ReadFailure failureOf(int err)
{
    switch (err) {
    case EISDIR:
        return ReadFailure::Folder;
    // EINVAL is what the whole read gives for anything but a plain file;
    // a socket or a device with nothing behind it fails to open at all.
    case EINVAL:
    case ENXIO:
    case ENODEV:
        return ReadFailure::NotAFile;
    // A symbolic link in the file's place: the read does not follow it.
    case ELOOP:
        return ReadFailure::Link;
    case EACCES:
    case EPERM:
        return ReadFailure::NoPermission;
    case EFBIG:
        return ReadFailure::TooLarge;
    // The disk or the system failed the read: what the file holds is not
    // known, and told as damaged it would be given up as lost.
    default:
        return ReadFailure::ReadError;
    }
}

// Whether the text holds nothing but line ends and blanks, ideographic
// spaces included.
bool blanksOnly(std::string_view text)
{
    static constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') {
            ++i;
        } else if (text.substr(i, kIdeographicSpace.size()) == kIdeographicSpace) {
            i += kIdeographicSpace.size();
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

RecordReader::RecordReader(const fs::path& p)
{
    platform::FileResult r;
    auto raw = platform::readWhole(p, &r, kLargestRecordFile);
    if (!raw) {
        if (r.error == ENOENT && platform::recovery::namedByStandingRecord(p)) {
            // Its content stands elsewhere, under a name the save's record
            // knows: read as a new blank record, it would be saved over.
            status_ = LoadStatus::Unreadable;
            failure_ = ReadFailure::HalfSaved;
        } else if (r.error == ENOENT || r.error == ENOTDIR) {
            status_ = LoadStatus::Missing;
        } else {
            status_ = LoadStatus::Unreadable;
            failure_ = failureOf(r.error);
        }
        return;
    }
    auto decoded = fromCp932(*raw);
    raw.reset();
    if (!decoded) {
        status_ = LoadStatus::Unreadable;
        return;
    }
    text_ = std::move(*decoded);
    // A file of nothing but line ends and blanks holds no record: read
    // field by field, every amount would come out 0 and pass for what the
    // clerk entered. One blank line among fields that hold something stays
    // a blank field; an empty file stays one cut short at its first field.
    if (!text_.empty() && blanksOnly(text_)) {
        text_.clear();
        status_ = LoadStatus::Unreadable;
        failure_ = ReadFailure::NoRecord;
        return;
    }
    // Every line ends with a line feed but the last, which may not.
    lineCount_ = static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n'));
    if (!text_.empty() && text_.back() != '\n')
        ++lineCount_;
}

void RecordReader::holdToLayout(std::size_t lines)
{
    if (status_ != LoadStatus::Ok || damaged_ || text_.empty())
        return;
    const std::string_view text(text_);
    bool blankFirst = false;
    std::size_t lastFilled = 0, firstAfter = 0;
    std::size_t line = 1;
    for (std::size_t start = 0; start < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const bool blank = blanksOnly(text.substr(start, end - start));
        if (line == 1)
            blankFirst = blank;
        if (!blank) {
            lastFilled = line;
            if (line > lines && firstAfter == 0)
                firstAfter = line;
        }
        start = end + 1;
    }
    // A blank first line in a record that ends on its layout's last line
    // is one of its fields left blank; anywhere else it stands before the
    // data and has shifted every field.
    if (blankFirst && lastFilled != lines)
        refuseAt(1, ReadFailure::BlankFirst);
    else if (firstAfter != 0)
        refuseAt(firstAfter, ReadFailure::LinesAfter);
}

void RecordReader::refuseAt(std::size_t line, ReadFailure why)
{
    damaged_ = true;
    failure_ = why;
    failedLine_ = static_cast<int>(line);
}

std::optional<std::string_view> RecordReader::next()
{
    if (status_ != LoadStatus::Ok || damaged_)
        return std::nullopt;
    if (linesRead_ >= lineCount_) {
        damaged_ = true;
        failedLine_ = static_cast<int>(linesRead_) + 1;
        return std::nullopt;
    }
    const std::string_view text(text_);
    std::size_t end = text.find('\n', cursor_);
    const std::size_t start = cursor_;
    cursor_ = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos)
        end = text.size();
    else if (end > start && text[end - 1] == '\r')
        --end;
    ++linesRead_;
    return text.substr(start, end - start);
}

std::int32_t RecordReader::number()
{
    const std::optional<std::string_view> l = next();
    if (!l)
        return 0;
    std::string_view s = *l;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (s.empty())
        return 0;
    std::int64_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || v < INT32_MIN || v > INT32_MAX) {
        damaged_ = true;
        failedLine_ = static_cast<int>(linesRead_);
        return 0;
    }
    return static_cast<std::int32_t>(v);
}

void RecordReader::skip()
{
    next();
}

void RecordReader::refuse()
{
    if (status_ == LoadStatus::Ok)
        damaged_ = true;
}

std::string RecordReader::text()
{
    const std::optional<std::string_view> l = next();
    if (!l)
        return {};
    if (!l->empty() && l->front() == '"') {
        const auto end = l->find('"', 1);
        return std::string(end == std::string_view::npos ? l->substr(1) : l->substr(1, end - 1));
    }
    return std::string(*l);
}

} // namespace records
