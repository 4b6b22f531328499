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
        std::string out;
        out.resize(in.size() * 4 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        bool ok = iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
        if (ok)
            ok = iconv(cd_, nullptr, nullptr, &dst, &dstLeft) != static_cast<size_t>(-1);
        if (!ok || srcLeft != 0)
            return std::nullopt;
        out.resize(out.size() - dstLeft);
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
    auto bytes = toCp932(utf8);
    if (!bytes)
        return std::nullopt;
    // Plain ASCII maps onto itself; only other text can come back changed
    // (〜 reads back as ～, − as －) or lose characters on the way.
    bool ascii = true;
    for (unsigned char c : utf8)
        ascii = ascii && c < 0x80;
    if (!ascii && fromCp932(*bytes) != utf8)
        return std::nullopt;
    return bytes;
}

} // namespace records
