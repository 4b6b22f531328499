#include "registry/maintenance.h"

#include "platform/core/files.h"
#include "platform/core/savetogether.h"
#include "records/damage.h"
#include "records/paths.h"
#include "registry/employeerecord.h"

#include <cerrno>

namespace registry
{

std::vector<fs::path> yearFilePaths(const std::string& yearCode, std::int32_t personKey)
{
    std::vector<fs::path> out;
    for (auto f : kYearFileOrder)
        out.push_back(records::yearFilePath(yearCode, personKey, f));
    return out;
}

records::Load<EmployeeHeading> readEmployeeHeading(std::int32_t personKey)
{
    // The heading is read from the whole record: a record cut short or
    // damaged past its name would be listed and offered as sound, only to be
    // refused once it is chosen. The whole read also refuses a record that
    // names another employee, which listed or chosen under this number would
    // open the other one.
    const auto whole = readEmployeeRecord(records::employeeRecordPath(personKey));
    records::Load<EmployeeHeading> out;
    out.status = whole.status;
    out.failure = whole.failure;
    if (whole.ok())
        out.record = {whole.record.employeeNumber, whole.record.name};
    return out;
}

records::Load<CompanyHeading> readCompanyHeading(const fs::path& companyRecord)
{
    return records::readRecordFile<CompanyHeading>(
        companyRecord, kCompanyRecordLines, [&](records::RecordReader& in, CompanyHeading& h) {
            h.code = in.number();
            for (int i = 1; i < 8; ++i)
                in.number();
            in.text(); // furigana
            h.name = in.text();
            const auto fileCode = records::recordFileNumber(companyRecord);
            if (fileCode && *fileCode != h.code)
                in.refuse();
        });
}

EmployeeRegister scanEmployees(int companyCode, bool skipGaps)
{
    EmployeeRegister out;
    for (int n = records::kMinEmployee; n <= records::kMaxEmployee; ++n) {
        auto key = records::personKey(companyCode, n);
        if (!key)
            break;
        auto heading = readEmployeeHeading(*key);
        if (heading.unreadable()) {
            out.unreadable.push_back({n, heading.failure});
            continue;
        }
        if (!heading.ok()) {
            if (skipGaps)
                continue;
            break;
        }
        out.employees.push_back(std::move(heading.record));
    }
    return out;
}

namespace
{

struct SharedScan {
    bool active = false;
    std::optional<CompanyRegister> reading;
};

SharedScan& sharedScan()
{
    static SharedScan shared;
    return shared;
}

CompanyRegister readCompanyRegister()
{
    CompanyRegister out;
    for (int code = records::kMinCompany; code <= records::kMaxCompany; ++code) {
        auto heading = readCompanyHeading(records::companyRecordPath(code));
        if (heading.unreadable())
            out.unreadable.push_back({code, heading.failure});
        if (heading.ok())
            out.companies.push_back(std::move(heading.record));
    }
    return out;
}

} // namespace

CompanyRegister scanCompanyRegister()
{
    SharedScan& shared = sharedScan();
    if (!shared.active)
        return readCompanyRegister();
    if (!shared.reading)
        shared.reading = readCompanyRegister();
    return *shared.reading;
}

SharedCompanyRegister::SharedCompanyRegister() : outermost_(!sharedScan().active)
{
    sharedScan().active = true;
}

SharedCompanyRegister::~SharedCompanyRegister()
{
    if (outermost_)
        sharedScan() = SharedScan{};
}

namespace
{

// Removes a file; one that is not there counts as removed.
bool removeIfThere(const fs::path& p, FileRun& run)
{
    auto r = platform::removeFile(p);
    if (r) {
        ++run.done;
        return true;
    }
    if (r.error == ENOENT)
        return true;
    run.ok = false;
    run.failedPath = p;
    run.description = r.description;
    return false;
}

bool deleteEmployeeInto(const std::string& yearCode, std::int32_t key, FileRun& run)
{
    for (const auto& p : yearFilePaths(yearCode, key))
        if (!removeIfThere(p, run))
            return false;
    // The record goes last, so that an employee whose deletion failed is
    // still listed and can be deleted again.
    return removeIfThere(records::employeeRecordPath(key), run);
}

} // namespace

FileRun deleteEmployeeFiles(const std::string& yearCode, std::int32_t personKey)
{
    FileRun run;
    deleteEmployeeInto(yearCode, personKey, run);
    return run;
}

FileRun deleteCompanyFiles(const std::string& yearCode, int companyCode)
{
    FileRun run;
    for (int n = records::kMinEmployee; n <= records::kMaxEmployee; ++n) {
        auto key = records::personKey(companyCode, n);
        if (!key || !deleteEmployeeInto(yearCode, *key, run))
            return run;
    }
    removeIfThere(records::companyRecordPath(companyCode), run);
    return run;
}

namespace
{

// The employee record under a new number: line 1 changed, lines 2 to 32
// as they stand, the spares written afresh.
std::optional<records::RecordWriter> renumberedRecord(const fs::path& from, int newNumber)
{
    records::RecordReader in(from);
    records::RecordWriter out;
    in.number();
    out.number(newNumber);
    for (int line = 2; line <= 32; ++line) {
        if (line >= 6 && line <= 8)
            out.number(in.number()); // birth year, month, day
        else
            out.text(in.text());
    }
    out.placeholders(2);
    if (!in.ok() || out.refusedField())
        return std::nullopt;
    return out;
}

} // namespace

NumberChange checkNumberChange(const std::string& yearCode, int companyCode, int from, int to)
{
    using Outcome = NumberChange::Outcome;
    NumberChange result;
    auto oldKey = records::personKey(companyCode, from);
    auto newKey = records::personKey(companyCode, to);
    if (!oldKey || !newKey || from == to) {
        result.outcome = Outcome::Failed;
        result.description = platform::errorDescription(EINVAL);
        return result;
    }
    std::vector<fs::path> taken = yearFilePaths(yearCode, *newKey);
    taken.insert(taken.begin(), records::employeeRecordPath(*newKey));
    for (const auto& t : taken) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(t, ec))) {
            result.outcome = Outcome::TargetTaken;
            result.path = t;
            return result;
        }
    }
    std::vector<fs::path> sources = yearFilePaths(yearCode, *oldKey);
    sources.insert(sources.begin(), records::employeeRecordPath(*oldKey));
    for (const auto& s : sources) {
        if (!platform::fileExists(s)) {
            result.outcome = Outcome::SourceIncomplete;
            result.path = s;
            result.description = platform::missingFileDescription();
            return result;
        }
    }
    // A record that does not read, one that names another employee
    // included, is not copied: under the new number it would pass for a
    // sound one.
    const auto record = readEmployeeRecord(sources.front());
    if (!record.ok() || !renumberedRecord(sources.front(), to)) {
        result.outcome = Outcome::SourceUnreadable;
        result.path = sources.front();
        // A record that reads but whose texts cannot be stored again is
        // damaged as well.
        result.description = records::damagedEmployee(
            *oldKey, record.unreadable() ? record.failure : records::ReadFailure::Damaged);
    }
    return result;
}

