#pragma once
// Which employee each work window holds: the company, employee and tax year
// whose records it would save or post. A window says so when a load binds
// it and when it lets go. The ledger posts into a window only while it
// holds the ledger's employee and year; the data window asks every holder
// of an employee it deletes or renumbers to let go, so that no later save
// or posting can bring the deleted records back.
//
// A window joins with one line in its constructor,
//     platform::declareHolder(*this, [this] { return held(); }, [this] { forget(); });
// where held() answers from the keys of its own last load and forget()
// drops them, so that its saves refuse until the next load. The window is
// hidden as well when it is released.

#include "platform/form.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform
{

struct Holding {
    int company = 0;
    int employee = 0;
    std::string yearCode;
    bool operator==(const Holding&) const = default;
};

using HeldFunction = std::function<std::optional<Holding>()>;

// Makes `form` known as a window that holds an employee; forgotten again
// when the window is destroyed.
void declareHolder(Form& form, HeldFunction held, std::function<void()> release);
// What the window holds now; nothing when it holds no one or is no holder.
std::optional<Holding> heldBy(const std::string& formName);
// Releases and hides every window that holds `employee` of `company` (any
// employee of it when none is given), in any tax year.
void releaseHolders(int company, std::optional<int> employee);

// Cells by control name with the texts a posting would write into them.
using PostedCells = std::vector<std::pair<std::string, QString>>;
// Why the window would refuse those cells (with the totals and the save
// that follow them); nothing when it would take them.
using PostingCheck = std::function<std::optional<std::string>(const PostedCells&)>;
// A window that others post into lets them check the whole posting before
// they write anything anywhere.
void declarePostingCheck(Form& form, PostingCheck check);
// The window's answer; a window that does not exist or has no check refuses.
std::optional<std::string> checkPosting(const std::string& formName, const PostedCells& cells);

// What the window does when a posting into it was not saved, for it must
// not show what was not saved: it shows again what its file holds, or what
// it showed before the posting.
void declarePostingUndo(Form& form, std::function<void()> undo);
// Runs the window's undo; nothing for a window that has none.
void undoPosting(const std::string& formName);

// A posting into another window, under way while this lives. The posted
// window's save is the posting's: refused because another holds the data
// tree, it is told under the posting's title, as the clerk pressed it.
class PostingUnderWay
{
  public:
    explicit PostingUnderWay(std::string title);
    ~PostingUnderWay();
    PostingUnderWay(const PostingUnderWay&) = delete;
    PostingUnderWay& operator=(const PostingUnderWay&) = delete;

    // The title of the posting under way; nothing while the clerk's own
    // press of the window runs.
    static std::optional<std::string> title();

  private:
    std::string title_;
    const PostingUnderWay* previous_;
};

} // namespace platform
