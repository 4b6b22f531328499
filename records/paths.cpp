/*
 * Maps codes and keys to fixed paths under the data root through platform::mapPath. kLayout gives
 * the platform's save code the rules for which folder and file names belong to the tree. A static
 * initializer registers, at program start, how the platform finds the data tree of a file being
 * written. isRecordFile and companyOfRecordFile accept only names whose numbers decode to valid
 * keys.
 */
#include "records/paths.h"

#include "platform/core/files.h"
#include "records/damage.h"

#include <charconv>

namespace records
{

fs::path dataRoot()
{
    return platform::mapPath("c:\\年末調整");
}
fs::path companyFolder()
{
    return dataRoot() / "年調法人名";
}
fs::path employeeFolder()
{
    return dataRoot() / "個人名";
}
fs::path yearFolder(const std::string& yearCode)
{
    return dataRoot() / (yearCode + "年末調整");
}

fs::path companyRecordPath(int companyCode)
{
    return companyFolder() / (std::to_string(companyCode) + ".txt");
}

fs::path employeeRecordPath(std::int32_t key)
{
    return employeeFolder() / (std::to_string(key) + ".txt");
}

fs::path yearFilePath(const std::string& yearCode, std::int32_t key, YearFile file)
{
    return yearFolder(yearCode) / (std::to_string(fileNumber(key, file)) + ".txt");
}

fs::path monthlyPayPath(const std::string& yearCode, std::int32_t key, int month)
{
    auto n = monthlyPayFileNumber(key, month);
    // A month outside 1–12 yields "0.txt" in the year folder instead of a failure.
    return yearFolder(yearCode) / (std::to_string(n.value_or(0)) + ".txt");
}

fs::path corporateTaxCompanyPath(int companyCode)
{
    return platform::mapPath("c:\\法人税\\法人名") / (std::to_string(companyCode) + ".txt");
}

namespace
{

// A year folder's name: a letter and one or two digits, then 年末調整.
bool isYearFolder(std::string_view folder)
{
    static constexpr std::string_view kYear = "年末調整";
    // Sizes are counted in bytes, and the bounds allow only a letter and one or two digits before
    // the suffix. This also makes code[0] always present. "H18年末調整" passes; "h18年末調整" and "年末調整"
    // do not.
    if (folder.size() < 2 + kYear.size() || folder.size() > 3 + kYear.size() ||
        folder.substr(folder.size() - kYear.size()) != kYear)
        return false;
    const std::string_view code = folder.substr(0, folder.size() - kYear.size());
    return code[0] >= 'A' && code[0] <= 'Z' &&
           code.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

bool isPersonKey(std::int64_t key)
{
    // For example, 202 is company 2, employee 2. 100 and 1000 are refused because their employee
    // part is 0.
    return validCompany(key / 100) && validEmployee(key % 100);
}

const platform::TreeLayout kLayout{isTreeFolder, isRecordFile, treeFileName};

// Every write of a record file of the data tree finds its tree here, and
// holds its lock: set as the program starts, before any write.
const bool kTreeKnown = [] {
    // The data tree is returned only when its placeOf accepts p. The lambda's true exists only so
    // the assignment can run as a constant's initializer.
    platform::treeOfFile() = [](const fs::path& p) -> std::optional<platform::SaveTree> {
        platform::SaveTree tree = dataTree();
        if (!tree.placeOf(p))
            return std::nullopt;
        return tree;
    };
    return true;
}();

} // namespace

bool isTreeFolder(std::string_view folder)
{
    return folder == companyFolder().filename().native() ||
           folder == employeeFolder().filename().native() || isYearFolder(folder);
}

bool isRecordFile(std::string_view folder, std::string_view file)
{
    static constexpr std::string_view kText = ".txt";
    if (file.size() <= kText.size() || file.substr(file.size() - kText.size()) != kText)
        return false;
    const std::string_view digits = file.substr(0, file.size() - kText.size());
    std::int64_t n = 0;
    // At most nine digits and no leading zero, so "0.txt", "02.txt" and "0202.txt" are refused.
    // digits[0] exists because the name is longer than ".txt".
    if (digits.size() > 9 || digits[0] == '0' ||
        std::from_chars(digits.data(), digits.data() + digits.size(), n).ptr !=
            digits.data() + digits.size())
        return false;
    if (folder == companyFolder().filename().native())
        return validCompany(n);
    if (folder == employeeFolder().filename().native())
        return isPersonKey(n);
    // A year file (key and 0–5) or a monthly pay file (key and 1–12).
    return isYearFolder(folder) && ((isPersonKey(n / 10) && n % 10 <= 5) ||
                                    (isPersonKey(n / 10000) && n % 10000 >= 1 && n % 10000 <= 12));
}

std::optional<int> companyOfRecordFile(std::string_view folder, std::string_view file)
{
    if (!isRecordFile(folder, file))
        return std::nullopt;
    std::int64_t n = 0;
    // isRecordFile has already passed "<digits>.txt", so parsing all but the last four characters
    // reads the whole number.
    std::from_chars(file.data(), file.data() + file.size() - 4, n);
    if (folder == companyFolder().filename().native())
        return static_cast<int>(n);
    if (folder == employeeFolder().filename().native())
        return static_cast<int>(n / 100);
    // A year file is the key and one digit; a monthly pay file, the key
    // and four.
    return static_cast<int>(isPersonKey(n / 10) && n % 10 <= 5 ? n / 1000 : n / 1000000);
}

platform::SaveTree dataTree()
{
    return treeAt(dataRoot());
}

platform::SaveTree treeAt(const fs::path& root)
{
    (void)kTreeKnown;
    return {root, &kLayout, {}};
}

} // namespace records
