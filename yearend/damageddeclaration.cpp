/*
 * Holds a declaration window's last loaded keys and whether that load's file failed to read, and
 * decides whether a store may write over it. bind records a load and shows the damage once,
 * remembering the action it was shown in; clear, replaced and release move the window between a
 * damaged file, a cleared one and no one. A store checks holdsKeyBoxes and mayReplace, and tell
 * sends its messages as a plain or a once-only warning.
 */
#include "yearend/damageddeclaration.h"

#include "platform/controls.h"
#include "platform/core/host.h"
#include "records/damage.h"
#include "records/paths.h"
#include "records/toldonce.h"

namespace yearend
{

// Both codes must parse; the year code passes as given.
std::optional<platform::Holding> keysIn(const QString& company, const QString& employee,
                                        const QString& yearCode)
{
    auto c = records::parseCompanyCode(company.toStdString());
    auto e = records::parseEmployeeNumber(employee.toStdString());
    if (!c || !e)
        return std::nullopt;
    return platform::Holding{*c, *e, yearCode.toStdString()};
}

DamagedDeclaration::DamagedDeclaration(platform::Form& window, DeclarationWords words,
                                       KeysInBoxes keysInBoxes)
    : words_(std::move(words)), keysInBoxes_(std::move(keysInBoxes))
{
    platform::declareHolder(
        window, [this] { return keys_; }, [this] { release(); });
}

std::filesystem::path DamagedDeclaration::path() const
{
    // keys_ and the person key are dereferenced unchecked, so this and fileName are only called
    // while keys_ is set.
    return records::yearFilePath(keys_->yearCode,
                                 *records::personKey(keys_->company, keys_->employee), words_.file);
}

std::string DamagedDeclaration::fileName() const
{
    return records::yearFileName(keys_->yearCode,
                                 *records::personKey(keys_->company, keys_->employee), words_.file);
}

void DamagedDeclaration::bind(const platform::Holding& keys,
                              std::optional<records::ReadFailure> damaged, const std::string& title)
{
    keys_ = keys;
    damaged_ = damaged;
    // Each load starts afresh, with no clear and no action told, even for the same employee.
    cleared_ = false;
    toldIn_.reset();
    if (!damaged)
        return;
    const std::string told =
        records::damagedYearFile(keys.yearCode, *records::personKey(keys.company, keys.employee),
                                 words_.file, *damaged) +
        "\nこのファイルには書き込みません。入力し直すときは「クリア」を押してから入力してください"
        "。";
    // toldIn_ is set only when the warning actually showed now, which lets mayReplace stay silent
    // later in that same action.
    if (records::warnWhatItIsOnce(path(), told, title))
        toldIn_ = platform::currentAction();
}

void DamagedDeclaration::release()
{
    keys_.reset();
    damaged_.reset();
    cleared_ = false;
    toldIn_.reset();
}

bool DamagedDeclaration::clear()
{
    // A clear by another handler, or of a window holding nothing damaged, lets go.
    if (keys_ && damaged_ && !platform::pressedByAnotherHandler()) {
        cleared_ = true;
        return true;
    }
    release();
    return false;
}

bool DamagedDeclaration::holdsKeyBoxes(bool byOperator) const
{
    // The whole holding, year included, must match; with keys_ empty this fails even when no key
    // box is valid.
    if (keys_ && keysInBoxes_() == keys_)
        return true;
    if (byOperator)
        platform::warning(keys_ ? "表示中の" + words_.shown + "は別の社員または年分のものです。「" +
                                      words_.loadButton + "」で呼び出してから計算してください。"
                                : words_.shown + "が呼び出されていないため、登録できません。",
                          words_.storeTitle);
    return false;
}

bool DamagedDeclaration::mayReplace(bool byOperator)
{
    if (!damaged_)
        return true;
    if (!byOperator) {
        // Another window's action goes on without this declaration; it says
        // so, unless that action has just told the damage.
        if (toldIn_ != platform::currentAction())
            tell(false, records::yearFileKind(words_.file) +
                            "を読み取れなかったため、登録していません。\n" + fileName());
        return false;
    }
    // A folder or another node that is no file is not replaced by a store:
    // no question whose yes could only fail.
    if (*damaged_ == records::ReadFailure::Folder || *damaged_ == records::ReadFailure::NotAFile) {
        // This is checked before cleared_, so even a cleared window refuses these.
        platform::warning(records::damagedYearFile(
                              keys_->yearCode, *records::personKey(keys_->company, keys_->employee),
                              words_.file, *damaged_) +
                              "\n置き換えられないため、登録していません。",
                          words_.storeTitle);
        return false;
    }
    // A cleared window stores without the question.
    return cleared_ ||
           platform::askOkCancel(records::yearFileKind(words_.file) +
                                     "は読み取れなかったままです。表示中の内容でこのファイルを"
                                     "置き換えますか。\n" +
                                     fileName(),
                                 words_.storeTitle);
}

void DamagedDeclaration::replaced()
{
    // Later stores skip the question until a new bind finds damage again.
    damaged_.reset();
    cleared_ = false;
}

void DamagedDeclaration::tell(bool byOperator, const std::string& words) const
{
    // The once-only warning is keyed by path(), so keys_ must be set here too.
    if (byOperator)
        platform::warning(words, words_.storeTitle);
    else
        records::warnOnce(path(), words, words_.storeTitle);
}

} // namespace yearend
