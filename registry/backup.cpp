#include "registry/backup.h"

#include "platform/core/files.h"
#include "platform/core/saverecord.h"
#include "platform/core/savetogether.h"
#include "platform/core/treefiles.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "registry/maintenance.h"

#include <algorithm>
#include <cerrno>
#include <optional>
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
    return volume / records::dataRoot().filename();
}

platform::SaveTree volumeSaveTree(const fs::path& volume)
{
    platform::SaveTree tree = records::treeAt(volumeTree(volume));
    tree.title = "ドライブ「" + volume.string() + "」の控え";
    return tree;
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

platform::FileResult createTargetFolders(const platform::SaveTree& tree,
                                         const std::string& yearCode)
{
    for (const fs::path& data : {records::dataRoot(), records::companyFolder(),
                                 records::employeeFolder(), records::yearFolder(yearCode)}) {
        const fs::path p = under(tree.root, data);
        if (platform::folderExists(p))
            continue;
        if (auto r = platform::createTreeFolder(tree, p); !r)
            return r;
    }
    return platform::FileResult::success();
}

} // namespace

CopySummary copyCompanyData(CopyDirection direction, const fs::path& volume,
                            const std::string& yearCode, int companyCode,
                            const CopyProgress& progress)
{
    const platform::SaveTree volumeSide = volumeSaveTree(volume);
    const platform::SaveTree dataSide = records::dataTree();
    const bool restore = direction == CopyDirection::Restore;
    const Trees t =
        restore ? Trees{volumeSide.root, dataSide.root} : Trees{dataSide.root, volumeSide.root};
    const platform::SaveTree& target = restore ? dataSide : volumeSide;
    CopySummary s;
    auto fail = [&](const fs::path& p, const std::string& description) {
        s.ok = false;
        s.failedPath = p;
        s.description = description;
        return s;
    };

    // The files the copy holds, in the order of the run: the company record,
    // then each employee's record and year files. Whatever stands in a
    // file's place counts: what cannot be copied is told, never passed over
    // as a file that is not there.
    struct Planned {
        fs::path dataPath;
        int employee = 0; // 0 for the company record
        int step = 1;
        std::string bytes;
    };
    std::vector<Planned> planned;
    const fs::path companyRecord = records::companyRecordPath(companyCode);
    if (!stands(under(t.from, companyRecord))) {
        const fs::path from = under(t.from, companyRecord);
        return fail(from, platform::missingFileDescription() + "\n" + records::fileName(from));
    }
    planned.push_back({companyRecord, 0, 1, {}});
    int employees = 0, skipped = 0;
    for (int n = records::kMinEmployee; n <= records::kMaxEmployee; ++n) {
        auto key = records::personKey(companyCode, n);
        if (!key)
            break;
        std::vector<fs::path> files{records::employeeRecordPath(*key)};
        for (const auto& p : yearFilePaths(yearCode, *key))
            files.push_back(p);
        bool any = false;
        for (const auto& f : files)
            any = any || stands(under(t.from, f));
        if (!any)
            continue;
        ++employees;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (stands(under(t.from, files[i])))
                planned.push_back({files[i], n, static_cast<int>(i) + 2, {}});
            else
                ++skipped;
        }
    }

    // The source is read under its tree's lock, so that no running copy's
    // save changes it half way. A source that does not read stops the run
    // with nothing copied; it is told as a read, by what the file holds and
    // its own name.
    const platform::TreeLock sourceLock(t.from);
    if (!sourceLock.held())
        return fail(t.from, sourceLock.error() == EWOULDBLOCK
                                ? platform::busyTreeDescription() + "コピーできませんでした。"
                                : records::failureText(
                                      platform::FileResult::failure(sourceLock.error(), t.from)));
    auto readSource = [&](Planned& f) {
        const fs::path from = under(t.from, f.dataPath);
        platform::FileResult r;
        auto bytes = platform::readWhole(from, &r);
        if (!bytes) {
            fail(from, records::unreadableFile(records::recordKind(f.dataPath), r.description,
                                               records::fileName(from)));
            return false;
        }
        f.bytes = std::move(*bytes);
        return true;
    };
    // A restore reads every source before it replaces anything. A copy left
    // unfinished on the drive may be half the one and half the other: it is
    // settled first, or never brought back.
    if (restore) {
        if (auto unsettled = unsettledCopy(volume, companyCode))
            return fail(t.from, *unsettled);
        for (Planned& f : planned)
            if (!readSource(f))
                return s;
    }
    if (auto r = createTargetFolders(target, yearCode); !r)
        return fail(r.file.empty() ? t.to : r.file, records::failureText(r));

    // The company's files are written into the target tree as one save: a
    // failure, a kill or a power cut leaves them all as they were or all
    // from the source, the drive's copy as much as the data tree. A copy
    // that failed has copied nothing; where every file of it is as it was,
    // the one that failed is named, not each of the company's files.
    auto failCopy = [&](platform::FileResult r) {
        const bool allOld =
            std::all_of(r.together.begin(), r.together.end(), [](const auto& saved) {
                return saved.holds == platform::SavedFile::Holds::Old;
            });
        if (allOld)
            r.together.clear();
        return fail(r.file.empty() ? t.to : r.file, records::failureText(r));
    };
    platform::SaveTogether together(
        target,
        records::companySave(companyCode,
                             restore ? "ドライブからのリストア" : "ドライブへのバックアップ"),
        {},
        restore ? "このリストアは済んでいないので、もう一度リストアしてください。"
                : "このバックアップは済んでいないので、もう一度バックアップしてください。");
    // Each employee's eight steps are shown, those of the files he does not
    // have included.
    int lastEmployee = 0, lastStep = 0;
    auto stepsUpTo = [&](int step) {
        for (; lastStep < step; ++lastStep)
            if (progress)
                progress(lastEmployee, lastStep + 1);
    };
    for (Planned& f : planned) {
        if (f.employee != lastEmployee) {
            // The employee before is written whole.
            if (lastEmployee > 0)
                stepsUpTo(8);
            lastEmployee = f.employee;
            lastStep = 0;
            stepsUpTo(1);
        }
        if (!restore && !readSource(f))
            return s;
        if (auto r = platform::writeWhole(under(t.to, f.dataPath), f.bytes); !r)
            return failCopy(r);
        if (f.employee > 0)
            stepsUpTo(f.step);
    }
    if (auto r = together.commit(); !r)
        return failCopy(r);
    // The drive holds the company's copy whole again: a copy of it that an
    // earlier backup left unsettled there is none any more.
    if (!restore)
        platform::recovery::retireSetAside(volumeSide, [&](const platform::saverecord::Entry& e) {
            return records::companyOfRecordFile(e.folder, e.file) == companyCode;
        });
    if (lastEmployee > 0)
        stepsUpTo(8);
    s.files = static_cast<int>(planned.size());
    s.employees = employees;
    s.skippedFiles = skipped;
    return s;
}

