#include "records/cp932.h"

#include <cerrno>
#include <iconv.h>

namespace records
{

namespace
{

// An iconv converter opened once and kept for the life of the thread:
// opening one costs far more than converting a record field.
class Converter
{
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (usable())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> operator()(const std::string& in)
    {
        if (!usable())
            return std::nullopt;
        // Back to the initial state, whatever a failed call left behind.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Converted through a fixed buffer: sizing the output for the worst
        // case up front would fill several times the input with zeros first.
        std::string out;
        out.reserve(in.size() + in.size() / 2);
        char buf[16384];
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        auto flush = [&](char* dst) { out.append(buf, static_cast<size_t>(dst - buf)); };
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            const bool ok = iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
            const int err = errno;
            flush(dst);
            if (!ok && err != E2BIG)
                return std::nullopt;
        }
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        flush(dst);
        return out;
    }

  private:
    bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

} // namespace

std::optional<std::string> toCp932(const std::string& utf8)
{
    thread_local Converter encode("CP932", "UTF-8");
    return encode(utf8);
}

std::optional<std::string> fromCp932(const std::string& bytes)
{
    thread_local Converter decode("UTF-8", "CP932");
    return decode(bytes);
}

std::optional<std::string> toCp932Exactly(const std::string& utf8)
{
    // Plain ASCII maps onto itself, byte for byte: most fields of a record
    // (its amounts and counts) need no converter at all.
    bool ascii = true;
    for (unsigned char c : utf8)
        ascii = ascii && c < 0x80;
    if (ascii)
        return utf8;
    auto bytes = toCp932(utf8);
    if (!bytes)
        return std::nullopt;
    // Other text can come back changed (〜 reads back as ～, − as －) or
    // lose characters on the way.
    if (fromCp932(*bytes) != utf8)
        return std::nullopt;
    return bytes;
}

} // namespace records
