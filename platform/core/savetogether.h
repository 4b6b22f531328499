#pragma once
// Files saved as one: the payslip and the ledger of a monthly posting, an
// employee's record and remarks. Each file is written whole as it comes;
// the write of the one file named when the save opens commits them all,
// or none.

#include "platform/core/files.h"

#include <string>
#include <vector>

namespace platform
{

// While one is open in this thread, each whole write (writeWhole) only
// prepares its file: written whole into its temporary file and flushed to
// the disk. The write of the committing file, the last of the save,
// prepares it too and then replaces every file, or none: a failure puts
// back each file already replaced, and tells what each file holds. A
// createWhole joins the save as well. Closed without the committing write
// (a refusal, an exception), it replaces nothing. The writes that follow
// the committing one are saves of their own.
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
        std::string backup; // the old file's second name while the save runs
        bool mustBeNew = false;
        bool existed = false;
        bool moved = false;    // the temporary stands in the file's place
        bool restored = false; // and the old file went back
    };
    FileResult replaceAll();
    FileResult failed(const FileResult& cause, const fs::path& where);
    void discard();

    fs::path committing_;
    std::vector<Prepared> prepared_;
    SaveTogether* outer_;
    bool done_ = false;
    bool committed_ = false;
};

} // namespace platform
