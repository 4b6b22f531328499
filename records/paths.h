#pragma once
// Where each record lives under drive C.

#include "platform/core/savetree.h"
#include "records/keys.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// The layout of the data tree, for the saves and their recovery: a folder
// of its root is one of its own (年調法人名, 個人名, a year folder such as
// H18年末調整), and a file one of the record files the program writes there
// (a company's record, an employee's, his year files and monthly pay files).
bool isTreeFolder(std::string_view folder);
bool isRecordFile(std::string_view folder, std::string_view file);
// The company whose record file it is, by the file's folder and name in a
// tree; none for a name that is no record file of the tree.
std::optional<int> companyOfRecordFile(std::string_view folder, std::string_view file);
// The data tree as a save knows it. Every write of one of its record files
// holds its lock (platform::treeOfFile).
platform::SaveTree dataTree();
// A tree laid out as the data tree, at another root: a backup volume's copy.
platform::SaveTree treeAt(const fs::path& root);

} // namespace records
