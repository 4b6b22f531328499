#pragma once
// The three sheets printed over paper forms: the withholding ledger, the
// dependants declaration and the insurance and spouse declaration. Each
// paints its form at the sheet's top-left and prints the loaded employee's
// values into the form's boxes.

#include "printing/employeeprint.h"
#include "printing/sheetwriter.h"

namespace printing
{

// 源泉徴収簿: the year's pay, insurance, tax and dependants by month and
// bonus, and the year-end adjustment.
void drawLedgerSheet(SheetWriter& w, const EmployeePrint& d);
// 扶養控除等申告書: the payer, the employee and the dependants grid.
void drawDependantsDeclaration(SheetWriter& w, const EmployeePrint& d);
// 保険控除 兼 配偶者特別控除申告書: the policies, premiums and deductions,
// the social insurance and mutual aid, and the spouse special deduction.
void drawInsuranceDeclaration(SheetWriter& w, const EmployeePrint& d);

// The job of one sheet of the employee that `d` holds: titled by the sheet
// and his keys ("源泉徴収簿 12-3").
inline SheetJob employeeJob(const char* sheet, const EmployeePrint& d)
{
    return {sheet, d.companyCode, d.employeeNumber};
}

// A sheet by the name its jobs carry and its drawing.
struct FormSheet {
    const char* name;
    void (*draw)(SheetWriter&, const EmployeePrint&);
};
inline constexpr FormSheet kLedgerSheet{"源泉徴収簿", drawLedgerSheet};
inline constexpr FormSheet kDependantsSheet{"扶養控除等申告書", drawDependantsDeclaration};
inline constexpr FormSheet kInsuranceSheet{"保険料控除申告書", drawInsuranceDeclaration};

} // namespace printing