NumberChange changeEmployeeNumber(const std::string& yearCode, int companyCode, int from, int to)
{
    using Outcome = NumberChange::Outcome;
    NumberChange result = checkNumberChange(yearCode, companyCode, from, to);
    if (result.outcome != Outcome::Done)
        return result;
    const std::int32_t oldKey = *records::personKey(companyCode, from);
    const std::int32_t newKey = *records::personKey(companyCode, to);
    const std::vector<fs::path> sources = yearFilePaths(yearCode, oldKey);
    const std::vector<fs::path> targets = yearFilePaths(yearCode, newKey);
    const fs::path newRecord = records::employeeRecordPath(newKey);
    auto record = renumberedRecord(records::employeeRecordPath(oldKey), to);
    if (!record) {
        result.outcome = Outcome::SourceIncomplete;
        result.path = records::employeeRecordPath(oldKey);
        return result;
    }

    auto fail = [&](const fs::path& p, const std::string& description) {
        result.outcome = Outcome::Failed;
        result.path = p;
        result.description = description;
        return result;
    };
    // The copies and the record are one save: a failure, a kill or a power
    // cut leaves either every file under the new number or none.
    platform::SaveTogether together(
        records::dataTree(),
        records::employeeSave(oldKey, "個人コードの変更（" + std::to_string(to) + " へ）"), {},
        "この変更はされていないので、もう一度個人コードを変更してください。");
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // A source that cannot be read is named, not the copy.
        platform::FileResult read;
        const auto bytes = platform::readWhole(sources[i], &read);
        if (!bytes)
            return fail(sources[i], read.description);
        if (auto r = platform::createWhole(targets[i], *bytes); !r)
            return fail(r.file.empty() ? targets[i] : r.file, r.description);
    }
    // The record last: an employee listed under the new number has all its files.
    if (auto r = record->writeTo(newRecord); !r)
        return fail(newRecord, r.description);
    if (auto r = together.commit(); !r)
        return fail(r.file.empty() || r.folder ? newRecord : r.file, r.description);
    return result;
}

} // namespace registry
