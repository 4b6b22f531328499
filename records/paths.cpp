#include "records/paths.h"

#include "platform/core/files.h"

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
    return yearFolder(yearCode) / (std::to_string(n.value_or(0)) + ".txt");
}

fs::path corporateTaxCompanyPath(int companyCode)
{
    return platform::mapPath("c:\\法人税\\法人名") / (std::to_string(companyCode) + ".txt");
}

} // namespace records
