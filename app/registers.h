#pragma once
// The leading fields of the register records, as the main window's lists
// and name buttons show them.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct CompanyHeading {
    std::int32_t code = 0;
    std::string name;
};
struct EmployeeHeading {
    std::int32_t number = 0;
    std::string name;
};

// Nothing when the record is missing or cannot be read.
std::optional<CompanyHeading> readCompanyHeading(int companyCode);
std::optional<EmployeeHeading> readEmployeeHeading(std::int32_t personKey);

// The status line of a year-end result ("年末調整実行", "年調しない"), empty
// when the file is missing or short.
std::string readYearEndStatus(const std::string& yearCode, std::int32_t personKey);

} // namespace app
