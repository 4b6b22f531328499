#pragma once
// Files saved as one: the payslip and the ledger of a monthly posting, an
// employee's record and remarks. Each file is written whole as it comes;
// the write of the one file named when the save opens commits them all,
// or none.

#include "platform/core/files.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

namespace saverecord
{
class TreeLock;
}

// While one is open in this thread, each whole write (writeWhole) only
// prepares its file: written whole into its temporary file and flushed to
// the disk. The write of the committing file, the last of the save,
// prepares it too and then replaces every file, or none: a failure puts
// back each file already replaced, and tells what each file holds. A
// createWhole joins the save as well. Closed without the committing write
// (a refusal, an exception), it replaces nothing. The writes that follow
// the committing one are saves of their own.
//
// A kill or a power cut cannot leave it half done: before the first file
// moves, a record of the save (each file's place, temporary and whether it
// stood; the rule that names the old files' second names) stands synced
// beside the data tree, and the next start undoes or completes the save
// from it (recoverInterruptedSaves) before anything reads the tree.
class SaveTogether
{
  public:
    explicit SaveTogether(fs::path committing);
    ~SaveTogether();
    SaveTogether(const SaveTogether&) = delete;
    SaveTogether& operator=(const SaveTogether&) = delete;

    // Whether the committing write replaced every file with its own.
    bool committed() const { return committed_; }

    // The save that takes the whole writes of this thread now; none when
    // each write stands alone.
    static SaveTogether* takingWrites();
    // A whole write while this save is open (writeWhole calls it; and
    // createWhole, for a file that must be new: refused with EEXIST when it
    // stands, which leaves the save open, and put in place only where none
    // stands).
    FileResult write(const fs::path& p, const std::string& bytes, bool mustBeNew = false);

  private:
    struct Prepared {
        fs::path path;
        std::string temporary;
        fs::path backup; // the old file's second name while the save runs
        std::uint64_t size = 0;
        std::uint64_t hash = 0;
        bool mustBeNew = false;
        bool existed = false;
        bool moved = false;    // the temporary stands in the file's place
        bool restored = false; // and the old file went back
    };
    FileResult replaceAll();
    FileResult failed(const FileResult& cause, const fs::path& where);
    void discard();

    fs::path committing_;
    std::unique_ptr<saverecord::TreeLock> lock_;
    std::vector<Prepared> prepared_;
    SaveTogether* outer_;
    bool done_ = false;
    bool committed_ = false;
};

// A save of several files that an earlier run left unfinished, and what
// the start did with it.
struct InterruptedSave {
    enum class Outcome {
        Undone,    // every file holds what it held before the save
        Completed, // every file holds the save's content
        Left       // neither could be done: each file as it stands
    };
    Outcome outcome = Outcome::Undone;
    // Each file of the save; for Left, what each holds now.
    std::vector<SavedFile> files;
};
struct SaveRecovery {
    // Another running copy of the program is saving: nothing was looked at.
    bool busy = false;
    std::vector<InterruptedSave> saves; // oldest first
    // Second names of old files ("NAME.kept-…") that no record names, as
    // earlier builds left them: told, never removed.
    std::vector<fs::path> strayKept;
};
// Undoes or completes, each as a whole and oldest first, the saves of
// several files whose records stand in the data tree's root, then looks in
// the root and its folders for second names no record names. Run before
// anything reads the tree; a kill part way leaves it to be done again.
SaveRecovery recoverInterruptedSaves(const fs::path& root);
// What the clerk is told of it; empty when there is nothing to tell.
std::string recoveryText(const SaveRecovery& r, const FileNamer& name);

} // namespace platform
