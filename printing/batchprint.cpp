/*
 * Gathers one employee's print state for a batch run and words the messages the run shows when it
 * ends or stops. The employee lookups read records by person key, and the loader adds the print
 * remarks and spouse flag on top of the sheet's own load. The message builders each return an
 * empty text when they have nothing to tell, so callers can join parts with blank lines only where
 * both sides have text.
 */
#include "printing/batchprint.h"

#include "records/amounts.h"
#include "records/keys.h"
#include "records/listing.h"
#include "records/paths.h"
#include "registry/employeerecord.h"

#include <filesystem>
#include <utility>

namespace printing
{

// An empty load when the company and employee numbers give no person key; otherwise whatever
// reading the record at its path yields.
records::Load<registry::EmployeeRecord> employeeOnFile(int company, int employee)
{
    const auto key = records::personKey(company, employee);
    if (!key)
        return {};
    return registry::readEmployeeRecord(records::employeeRecordPath(*key));
}

int lastEmployeeNumber(int company)
{
    // Counting down from kMaxEmployee makes the first record that is not missing the highest
    // number on file; 0 means none was found.
    for (int n = records::kMaxEmployee; n >= records::kMinEmployee; --n) {
        if (!employeeOnFile(company, n).missing())
            return n;
    }
    return 0;
}

std::optional<std::pair<int, int>> batchRange(const std::string& start, const std::string& end)
{
    const auto first = records::parseEmployeeNumber(start);
    const auto last = records::parseEmployeeNumber(end);
    // Either text failing to parse gives nothing; the pair keeps the order typed, so a start after
    // the end is passed on unchanged.
    if (!first || !last)
        return std::nullopt;
    return std::pair{*first, *last};
}

// "H18" gives "18"; a code of two characters or fewer comes back whole.
std::string yearDigits(const std::string& yearCode)
{
    // The year code is ASCII ("H18"); its last two characters are the digits.
    return yearCode.size() <= 2 ? yearCode : yearCode.substr(yearCode.size() - 2);
}

EmployeePrintLoad loadBatchEmployee(const std::string& yearCode, int company, int employee)
{
    EmployeePrintLoad out = loadEmployeePrint(yearCode, company, employee);
    EmployeePrint& s = out.state;
    // A person key of 0 means no employee loaded, so no remarks are read.
    if (s.personKey == 0)
        return out;
    PrintRemarksLoad remarks = readPrintRemarks(yearCode, s.personKey);
    s.remarks = remarks.remarks;
    out.unreadableRemarks = std::move(remarks.unreadable);
    s.spouseFlag = s.dependants.declaresSpouse() ? 1 : 0;
    return out;
}

std::string unreadableFilesReason(const std::vector<std::string>& files)
{
    return "読み取れないファイルがあります: " + records::listed(files);
}

std::string batchFailureMessage(const std::vector<BatchFailure>& failures)
{
    // Empty with no failures, which batchRunMessage uses to decide whether a blank line is needed
    // before the cut items.
    if (failures.empty())
        return {};
    std::string text = "次の人は印刷できませんでした。";
    for (const BatchFailure& f : failures)
        text.append("\n").append(std::to_string(f.employee)).append(" 人目: ").append(f.reason);
    return text;
}

std::string batchRunMessage(const std::vector<BatchFailure>& failures,
                            const std::vector<BatchCut>& cuts)
{
    std::string text = batchFailureMessage(failures);
    if (cuts.empty())
        return text;
    if (!text.empty())
        text.append("\n\n");
    text.append("次の人は欄に収まらない項目を、入るところまで印刷しました。");
    for (const BatchCut& c : cuts) {
        text.append("\n")
            .append(std::to_string(c.employee))
            .append(" 人目: ")
            .append(c.sheet)
            .append(" ");
        text.append(records::listed(c.items));
    }
    return text;
}

std::string batchHeldMessage(const std::vector<BatchHeld>& held)
{
    std::string asRecorded, otherwise;
    for (const BatchHeld& h : held) {
        const std::string line = "\n" + std::to_string(h.employee) + " 人目: " + h.declaration.file;
        // A held declaration without a statement, or whose statement matches the recorded total,
        // goes in the first group; the rest list both totals in yen.
        if (!h.statement || h.declaration.statementAsRecorded())
            asRecorded += line;
        else
            otherwise += line + "（記録された合計 " +
                         records::yenWords(h.declaration.recordedTotal) +
                         "、源泉徴収票の人数と〇では " +
                         records::yenWords(h.declaration.statementTotal) + "）";
    }
    std::string text;
    if (!asRecorded.empty())
        text = "次の人は、扶養控除等の申告を画面で開くと、記録された合計のまま保留されるファ"
               "イルです。記録のとおりに印刷しました。扶養控除等の画面で確かめてください。" +
               asRecorded;
    if (!otherwise.empty())
        text += std::string(text.empty() ? "" : "\n\n") +
                "次の人の源泉徴収票は、記録のとおりではありません。扶養控除等の申告が、画面で開"
                "くと記録された合計のまま保留されるファイルで、印刷した人数と〇の控除額がその"
                "合計と合いません。扶養控除等の画面で確かめ、正しく登録してから印刷し直してくだ"
                "さい。" +
                otherwise;
    return text;
}

std::string batchStopMessage(const BatchStop& stop, const std::vector<BatchFailure>& failures,
                             const std::vector<BatchCut>& cuts)
{
    // When the job may have printed, the stopping employee counts as possibly done ("after");
    // otherwise printing stopped "from" that employee on.
    std::string text = stop.mayHavePrinted
                           ? "印刷できたかどうか分かりません。\n" + stop.reason + "\n" +
                                 std::to_string(stop.employee) + " 人目の後は印刷していません。"
                           : "印刷できませんでした。\n" + stop.reason + "\n" +
                                 std::to_string(stop.employee) + " 人目から後は印刷していません。";
    if (const std::string before = batchRunMessage(failures, cuts); !before.empty())
        text.append("\n\n").append(before);
    return text;
}

} // namespace printing
