#include "records/damage.h"

#include "platform/files.h"
#include "records/paths.h"
#include "records/recordtext.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records
{

ReadFailure whyUnreadable(const fs::path& p)
{
    struct stat st {
    };
    if (::stat(p.c_str(), &st) != 0)
        return errno == EACCES ? ReadFailure::NoPermission : ReadFailure::Damaged;
    if (S_ISDIR(st.st_mode))
        return ReadFailure::Folder;
    if (!S_ISREG(st.st_mode))
        return ReadFailure::NotAFile;
    if (static_cast<std::uintmax_t>(st.st_size) > kLargestRecordFile)
        return ReadFailure::TooLarge;
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? ReadFailure::NoPermission : ReadFailure::Damaged;
    ::close(fd);
    return ReadFailure::Damaged;
}

std::string unreadableCause(const fs::path& p)
{
    switch (whyUnreadable(p)) {
    case ReadFailure::Folder:
        return "ファイルではなく、フォルダーです。";
    case ReadFailure::NotAFile:
        return platform::notAFileDescription();
    case ReadFailure::NoPermission:
        return "読み取る権限がありません。";
    case ReadFailure::TooLarge:
        return "記録のファイルとしては大きすぎます。壊れています。";
    case ReadFailure::Damaged:
        break;
    }
    return "壊れているか、途中で切れています。";
}

std::string companyRecordName(int code)
{
    return "会社コード " + std::to_string(code) + " (" +
           companyRecordPath(code).filename().string() + ")";
}

std::string employeeRecordName(std::int32_t key)
{
    return "個人コード " + std::to_string(key % 100) + " (" +
           employeeRecordPath(key).filename().string() + ")";
}

std::string yearFileName(const std::string& yearCode, std::int32_t key, YearFile f)
{
    return yearCode + "\\" + yearFilePath(yearCode, key, f).filename().string();
}

std::string monthlyPayFileName(const std::string& yearCode, std::int32_t key, int month)
{
    return yearCode + "\\" + monthlyPayPath(yearCode, key, month).filename().string();
}

std::string yearFileKind(YearFile f)
{
    switch (f) {
    case YearFile::Ledger:
        return "源泉徴収簿のファイル";
    case YearFile::Insurance:
        return "保険料控除のファイル";
    case YearFile::Dependants:
        return "扶養控除等のファイル";
    case YearFile::YearEndResult:
        return "年末調整の結果のファイル";
    case YearFile::Remarks:
        return "特記事項のファイル";
    case YearFile::SpouseHousing:
        break;
    }
    return "配偶者特別控除・住宅取得控除のファイル";
}

namespace
{

std::string damaged(const std::string& kind, const std::string& name, const fs::path& p)
{
    return kind + "を読み取れません。" + unreadableCause(p) + "\n" + name;
}

} // namespace

std::string damagedCompany(int code)
{
    return damaged("会社のデータ", companyRecordName(code), companyRecordPath(code));
}

std::string damagedCorporateTaxCompany(int code)
{
    const fs::path p = corporateTaxCompanyPath(code);
    return damaged("法人税の会社データ", "法人税\\法人名\\" + p.filename().string(), p);
}

std::string damagedEmployee(std::int32_t key)
{
    return damaged("個人のデータ", employeeRecordName(key), employeeRecordPath(key));
}

std::string damagedYearFile(const std::string& yearCode, std::int32_t key, YearFile f)
{
    return damaged(yearFileKind(f), yearFileName(yearCode, key, f), yearFilePath(yearCode, key, f));
}

std::string damagedMonthlyPay(const std::string& yearCode, std::int32_t key, int month)
{
    return damaged(std::to_string(month) + "月分の給与のファイル",
                   monthlyPayFileName(yearCode, key, month), monthlyPayPath(yearCode, key, month));
}

std::string unreadableLine(const std::string& name, const fs::path& p)
{
    return name + ": " + unreadableCause(p);
}

std::string unreadableEmployees(int companyCode, const std::vector<int>& numbers)
{
    std::string text = "読み取れない個人のデータがあるため、一覧に表示していません。";
    for (int n : numbers)
        if (auto key = personKey(companyCode, n))
            text += "\n" + unreadableLine(employeeRecordName(*key), employeeRecordPath(*key));
    return text;
}

std::string unreadableCompanies(const std::vector<int>& codes)
{
    std::string text = "読み取れない会社のデータがあるため、一覧に表示していません。";
    for (int c : codes)
        text += "\n" + unreadableLine(companyRecordName(c), companyRecordPath(c));
    return text;
}

std::optional<std::int32_t> recordFileNumber(const fs::path& p)
{
    const std::string stem = p.stem().string();
    std::int32_t n = 0;
    auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
    if (ec != std::errc() || end != stem.data() + stem.size() || stem.empty())
        return std::nullopt;
    return n;
}

} // namespace records
