/*
 * Builds the Japanese warning text for a record file that cannot be used: a cause sentence for
 * each ReadFailure, a display name for each file, and a kind label. unreadableFile joins these as
 * "<kind>を読み取れません。<cause>\n<name>". fileName and treeFileName turn a path into that name through
 * nameBelow, which recognises register records and year-folder files two levels below a root.
 * recordKind reads the kind back from a file's folder and number. The damaged* and unreadable*
 * functions only put these pieces together, so a change to one name or cause reaches every warning
 * that uses it.
 */
#include "records/damage.h"

#include "platform/core/files.h"
#include "records/paths.h"

#include <cerrno>
#include <charconv>
#include <vector>

namespace records
{

std::string unreadableCause(ReadFailure f)
{
    // Damaged leaves the switch by break, so it and any value not listed get the generic sentence
    // after it.
    switch (f) {
    case ReadFailure::Folder:
        // Folder and NoPermission use the platform's descriptions of EISDIR and EACCES instead of
        // text of their own.
        return platform::readErrorDescription(EISDIR);
    case ReadFailure::NotAFile:
        return platform::notAFileDescription();
    case ReadFailure::Link:
        return platform::linkDescription();
    case ReadFailure::NoPermission:
        return platform::readErrorDescription(EACCES);
    case ReadFailure::NoRecord:
        return "空の行や空白だけで、記録が入っていません。";
    case ReadFailure::TooLarge:
        return "記録のファイルとしては大きすぎます。壊れています。";
    case ReadFailure::ReadError:
        return "読み取りでエラーが起きました（デバイスの入出力エラーなど）。";
    case ReadFailure::BlankFirst:
        return "記録の前に空の行があります。壊れています。";
    case ReadFailure::LinesAfter:
        return "記録の終わりの後にも行が続いています。壊れています。";
    case ReadFailure::HalfSaved:
        return "前回止まった保存の途中のままで、ファイルがありません。次に起動したときに、元に戻す"
               "か最後まで済ませます。";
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
    // A key is company × 100 + employee, so key % 100 is the employee number: key 202 gives "個人コード
    // 2 (202.txt)".
    return "個人コード " + std::to_string(key % 100) + " (" +
           employeeRecordPath(key).filename().string() + ")";
}

std::string yearFileName(const std::string& yearCode, std::int32_t key, YearFile f)
{
    // For example, key 201 with Dependants is file number 201 × 10 + 2 = 2012, which gives
    // "H18\2012.txt".
    return yearCode + "\\" + yearFilePath(yearCode, key, f).filename().string();
}

std::string monthlyPayFileName(const std::string& yearCode, std::int32_t key, int month)
{
    // For example, key 201 and month 4 give 201 × 10000 + 4 = 2010004, so "H18\2010004.txt". A
    // month outside 1–12 names "0.txt".
    return yearCode + "\\" + monthlyPayPath(yearCode, key, month).filename().string();
}

namespace
{

constexpr const char* kCompanyKind = "会社のデータ";
constexpr const char* kEmployeeKind = "個人のデータ";

std::string monthlyPayKind(int month)
{
    return std::to_string(month) + "月分の給与のファイル";
}

// The year code of a year folder's name ("H18年末調整"); none for another.
std::optional<std::string> yearCodeOf(const std::string& folder)
{
    static const std::string suffix = "年末調整";
    // At least one byte must come before the suffix, so a bare "年末調整" gives nothing. Any other
    // prefix is accepted.
    if (folder.size() <= suffix.size() ||
        folder.compare(folder.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    return folder.substr(0, folder.size() - suffix.size());
}

} // namespace

namespace
{

// A file in one of a tree's folders, by the name every warning gives it:
// a register's record by its code, a year file by the year's code and its
// name; none for anything not two levels below the root.
std::optional<std::string> nameBelow(const fs::path& root, const fs::path& p)
{
    // The path is normalised lexically before it is made relative, so "." and ".." steps collapse.
    // A path outside root starts with "..", and one that cannot be made relative comes out empty.
    // Both are refused below.
    const fs::path relative = p.lexically_normal().lexically_relative(root);
    std::vector<std::string> parts;
    for (const fs::path& part : relative)
        parts.push_back(part.string());
    if (parts.size() != 2 || parts[0] == "..")
        return std::nullopt;
    const auto number = recordFileNumber(p);
    // The canonical name "<n>.txt" is compared with the actual name, so "02.txt" (read as 2) or
    // "202.txt.kept-…" (not read as a number) do not count as records and are named by folder and
    // file below.
    const std::string file = number ? std::to_string(*number) + ".txt" : std::string();
    if (parts[0] == companyFolder().filename().string()) {
        if (number && validCompany(*number) && parts[1] == file)
            return companyRecordName(*number);
    } else if (parts[0] == employeeFolder().filename().string()) {
        if (number && *number > 100 && validEmployee(*number % 100) && parts[1] == file)
            return employeeRecordName(*number);
    } else if (auto year = yearCodeOf(parts[0])) {
        // A year folder's file is named by its code without 年末調整: "H18年末調整\2012.txt" gives
        // "H18\2012.txt".
        return *year + "\\" + parts[1];
    }
    return parts[0] + "\\" + parts[1];
}

} // namespace

std::string fileName(const fs::path& p)
{
    if (auto name = nameBelow(dataRoot(), p))
        return *name;
    // Code 1 only serves to get the corporate-tax company folder. A file standing directly in that
    // folder is named under 法人税\法人名.
    const fs::path corporate = corporateTaxCompanyPath(1).parent_path();
    if (p.parent_path() == corporate)
        return "法人税\\法人名\\" + p.filename().string();
    return p.string();
}

std::string treeFileName(const fs::path& root, const fs::path& p)
{
    if (auto name = nameBelow(root, p))
        return *name;
    // The tree's root and what stands in it by the root's own name, as the
    // clerk sees the folder: 年末調整\.rakumore-save-….
    const fs::path bare = root.has_filename() ? root : root.parent_path();
    const fs::path relative = p.lexically_normal().lexically_relative(bare);
    const std::string top = bare.filename().string();
    // "." means p is the root itself. A single component other than ".." means a file directly in
    // the root. Anything deeper that nameBelow did not name is given by its whole path.
    if (relative == ".")
        return top;
    if (!relative.empty() && std::distance(relative.begin(), relative.end()) == 1 &&
        relative != "..")
        return top + "\\" + relative.string();
    return p.string();
}

std::string employeeSave(std::int32_t key, const std::string& kind)
{
    // key / 100 is the company and key % 100 the employee: key 101 gives "会社コード 1、個人コード 1 の"
    // followed by the kind.
    return "会社コード " + std::to_string(key / 100) + "、個人コード " + std::to_string(key % 100) +
           " の" + kind;
}

std::string companySave(int code, const std::string& kind)
{
    return "会社コード " + std::to_string(code) + " の" + kind;
}

std::string failureText(const platform::FileResult& r)
{
    // fileName is passed as the namer, so the platform's text names each file the same way the
    // warnings do.
    return platform::failureText(r, fileName);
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
    // SpouseHousing, and any value outside the enum, get this text.
    return "配偶者特別控除・住宅取得控除のファイル";
}

namespace
{

std::string damaged(const std::string& kind, const std::string& name, ReadFailure why)
{
    return unreadableFile(kind, unreadableCause(why), name);
}

} // namespace

std::string unreadableFile(const std::string& kind, const std::string& cause,
                           const std::string& name)
{
    return kind + "を読み取れません。" + cause + "\n" + name;
}

std::string recordKind(const fs::path& p)
{
    // The two register folders are matched by their whole path before the number is looked at, so
    // any file in them is called by that folder's kind. A year-folder file needs a parent directly
    // under the data root with a year-code name, and a stem that is a non-negative number.
    const auto number = recordFileNumber(p);
    const fs::path folder = p.parent_path();
    if (folder == companyFolder())
        return kCompanyKind;
    if (folder == employeeFolder())
        return kEmployeeKind;
    if (folder.parent_path() != dataRoot() || !yearCodeOf(folder.filename().string()) || !number ||
        *number < 0)
        return "ファイル";
    // The smallest monthly pay number is key 101 × 10000 + 1 = 1010001. The largest year file
    // number is 99999 × 10 + 5 = 999995, so the two ranges never overlap. For example, 2010004 %
    // 10000 = 4 gives "4月分の給与のファイル".
    if (*number >= 1010001) {
        const int month = *number % 10000;
        return month >= 1 && month <= 12 ? monthlyPayKind(month) : "ファイル";
    }
    // The last digit is the YearFile suffix: 2011 gives Insurance, while 2017 gives "ファイル".
    const int suffix = *number % 10;
    return suffix <= static_cast<int>(YearFile::SpouseHousing)
               ? yearFileKind(static_cast<YearFile>(suffix))
               : "ファイル";
}

std::string damagedCompany(int code, ReadFailure why)
{
    return damaged(kCompanyKind, companyRecordName(code), why);
}

std::string damagedCorporateTaxCompany(int code, ReadFailure why)
{
    return damaged("法人税の会社データ", fileName(corporateTaxCompanyPath(code)), why);
}

std::string damagedEmployee(std::int32_t key, ReadFailure why)
{
    return damaged(kEmployeeKind, employeeRecordName(key), why);
}

std::string refusedStepOnto(std::int32_t key, ReadFailure why, int direction)
{
    // Any direction that is not positive, zero included, gets the wording for the previous
    // employee.
    if (direction > 0)
        return damagedEmployee(key, why) +
               "\n「次の人」をもう一度押すと、この人を飛ばして先へ進みます。";
    return damagedEmployee(key, why) +
           "\n「前の人」をもう一度押すと、この人を飛ばして、その前の人へ進みます。";
}

std::string damagedYearFile(const std::string& yearCode, std::int32_t key, YearFile f,
                            ReadFailure why)
{
    return damaged(yearFileKind(f), yearFileName(yearCode, key, f), why);
}

std::string damagedMonthlyPay(const std::string& yearCode, std::int32_t key, int month,
                              ReadFailure why)
{
    return damaged(monthlyPayKind(month), monthlyPayFileName(yearCode, key, month), why);
}

std::string unreadableLine(const std::string& name, ReadFailure why)
{
    return name + ": " + unreadableCause(why);
}

std::string unreadableEmployees(int companyCode, const std::vector<UnreadableRecord>& records)
{
    std::string text = "読み取れない個人のデータがあるため、一覧に表示していません。";
    // A number that does not form a valid key with companyCode is left out of the list. The
    // heading is returned even when the list is empty.
    for (const UnreadableRecord& r : records)
        if (auto key = personKey(companyCode, r.number))
            text += "\n" + unreadableLine(employeeRecordName(*key), r.failure);
    return text;
}

std::string unreadableCompanies(const std::vector<UnreadableRecord>& records)
{
    std::string text = "読み取れない会社のデータがあるため、一覧に表示していません。";
    for (const UnreadableRecord& r : records)
        text += "\n" + unreadableLine(companyRecordName(r.number), r.failure);
    return text;
}

std::optional<std::int32_t> recordFileNumber(const fs::path& p)
{
    // stem drops only the last extension. from_chars takes an optional '-' and decimal digits, so
    // "202" gives 202. " 2", "+2", "202.txt" and values beyond 32 bits give nothing.
    const std::string stem = p.stem().string();
    std::int32_t n = 0;
    auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
    if (ec != std::errc() || end != stem.data() + stem.size() || stem.empty())
        return std::nullopt;
    return n;
}

} // namespace records
