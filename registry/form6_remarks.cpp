// The two remark lines of the working employee for the tax year.
#include "registry/form6.h"

#include "platform/core/host.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "records/registration.h"
#include "registry/remarks.h"

namespace registry
{

namespace
{

const std::string kRemarksTitle = "特記事項登録";

records::fs::path remarksPath(const std::string& yearCode, std::int32_t key)
{
    return records::yearFilePath(yearCode, key, records::YearFile::Remarks);
}

} // namespace

std::optional<std::int32_t> Form6::keyInBoxes() const
{
    auto number = employeeNumberIn(Text5.text().toStdString());
    auto company = records::parseCompanyCode(Text1.text().toStdString());
    if (!number || !company)
        return std::nullopt;
    return records::personKey(*company, *number);
}

void Form6::clearRemarks()
{
    Text20.setText(QString());
    Text21.setText(QString());
    // The operator's own clear of remarks that did not read is how he
    // enters them afresh: what he types next may replace the file. The
    // clears that other actions press are not his.
    if (unreadRemarks_ && !platform::pressedByAnotherHandler() &&
        keyInBoxes() == unreadRemarks_->key && taxYear() == unreadRemarks_->yearCode)
        unreadRemarks_->cleared = true;
}

void Form6::saveRemarks()
{
    if (auto key = keyInBoxes())
        storeRemarks(*key, kRemarksTitle, "「キャンセル」を押すと、このファイルはそのままです。");
}

bool Form6::saveRemarksOf(std::int32_t key)
{
    return storeRemarks(key, kRegisterTitle, "「キャンセル」を押すと、何も登録しません。");
}

std::string Form6::registrationTitleOf(const records::fs::path& file, std::int32_t key)
{
    return file == records::employeeRecordPath(key) ? kRegisterTitle : kRemarksTitle;
}

bool Form6::mayReplaceRemarks(std::int32_t key, const std::string& title,
                              const std::string& onCancel)
{
    const std::string year = taxYear();
    const auto path = remarksPath(year, key);
    // A folder cannot be replaced: the save fails on it and says so.
    const auto standing = readRemarks(path);
    if (!standing.unreadable() || standing.failure == records::ReadFailure::Folder)
        return true;
    if (unreadRemarks_ && unreadRemarks_->cleared && unreadRemarks_->key == key &&
        unreadRemarks_->yearCode == year)
        return true;
    return platform::askOkCancel(
        records::damagedYearFile(year, key, records::YearFile::Remarks, standing.failure) +
            "\n「OK」を押すと、このファイルを表示中の特記事項で置き換えます。" + onCancel,
        title);
}

bool Form6::storeRemarks(std::int32_t key, const std::string& title, const std::string& onCancel)
{
    const auto writer = remarksWriter({Text20.text().toStdString(), Text21.text().toStdString()});
    if (!records::checkRecordTexts(writer, kRemarksTitle) ||
        !mayReplaceRemarks(key, title, onCancel))
        return false;
    // Saved with the record, the failure may be the record's: the warning
    // is titled by the file that failed.
    if (!records::saveRecord(remarksPath(taxYear(), key), writer, [&](const records::fs::path& f) {
            return registrationTitleOf(f, key);
        }))
        return false;
    unreadRemarks_.reset();
    return true;
}

void Form6::loadRemarks()
{
    // Another employee's remarks must never stay on screen, where the next
    // registration would save them for this one.
    Command5.press();
    unreadRemarks_.reset();
    auto key = keyInBoxes();
    if (!key)
        return;
    const std::string year = taxYear();
    auto read = readRemarks(remarksPath(year, *key));
    if (read.ok()) {
        Text20.setText(QString::fromStdString(read.record.line1));
        Text21.setText(QString::fromStdString(read.record.line2));
    } else if (read.unreadable()) {
        unreadRemarks_ = UnreadRemarks{year, *key};
        platform::warning(
            records::damagedYearFile(year, *key, records::YearFile::Remarks, read.failure) +
                "\n特記事項を入力し直すときは、特記事項の「クリア」を押してから入力"
                "してください。",
            "特記事項呼出");
    }
}

} // namespace registry
