#pragma once
// What the print window's on-screen statement shows for the loaded
// employee: the caption of every value label, by the label's name. Plain
// C++, so the figures are tested without the window.

#include "printing/employeeprint.h"

#include <map>
#include <string>

namespace printing
{

struct StatementPreview {
    // Every value label of the statement, and Text1 (the name); labels the
    // employee has nothing for are empty.
    std::map<std::string, std::string> captions;
    // A positive difference is a shortfall, shown on red.
    bool shortfall = false;
    // The declaration declares a spouse: the spouse decision says "有".
    bool spousePresent = false;
};

StatementPreview statementPreview(const EmployeePrint& e);

// The spouse mark and the dependants counts once the spouse is decided
// (Label14, Label16 to Label20).
struct SpouseCounts {
    std::map<std::string, std::string> captions;
};
SpouseCounts spouseCounts(const DependantsPrintValues& d, std::int32_t spouseFlag);

// What the persons and marks the statement shows are worth as a dependants
// total (the declaration's line 17): his own basic deduction; the spouse it
// counts (`spouseCounted`), with her 老人; each dependant it counts at his
// class (特定, 老人 or 同居老親等, その他); each disability it counts (障害者,
// 特別障害者 or 同居特別障害者); and each of his own conditions it marks.
std::int64_t statementDeductionTotal(const EmployeePrint& e, bool spouseCounted);

// "昭和 45年 3月 7日生"; empty when no birth date is held.
std::string birthDateText(const registry::EmployeeRecord& r);

} // namespace printing
