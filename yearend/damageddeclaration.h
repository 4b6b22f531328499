#pragma once
// A declaration window's hold on a file that did not read: nothing is stored
// over it until the operator has cleared the window or confirms replacing the
// file, another window's press stores nothing there, and one action tells the
// damage once. The insurance and the spouse and housing windows keep one each.

#include <cstdint>
#include <optional>
#include <string>

namespace yearend
{

class DamagedDeclaration
{
  public:
    explicit DamagedDeclaration(bool damaged = false) : damaged_(damaged) {}

    bool damaged() const { return damaged_; }
    // The load's warning: the damage as told, and what the window does about it.
    static std::string loadWarning(const std::string& damage);
    // The action running now has told the damage.
    void told();
    // The operator's own クリア starts the declaration afresh, so that what
    // he enters next may replace the file; true when it did.
    bool clearedByOperator();
    // Whether a store may write over the file: never for another window's
    // press, which is told notStored once; for the operator's own press once
    // he has cleared the window or answers ask with OK.
    bool mayReplace(bool byOperator, const std::string& notStored, const std::string& ask,
                    const std::string& title);
    // A store replaced the file: the declaration is the window's again.
    void replaced() { damaged_ = false; }

  private:
    bool damaged_ = false;
    bool cleared_ = false;
    std::optional<std::uint64_t> toldIn_;
};

} // namespace yearend
