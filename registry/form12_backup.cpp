// Copying the picked company's data to a drive and back.
#include "registry/form12.h"

#include "platform/core/host.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "registry/maintenance.h"

namespace registry
{

namespace
{
constexpr std::uint32_t kRunning = 0x000000FF; // red while a copy runs
}

void Form12::refreshDrives()
{
    const auto roots = platform::host().drives();
    for (platform::DriveList* d : {&Drive1, &Drive2}) {
        const QString current = d->drive();
        d->setDrives(roots);
        const int again = d->findText(current);
        if (again >= 0)
            d->setCurrentIndex(again);
    }
}

void Form12::copyData(CopyDirection direction)
{
    const bool backup = direction == CopyDirection::Backup;
    platform::DriveList& drive = backup ? Drive1 : Drive2;
    platform::ProgressBar& bar = backup ? ProgressBar1 : ProgressBar2;
    const std::string title = (backup ? Command14 : Command16).caption().toStdString();

    auto company = records::parseCompanyCode(Text1.text().toStdString());
    if (!company) {
        platform::warning("会社を選んでください。", title);
        return;
    }
    if (drive.listIndex() < 0 || drive.drive().isEmpty()) {
        platform::warning("ドライブを選んでください。", title);
        return;
    }
    const std::string listed = drive.drive().toStdString();
    const fs::path volume = volumeRoot(listed);
    if (auto problem = volumeProblem(volume)) {
        platform::warning(*problem, title);
        return;
    }
    // A copy that a kill or a power cut left unfinished on the drive is
    // finished or undone before the drive is copied to or from, and told.
    const platform::SaveRecovery settled = settleVolume(volume);
    if (settled.busy) {
        platform::warning(
            platform::busyTreeDescription() + "\n終わってから、もう一度押してください。", title);
        return;
    }
    if (settled.rootError) {
        platform::warning("ドライブの控え「" + volumeTree(volume).string() +
                              "」を開けませんでした。" +
                              platform::readErrorDescription(settled.rootError),
                          title);
        return;
    }
    platform::tellRecovery(settled);
    // A copy left half the one and half the other is never brought back,
    // at any press, until a backup has written it anew.
    if (!backup) {
        if (auto unsettled = unsettledCopy(volume, *company)) {
            platform::warning(*unsettled, title);
            return;
        }
    }
    const fs::path dataRecord = records::companyRecordPath(*company);
    const fs::path sourceRecord =
        backup ? dataRecord
               : volumeTree(volume) / dataRecord.lexically_relative(records::dataRoot());
    auto h = readCompanyHeading(sourceRecord);
    if (h.missing()) {
        platform::warning((backup ? std::string() : "ドライブ「" + listed + "」に") +
                              "会社コード " + std::to_string(*company) +
                              " の会社データがありません。",
                          title);
        return;
    }
    if (!backup) {
        const std::string name = h.ok() ? h.record.name : "会社コード " + std::to_string(*company);
        if (!platform::askOkCancel("「" + name + "」のデータを、ドライブ「" + listed +
                                       "」の控えで書き換えます。",
                                   "書き換えますか"))
            return;
    }

    // The run blocks the program; the red window and the bar are repainted
    // at once so that the operator sees it working.
    const QPalette normal = palette();
    setBackColor(kRunning);
    repaint();
    auto progress = [&bar](int, int step) {
        bar.show();
        bar.setValue(100.0 / 8 * step);
        bar.repaint();
    };
    const CopySummary s = copyCompanyData(direction, volume, yearCode(), *company, progress);
    bar.setValue(0);
    setPalette(normal);
    repaint();

    if (!s.ok) {
        platform::warning(s.description + "\n\nここまでに" + summaryText(s), title);
        return;
    }
    platform::host().beep();
    platform::host().messageBox(summaryText(s), title, platform::Buttons::OK,
                                platform::Icon::Information);
}

} // namespace registry
