#pragma once
// Files saved as one: the payslip and the ledger of a monthly posting, an
// employee's record and remarks, a number change, a restore. Each record
// file written while the save is open only prepares its file: written
// whole into its temporary and flushed to the disk. The commit replaces
// every file, or none: a failure puts back each file already replaced, and
// tells what each file holds. Closed without its commit (a refusal, an
// exception), it replaces nothing.
//
// A kill or a power cut cannot leave it half done: before the first file
// moves, a record of the save (each file's place, temporary and whether it
// stood; the tag of the old files' kept names; what was being saved) stands
// synced in the tree's root, and the next start, or the next save over its
// files, undoes or completes it (saverecovery.h). A save that holds one
// file needs none of that: it moves as a file written on its own does. The
// save holds the tree's lock from its first write to its end, so that
// nothing else that takes it writes, recovers or sweeps meanwhile.

#include "platform/core/files.h"
#include "platform/core/saverecovery.h"
#include "platform/core/savetree.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{

class SaveTogether
{
  public:
    // A save of record files of the tree. `what` names it to the clerk
    // should it be cut short ("会社コード 1、個人コード 1 の個人登録").
    // Opened while a save of the same tree is open in this thread, it joins
    // that one, which alone commits. `wholeWith`, where given, is the file
    // without which the save is not whole, written by code the opener does
    // not reach into (a posting's ledger, saved by the ledger's own
    // window, which may refuse): until it is written, the commit replaces
    // nothing and tells nothing, and a failure names it among the files.
    // `again` is what the clerk is told to do should the save be undone, a
    // sentence of his words; by default, to save what he typed again.
    SaveTogether(SaveTree tree, std::string what, fs::path wholeWith = {}, std::string again = {});
    ~SaveTogether();
    SaveTogether(const SaveTogether&) = delete;
    SaveTogether& operator=(const SaveTogether&) = delete;

    // Replaces every file written into the save with its new content, or
    // none, and tells what each file holds when it fails. A save that
    // joined another leaves that to the other; a save whose write failed
    // replaces nothing and returns that failure, which its writer told.
    FileResult commit();
    // Whether this save's own commit replaced its files.
    bool committed() const { return state_ == State::Committed; }
    // Whether a write into the save (or the save it joined) failed: its
    // writer told it, and the commit replaces nothing.
    bool failed() const;
    bool joined() const { return outer_ != nullptr; }

    // The save that takes the whole writes of this thread now; none when
    // each write stands alone.
    static SaveTogether* takingWrites();
    // A whole write while this save is open (writeWhole calls it; and
    // createWhole, for a file that must be new: refused with EEXIST when it
    // stands, which leaves the save open, and put in place only where none
    // stands). A file that is no record file of the save's tree is written
    // on its own. A second write of one file replaces the first.
    FileResult write(const fs::path& p, const std::string& bytes, bool mustBeNew = false);

  private:
    struct Prepared {
        fs::path path;
        std::string temporary; // its whole path
        std::string folder, file;
        bool mustBeNew = false;
    };
    // Every name the commit uses from its record on, made beforehand: from
    // the record's write to the last move, and through a put back, nothing
    // allocates, so that no failed allocation leaves the files half moved.
    struct Plan;
    enum class State { Open, Committed, Failed };
    SaveTogether& outermost();
    const SaveTogether& outermost() const;
    FileResult replaceOne();
    FileResult replaceAll();
    int moveAll(Plan& plan);
    bool putBack(Plan& plan);
    void tidy(const Plan& plan);
    FileResult fail(const FileResult& cause, const fs::path& where,
                    std::vector<SavedFile> files = {});
    void discard();

    SaveTree tree_;
    std::string what_, again_;
    fs::path wholeWith_;
    std::unique_ptr<TreeLock> lock_;
    std::vector<recovery::Standing> standing_;
    std::vector<Prepared> prepared_;
    SaveTogether* previous_;
    SaveTogether* outer_;
    State state_ = State::Open;
    FileResult failure_;
};

} // namespace platform