platform::SaveRecovery settleVolume(const fs::path& volume)
{
    // A volume with no copy has nothing to settle: the recovery finds no tree.
    return platform::recoverInterruptedSaves(volumeSaveTree(volume));
}

namespace
{

std::string unfinishedCopyText(const fs::path& volume, int companyCode)
{
    return "ドライブ「" + volume.string() + "」の控えの、会社コード " +
           std::to_string(companyCode) +
           " のデータは、書き込みの途中で止まったままです。リストアしていません。\n"
           "もう一度バックアップすると、控えが書き直され、リストアできるようになります。";
}

} // namespace

std::optional<std::string> unsettledCopy(const fs::path& volume, int companyCode)
{
    const auto found = platform::recovery::recordsIn(volumeSaveTree(volume));
    // A record that stands was neither undone nor finished, and one that
    // does not read could name any company's files. One set aside names
    // files that were left half the one copy and half the other; one set
    // aside that was never the program's record named nothing it touched.
    const bool unsettled =
        std::any_of(found.begin(), found.end(), [&](const platform::recovery::FoundRecord& r) {
            if (!r.record)
                return !r.setAside;
            return std::any_of(r.record->entries.begin(), r.record->entries.end(),
                               [&](const platform::saverecord::Entry& e) {
                                   return records::companyOfRecordFile(e.folder, e.file) ==
                                          companyCode;
                               });
        });
    if (!unsettled)
        return std::nullopt;
    return unfinishedCopyText(volume, companyCode);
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
