#include "records/registration.h"

#include "platform/host.h"
#include "records/paths.h"

#include <cerrno>

namespace records {

platform::FileResult createDataTree(const std::string& yearCode)
{
    for (const fs::path& p : {dataRoot(), companyFolder(), employeeFolder(), yearFolder(yearCode)}) {
        if (platform::folderExists(p))
            continue;
        if (auto r = platform::createFolder(p); !r)
            return r;
    }
    return platform::FileResult::success();
}

bool checkRecordTexts(const RecordWriter& record, const std::string& actionTitle)
{
    auto field = record.refusedField();
    if (!field)
        return true;
    platform::warning("「" + *field + "」に保存できない文字があります。\n"
                      "ダブルクォート、改行、Shift-JIS で表せない文字は使えません。",
                      actionTitle);
    return false;
}

bool saveRecord(const fs::path& path, const RecordWriter& record, const std::string& actionTitle)
{
    if (!checkRecordTexts(record, actionTitle))
        return false;
    if (auto r = record.writeTo(path); !r) {
        platform::warning(r.description + "\n" + path.filename().string(), actionTitle);
        return false;
    }
    return true;
}

bool registrationWrite(const fs::path& path, const RecordWriter& record,
                       const std::string& actionTitle)
{
    if (!checkRecordTexts(record, actionTitle))
        return false;
    auto created = platform::createNew(path);
    if (!created) {
        if (created.error != EEXIST) {
            platform::warning(created.description, actionTitle);
            return false;
        }
        platform::host().messageBox(created.description, "同じコード名があります",
                                     platform::Buttons::OK, platform::Icon::Exclamation);
        if (platform::host().messageBox("", "書き換えますか", platform::Buttons::OKCancel,
                                        platform::Icon::Question) != platform::Reply::OK)
            return false;
        return saveRecord(path, record, actionTitle);
    }
    if (auto r = record.writeTo(path); !r) {
        // Leave no empty record behind for a later load to misread.
        platform::removeFile(path);
        platform::warning(r.description, actionTitle);
        return false;
    }
    return true;
}

} // namespace records
