#pragma once
// Where each record lives under drive C.

#include "records/keys.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace records
{

namespace fs = std::filesystem;

fs::path dataRoot();                              // c:\年末調整
fs::path companyFolder();                         // c:\年末調整\年調法人名
fs::path employeeFolder();                        // c:\年末調整\個人名
fs::path yearFolder(const std::string& yearCode); // c:\年末調整\H18年末調整
fs::path companyRecordPath(int companyCode);
fs::path employeeRecordPath(std::int32_t personKey);
// The employee register's record: 43 lines, its placeholders included.
// The register reads it, and the year-end his own conditions from it.
inline constexpr std::size_t kEmployeeRecordLines = 43;
fs::path yearFilePath(const std::string& yearCode, std::int32_t personKey, YearFile file);
fs::path monthlyPayPath(const std::string& yearCode, std::int32_t personKey, int month);
// c:\法人税\法人名\<code>.txt, the other program's company file.
fs::path corporateTaxCompanyPath(int companyCode);

} // namespace records
