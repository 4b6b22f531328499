#pragma once
// The spouse special deduction and housing loan credit of one employee and
// tax year: four amounts, the spouse's reading and name, four reserved
// amounts carried through unchanged, then "予備1".."予備12".

#include "records/recordtext.h"

#include <array>
#include <cstdint>
#include <string>

namespace yearend
{

using Amount = std::int32_t;

inline constexpr int kSpouseHousingFileLines = 22;
inline constexpr int kSpouseHousingDataLines = 10;

struct SpouseHousingRecord {
    Amount housingLoanCredit = 0;
    Amount spousePayReceived = 0;
    Amount spouseIncome = 0;
    Amount spouseSpecialDeduction = 0;
    std::string spouseFurigana;
    std::string spouseName;
    std::array<Amount, 4> reserved{};
    bool operator==(const SpouseHousingRecord&) const = default;
};

records::RecordWriter spouseHousingRecord(const SpouseHousingRecord& record);
records::Load<SpouseHousingRecord> readSpouseHousingFile(const std::filesystem::path& path);

} // namespace yearend
