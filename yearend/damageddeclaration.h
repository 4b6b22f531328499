#pragma once
// A declaration window's binding: the employee and year of its last load,
// the only declaration it stores, and whether that one's file did not read.
// Nothing is stored over a file that did not read until the operator has
// cleared the window or confirms replacing the file, and another window's
// press stores nothing there. What a window says about its file, that it
// did not read or that another window's press stored nothing, is told once
// per file and content in a run of the program. The insurance, the
// dependants and the spouse and housing windows keep one each.

#include "platform/form.h"
#include "platform/holding.h"
#include "records/keys.h"
#include "records/load.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace yearend
{

// How a window's warnings name the declaration it holds.
struct DeclarationWords {
    records::YearFile file;
    // The declaration, as a refused store calls it: "保険料控除".
    std::string shown;
    // The caption of the button that loads it: "データ呼出".
    std::string loadButton;
    // The title of a store's warnings.
    std::string storeTitle;
};

// The employee and year that a window's key boxes and tax year name;
// nothing when a key box does not hold a valid code.
std::optional<platform::Holding> keysIn(const QString& company, const QString& employee,
                                        const QString& yearCode);

class DamagedDeclaration
{
  public:
    using KeysInBoxes = std::function<std::optional<platform::Holding>()>;

    // Joins `window` to the windows that hold an employee, so that a
    // deletion or renumbering of him lets go; `keysInBoxes` names the
    // employee and year the window's key boxes hold at the moment.
    DamagedDeclaration(platform::Form& window, DeclarationWords words, KeysInBoxes keysInBoxes);
    DamagedDeclaration(const DamagedDeclaration&) = delete;
    DamagedDeclaration& operator=(const DamagedDeclaration&) = delete;

    // The keys of the last load; nothing while the window holds no one.
    const std::optional<platform::Holding>& keys() const { return keys_; }
    // The declaration's file; only while the window holds someone.
    std::filesystem::path path() const;

    // A load of the declaration of `keys`: the window holds it from now on.
    // A file that did not read (`damaged` says why) is told under `title`,
    // once per file and content.
    void bind(const platform::Holding& keys, std::optional<records::ReadFailure> damaged,
              const std::string& title);
    void release();
    // The window's clear. The operator's own clear of a declaration that
    // did not read is how he starts it afresh, so the window keeps it and
    // what he enters next may replace the file; true then. Any other clear
    // lets go: blank boxes are no one's declaration.
    bool clear();

    // Whether the window holds the employee and year its key boxes name;
    // the operator's press is told why not, another window's is silent.
    bool holdsKeyBoxes(bool byOperator) const;
    // Whether a store may write over the file that did not read: never for
    // another window's press, which is told so once; for the operator's own
    // once he has cleared the window or answers the question naming the
    // file with OK.
    bool mayReplace(bool byOperator);
    // A store replaced the file: the declaration is the window's again.
    void replaced();

    // Tells `words` about the declaration's file under the store's title:
    // every time to the operator's own press, once per file and content to
    // another window's.
    void tell(bool byOperator, const std::string& words) const;

  private:
    std::string fileName() const;

    DeclarationWords words_;
    KeysInBoxes keysInBoxes_;
    std::optional<platform::Holding> keys_;
    // Why the declaration's file did not read, as its load found it.
    std::optional<records::ReadFailure> damaged_;
    bool cleared_ = false;
    // The operator's action in which the damage was told last.
    std::optional<std::uint64_t> toldIn_;
};

} // namespace yearend
