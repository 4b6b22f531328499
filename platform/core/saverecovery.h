#pragma once
// The part of a save of several files that runs after it: what a kill or a
// power cut left half done is undone or completed as a whole from its
// record, at the next start or at the next save over its files. It trusts
// nothing it reads: a record that names anything but the tree's own record
// files is set aside untouched; whether a file moved is learnt from the
// tree's names as they stand (never from a file's bytes, nor from anything
// recorded of the tree as it was, which a copy of the tree does not keep);
// what cannot be learnt is left as it stands and tried again; a save whose
// files all moved is never undone. What the clerk is told is written beside
// the record before the record goes, and goes once the clerk has seen it.

#include "platform/core/files.h"
#include "platform/core/saverecord.h"
#include "platform/core/savetree.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform
{

// A record of a save of several files that a start or a save found, and
// what became of it.
struct InterruptedSave {
    enum class Outcome {
        Finished,   // every file had moved; only its tidying was left
        Undone,     // every file holds what it held before the save
        Completed,  // every file holds the save's content
        Left,       // neither could be done: each file as it stands, the record set aside
        Unsettled,  // a file could not be looked at or moved: tried again at the next start
        Damaged,    // no record of the program's for this tree: set aside, nothing touched
        Unreadable, // the record could not be read: tried again at the next start
    };
    Outcome outcome = Outcome::Undone;
    fs::path record;
    std::string what, again;
    // Its own process had begun to put it back after a failure it told.
    bool toldFailure = false;
    // Each file of the save; for Left and Unsettled, what each holds now.
    std::vector<SavedFile> files;
    // Of Unsettled, Unreadable and a Finished save whose tidying failed: the
    // name that failed and its errno.
    fs::path failed;
    int error = 0;
    // Where the record went, for Left and Damaged.
    fs::path setAside;
    // What the clerk is told of it; empty for a save finished and tidied.
    std::string text;
    // The text stands in a note beside the record, which the box shows.
    bool noted = false;
};

struct SaveRecovery {
    SaveTree tree;
    // Something else holds the tree's lock: nothing was looked at.
    bool busy = false;
    // The tree's root stands but could not be looked at or listed (its
    // errno): nothing was looked at, and nothing may read the tree.
    int rootError = 0;
    // The records found, newest first.
    std::vector<InterruptedSave> saves;
    // What the clerk is to be told, as the notes beside the records hold it
    // (this start's, and those of a start that ended before its box was
    // answered), oldest first.
    std::vector<fs::path> notes;
    std::vector<std::string> noteTexts;
    // Of each note, the save of this start it tells of (its index in
    // saves); -1 for a note an earlier start left.
    std::vector<int> noteSaves;
    // Kept names of old files ("NAME.kept-…") that no record names, as an
    // earlier build could leave them: told, never removed.
    std::vector<fs::path> strayKept;
};

// Undoes or completes the saves of several files whose records stand in
// the tree's root, newest first, then removes the temporaries that no
// record names: each folder of the tree read once. Holds the tree's lock
// throughout, and finds the tree busy when another running copy holds it
// past the patience. Run before anything reads the tree; a kill part way
// leaves it to be done again, and told once.
SaveRecovery recoverInterruptedSaves(const SaveTree& tree);
// What the clerk is told of it, short enough for a box on any screen
// however many files it names; empty when there is nothing to tell.
std::string recoveryText(const SaveRecovery& r);
// Once the clerk has answered the box: its notes go.
void forgetToldNotes(const SaveRecovery& r);
// Tells the clerk what the recovery found, in one box titled "前回の
// 保存", and forgets its notes once the box is answered.
void tellRecovery(const SaveRecovery& r);
// The start's part of the saves, as the program runs it before any window
// reads the data tree: the tree held for this run (a start on a tree that
// something else holds is told so, and the program ends), every save a
// kill left half done settled and told. A root that cannot be opened is
// told and tried again, or the program ends: nothing goes on past it.
void settleAtStart(const SaveTree& tree);
// The tree the first registration just made, held for this run: a second
// copy that made it meanwhile is told, and the program ends.
void holdNewTreeForRun(const fs::path& root);

namespace recovery
{

// A box the clerk can read whole on any screen: at most so many saves are
// told in full, and so many names a damaged record holds shown; the rest
// are counted.
inline constexpr std::size_t kToldSaves = 3;
inline constexpr std::size_t kNamedRecordLines = 8;

// One record's save settled from what the tree shows: finished, undone or
// completed, the clerk's words written beside the record before the record
// goes; left as it stands where a name cannot be looked at or a step fails;
// set aside where it can be neither undone nor completed.
InterruptedSave settle(const SaveTree& tree, const fs::path& record, const saverecord::Record& r);
// A record that is none of the program's for the tree: told once, set
// aside, and nothing it names touched.
InterruptedSave setAside(const SaveTree& tree, const fs::path& record, const std::string& problem,
                         const std::vector<std::string>& named);
// A record that could not be read: told, and tried again at the next start.
InterruptedSave unreadable(const SaveTree& tree, const fs::path& record, int error);
// Where a record's words stand until the clerk has answered them.
fs::path noteOf(const SaveTree& tree, const fs::path& record);

// A record standing in a tree's root, as a save under the lock finds it.
struct Standing {
    fs::path path;
    saverecord::Record record;
};
std::vector<Standing> standingRecords(const SaveTree& tree);
// Whether a record that stands in its tree's root names the record file p
// (treeOfFile): a save of it was cut short and is not settled yet, so that
// its name may stand empty while its content is kept under another. Asked
// at every read of a file that is not there, it costs a look at the root
// while no record stands there.
bool namedByStandingRecord(const fs::path& p);
// Settles each standing record that names p before a save writes it, and
// tells the clerk what was done; the failure that refuses the write when
// one cannot be settled. A settled record leaves the list.
std::optional<FileResult> settleRecordsNaming(const SaveTree& tree, std::vector<Standing>& standing,
                                              const fs::path& p);
// A record in the tree's root, standing or set aside, as far as it reads as
// one of the program's for the tree (none where it does not).
struct FoundRecord {
    fs::path path;
    bool setAside = false;
    std::optional<saverecord::Record> record;
};
std::vector<FoundRecord> recordsIn(const SaveTree& tree);
// Once a later save has written anew every file that a record set aside
// names (`moot` says so of each), the record goes, with the temporaries
// and kept names it named: what it spoke of is no more. Under the tree's
// lock; a record that does not read as the program's stays.
void retireSetAside(const SaveTree& tree,
                    const std::function<bool(const saverecord::Entry&)>& moot);
} // namespace recovery

} // namespace platform
