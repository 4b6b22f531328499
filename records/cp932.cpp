#include "records/cp932.h"

#include <cerrno>
#include <iconv.h>

namespace records {

namespace {
std::optional<std::string> convert(const char* to, const char* from, const std::string& in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
    if (ok)
        ok = iconv(cd, nullptr, nullptr, &dst, &dstLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!ok || srcLeft != 0)
        return std::nullopt;
    out.resize(out.size() - dstLeft);
    return out;
}
} // namespace

std::optional<std::string> toCp932(const std::string& utf8) { return convert("CP932", "UTF-8", utf8); }
std::optional<std::string> fromCp932(const std::string& bytes) { return convert("UTF-8", "CP932", bytes); }

} // namespace records
