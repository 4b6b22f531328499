#include "printing/employeeload.h"

#include "ledger/ledgerfile.h"
#include "records/keys.h"
#include "records/paths.h"

namespace printing {

namespace {

std::string describe(const char* what, const records::fs::path& p)
{
    return std::string(what) + " (" + p.filename().string() + ")";
}

} // namespace

EmployeePrintLoad loadEmployeePrint(const std::string& yearCode, int company, int employee)
{
    EmployeePrintLoad out;
    EmployeePrint& s = out.state;
    s.companyCode = company;
    s.employeeNumber = employee;
    s.personKey = records::personKey(company, employee).value_or(0);
    s.yearCode = yearCode;
    if (s.personKey == 0)
        return out;

    const auto companyPath = records::companyRecordPath(company);
    if (auto r = registry::readCompanyRecord(companyPath); r.ok())
        s.company = r.value;
    else if (r.outcome == registry::ReadOutcome::Unreadable)
        out.unreadable.push_back(describe("会社の登録データ", companyPath));

    const auto employeePath = records::employeeRecordPath(s.personKey);
    if (auto r = registry::readEmployeeRecord(employeePath); r.ok())
        s.employee = r.record;
    else if (r.status == records::RecordReader::Status::Unreadable)
        out.unreadable.push_back(describe("個人の登録データ", employeePath));

    const auto ledgerPath = records::yearFilePath(yearCode, s.personKey, records::YearFile::Ledger);
    if (auto r = ledger::readLedgerFile(ledgerPath); r.status == ledger::LedgerLoad::Status::Ok) {
        s.ledger = r.record.row;
        s.payDays = r.record.payDays;
    } else if (r.status == ledger::LedgerLoad::Status::Unreadable) {
        out.unreadable.push_back(describe("源泉徴収簿", ledgerPath));
    }
    return out;
}

PrintRemarksLoad readPrintRemarks(const std::string& yearCode, std::int32_t personKey)
{
    PrintRemarksLoad out;
    const auto path = records::yearFilePath(yearCode, personKey, records::YearFile::Remarks);
    if (auto r = registry::readRemarks(path); r.ok())
        out.remarks = r.remarks;
    else if (r.status == records::RecordReader::Status::Unreadable)
        out.unreadable.push_back(describe("特記事項", path));
    return out;
}

std::string unreadableMessage(const std::vector<std::string>& files)
{
    std::string text = "次のファイルが読み取れません。その内容は空のままです。";
    for (const std::string& f : files)
        text += "\n" + f;
    return text;
}

} // namespace printing
