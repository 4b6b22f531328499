#include "registry/backup.h"

#include "platform/core/files.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "registry/maintenance.h"

#include <cerrno>
#include <sys/stat.h>

namespace registry
{

fs::path volumeRoot(const std::string& listed)
{
    fs::path p(listed);
    return p.is_absolute() ? p : platform::mapPath(listed);
}

fs::path volumeTree(const fs::path& volume)
{
    return volume / "年末調整";
}

std::optional<std::string> volumeProblem(const fs::path& volume)
{
    if (!platform::folderExists(volume))
        return "ドライブが見つかりません。\n" + volume.string();
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(records::dataRoot(), ec);
    const fs::path tree = fs::weakly_canonical(volumeTree(volume), ec);
    const fs::path vol = fs::weakly_canonical(volume, ec);
    // The copy would land on the data itself, or inside it.
    auto inside = [&](const fs::path& p) {
        auto rel = p.lexically_relative(root);
        return !rel.empty() && *rel.begin() != "..";
    };
    if (tree == root || inside(vol))
        return "このドライブにはデータそのものがあります。別のドライブを選んでください。\n" +
               volume.string();
    return std::nullopt;
}

namespace
{

// The data tree and the volume's tree, as source and target of a direction.
struct Trees {
    fs::path from, to;
};

fs::path under(const fs::path& treeRoot, const fs::path& dataPath)
{
    const fs::path rel = dataPath.lexically_relative(records::dataRoot());
    return rel == "." ? treeRoot : treeRoot / rel;
}

// Whether anything stands at p: a file, but also a folder, a named pipe,
// a device or a link, even one that leads nowhere, which a copy cannot take
// and must tell. What the process may not look at stands too, and its read
// tells why.
bool stands(const fs::path& p)
{
    struct stat st {
    };
    return ::lstat(p.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

platform::FileResult createTargetFolders(const fs::path& treeRoot, const std::string& yearCode)
{
    for (const fs::path& data : {records::dataRoot(), records::companyFolder(),
                                 records::employeeFolder(), records::yearFolder(yearCode)}) {
        const fs::path p = under(treeRoot, data);
        if (platform::folderExists(p))
            continue;
        if (auto r = platform::createFolder(p); !r)
            return r;
    }
    return platform::FileResult::success();
}

} // namespace

CopySummary copyCompanyData(CopyDirection direction, const fs::path& volume,
                            const std::string& yearCode, int companyCode,
                            const CopyProgress& progress)
{
    const fs::path tree = volumeTree(volume);
    const fs::path data = records::dataRoot();
    const Trees t = direction == CopyDirection::Backup ? Trees{data, tree} : Trees{tree, data};
    CopySummary s;
    auto fail = [&](const fs::path& p, const std::string& description) {
        s.ok = false;
        s.failedPath = p;
        s.description = description;
        return s;
    };
    if (auto r = createTargetFolders(t.to, yearCode); !r)
        return fail(r.file.empty() ? t.to : r.file, records::failureText(r));

    // Copies one file of the data tree's layout; false only on a real
    // failure. A source that cannot be read is told as a read, by what the
    // file holds and its own name; a copy that cannot be written names the
    // copy.
    auto copy = [&](const fs::path& dataPath, bool& copied) {
        const fs::path from = under(t.from, dataPath), to = under(t.to, dataPath);
        copied = false;
        if (!stands(from))
            return true;
        if (auto r = platform::copyFile(from, to); !r) {
            if (r.file == from)
                fail(from, records::unreadableFile(records::recordKind(dataPath), r.description,
                                                   records::fileName(from)));
            else
                fail(r.file.empty() ? to : r.file, records::failureText(r));
            return false;
        }
        copied = true;
        ++s.files;
        return true;
    };

    bool copied = false;
    const fs::path companyRecord = records::companyRecordPath(companyCode);
    if (!copy(companyRecord, copied))
        return s;
    if (!copied) {
        const fs::path from = under(t.from, companyRecord);
        return fail(from, platform::missingFileDescription() + "\n" + records::fileName(from));
    }

    for (int n = records::kMinEmployee; n <= records::kMaxEmployee; ++n) {
        auto key = records::personKey(companyCode, n);
        if (!key)
            break;
        std::vector<fs::path> files{records::employeeRecordPath(*key)};
        for (const auto& p : yearFilePaths(yearCode, *key))
            files.push_back(p);
        // Whatever stands in a file's place counts: what cannot be copied
        // is told, never passed over as a file that is not there.
        bool any = false;
        for (const auto& f : files)
            any = any || stands(under(t.from, f));
        if (!any)
            continue;
        if (progress)
            progress(n, 1);
        int missing = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!copy(files[i], copied))
                return s;
            missing += copied ? 0 : 1;
            if (progress)
                progress(n, static_cast<int>(i) + 2);
        }
        ++s.employees;
        s.skippedFiles += missing;
    }
    return s;
}

std::string summaryText(const CopySummary& s)
{
    std::string text = "従業員 " + std::to_string(s.employees) + " 人、ファイル " +
                       std::to_string(s.files) + " 個をコピーしました。";
    if (s.skippedFiles > 0)
        text += "\nなかったファイル " + std::to_string(s.skippedFiles) + " 個は飛ばしました。";
    return text;
}

} // namespace registry
