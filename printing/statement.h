#pragma once
// The withholding statement sheet: four copies of the statement on one A4
// landscape page (two municipal copies above, the tax office's and the
// recipient's below), drawn whole by our own code: the data, the remark
// lines and the note, the form texts and the ruled lines.
//
// One drawing serves every print of it: the print window's complete print,
// its data-only print for pre-printed paper and its blank form, and the
// batch print, which is the complete sheet with the short note, no shift
// and its own year digits.

#include "printing/employeeprint.h"
#include "printing/sheetwriter.h"

#include <optional>
#include <string>

namespace printing
{

// The names its jobs carry: the complete sheet, the data alone, the form.
inline constexpr const char* kStatementSheet = "源泉徴収票";
inline constexpr const char* kStatementDataSheet = "源泉徴収票データ";
inline constexpr const char* kBlankStatementSheet = "源泉徴収票フォーム";

// The 摘要 note of each copy.
enum class StatementNote {
    // "年調定率控除額  12,000円   国民年金等の額  180,000円" at x 17 (copy-relative)
    WithPension,
    // "年調定率控除額  12,000  円" at x 23 and 25: the data-only and batch form
    FixedRateOnly,
};

// The operator's shift of the data and remark lines, whole millimetres
// right and down (the print window's shift boxes).
struct StatementShift {
    int right = 0, down = 0;
};

struct StatementOptions {
    StatementNote note = StatementNote::WithPension;
    // The shift that moves the data and remark lines; none prints them where
    // the form has its boxes.
    std::optional<StatementShift> shift;
    // The tax year's two digits, printed as the year of a joining or leaving
    // date in every copy.
    std::string yearDigits;
};

// The complete sheet: data, remark lines, form texts and rules.
void drawStatement(SheetWriter& w, const EmployeePrint& d, const StatementOptions& options);
// The data alone, for paper that already carries the form.
void drawStatementData(SheetWriter& w, const EmployeePrint& d, const StatementShift& shift);
// The empty form: form texts (with the year digits) and rules.
void drawBlankStatement(SheetWriter& w, const std::string& yearDigits);

// Parts of the sheet, for the prints above and for tests.
std::string statementNote(const EmployeePrint& d, StatementNote form);
void drawStatementFormTexts(SheetWriter& w, const std::string& yearDigits);
void drawStatementRules(SheetWriter& w);

} // namespace printing
