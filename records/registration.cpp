#include "records/registration.h"

#include "platform/core/host.h"
#include "platform/core/saverecovery.h"
#include "platform/core/treefiles.h"
#include "records/damage.h"
#include "records/paths.h"

#include <cerrno>

namespace records
{

platform::FileResult createDataTree(const std::string& yearCode)
{
    const platform::SaveTree tree = dataTree();
    if (!platform::folderExists(tree.root)) {
        if (auto r = platform::createTreeFolder(tree, tree.root); !r)
            return r;
        // The start found no tree to hold for its run: this one is held
        // from its first moment, before anything is written into it.
        platform::holdNewTreeForRun(tree.root);
    }
    for (const fs::path& p : {companyFolder(), employeeFolder(), yearFolder(yearCode)}) {
        if (platform::folderExists(p))
            continue;
        if (auto r = platform::createTreeFolder(tree, p); !r)
            return r;
    }
    return platform::FileResult::success();
}

bool checkRecordTexts(const RecordWriter& record, const std::string& actionTitle)
{
    auto refused = record.refusal();
    if (!refused)
        return true;
    platform::warning("「" + refused->field + "」に保存できない文字があります。\n" +
                          refused->problem,
                      actionTitle);
    return false;
}

bool saveRecord(const fs::path& path, const RecordWriter& record, const std::string& actionTitle)
{
    return saveRecord(path, record, [&](const fs::path&) { return actionTitle; });
}

bool saveRecord(const fs::path& path, const RecordWriter& record, const TitleOfFile& titleOf)
{
    return saveRecord(path, record, TitleOfFailure([&](const platform::FileResult& r) {
                          return titleOf(r.file.empty() ? path : r.file);
                      }));
}

bool saveRecord(const fs::path& path, const RecordWriter& record, const TitleOfFailure& titleOf)
{
    // A text refused concerns the whole file.
    platform::FileResult refused;
    refused.ok = false;
    refused.file = path;
    if (!checkRecordTexts(record, titleOf(refused)))
        return false;
    if (auto r = record.writeTo(path); !r) {
        platform::warning(failureText(r), titleOf(r));
        return false;
    }
    return true;
}

bool commitSave(platform::SaveTogether& save, const TitleOfFile& titleOf)
{
    return commitSave(
        save, TitleOfFailure([&](const platform::FileResult& r) { return titleOf(r.file); }));
}

bool commitSave(platform::SaveTogether& save, const TitleOfFailure& titleOf)
{
    if (save.failed())
        return false;
    if (auto r = save.commit(); !r) {
        platform::warning(failureText(r), titleOf(r));
        return false;
    }
    return true;
}

bool commitSave(platform::SaveTogether& save, const std::string& actionTitle)
{
    return commitSave(save, [&](const fs::path&) { return actionTitle; });
}

bool refusedForLock(const platform::FileResult& r)
{
    return !r && r.error == EWOULDBLOCK;
}

bool saveRecordIfChanged(const fs::path& path, const RecordWriter& record,
                         const std::string& actionTitle)
{
    if (!checkRecordTexts(record, actionTitle))
        return false;
    // A file that is not yet private is written anew, which makes it so.
    std::error_code ec;
    const auto perms = fs::status(path, ec).permissions();
    // A file longer than the record differs from it without being read whole.
    const std::string bytes = record.bytes();
    if (!ec && perms == (fs::perms::owner_read | fs::perms::owner_write) &&
        platform::readWhole(path, nullptr, bytes.size()) == bytes)
        return true;
    return saveRecord(path, record, actionTitle);
}

bool registrationWrite(const fs::path& path, const RecordWriter& record,
                       const std::string& actionTitle,
                       const std::function<std::optional<DamagedRecord>()>& damage)
{
    if (!checkRecordTexts(record, actionTitle))
        return false;
    // The creation is the existence test, and it writes the whole record at
    // once: a crash leaves either no file or the complete record.
    auto created = platform::createWhole(path, record.bytes());
    if (!created) {
        if (created.error != EEXIST) {
            platform::warning(failureText(created), actionTitle);
            return false;
        }
        // What stands under the code is read once more, so that a record
        // that does not read is never replaced as if it were a sound one.
        const std::optional<DamagedRecord> standing = damage ? damage() : std::nullopt;
        const std::string damaged = standing ? standing->warning : std::string();
        if (standing && standing->failure == ReadFailure::Folder) {
            platform::warning(damaged + "\n登録していません。", actionTitle);
            return false;
        }
        platform::host().messageBox(created.description, "同じコード名があります",
                                    platform::Buttons::OK, platform::Icon::Exclamation);
        const std::string question =
            damaged.empty() ? std::string()
                            : damaged + "\n「OK」を押すと、このファイルを入力した内容で置き換え"
                                        "ます。";
        if (platform::host().messageBox(question, "書き換えますか", platform::Buttons::OKCancel,
                                        platform::Icon::Question) != platform::Reply::OK)
            return false;
        return saveRecord(path, record, actionTitle);
    }
    return true;
}

} // namespace records
