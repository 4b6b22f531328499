#pragma once
// The file calls a whole write is made of, shared by a file written on its
// own, by a save of several files and by its recovery: each goes through
// the test hook first. The layer below the saves: it knows nothing of
// records, trees or locks. For platform's own files only.

#include "platform/core/files.h"

#include <string>
#include <string_view>

namespace platform::wholewrite
{

// The errno the test hook injects at this step of a write of p; 0 when none.
int injected(FaultPoint point, const fs::path& p);

// ".NAME.XXXXXX", the name a whole write of NAME goes through beside it.
bool isTemporaryName(std::string_view name);
// Whether `name` is one that a whole write of `file` goes through.
bool isTemporaryOf(std::string_view name, std::string_view file);

// The temporary file of a whole write, filled, flushed to the disk and
// closed; its path in tmpl. The caller moves it into place.
FileResult writeTemporary(const fs::path& p, const std::string& bytes, std::string& tmpl);
// Moves the temporary file into the place of p, over what stands there.
int moveIntoPlace(const std::string& tmpl, const fs::path& p);
// Moves the temporary file into the place of p only where nothing stands;
// EEXIST where something does. Where the file system cannot refuse an
// existing name in the move itself (FAT, some shares), the name is looked
// at first: the caller holds the lock that keeps the program's other
// writes off it.
int moveIntoEmptyPlace(const std::string& tmpl, const fs::path& p);
// Flushes the folder's names to the disk.
int syncFolder(const fs::path& folder);
// A name that is already gone counts as removed.
int removeName(const fs::path& p);
// An old file back under its own name, from its kept name.
int putBack(const fs::path& kept, const fs::path& file);

// A file of few bytes written whole at target, through a temporary
// flushed to the disk and a rename, each step after its test hook. Its
// folder is not synced.
struct SmallFileSteps {
    FaultPoint write, sync, place;
};
int writeSmallFile(const fs::path& target, const std::string& bytes, SmallFileSteps steps);
// An empty file whose name is the mark (one that stands counts as made);
// nothing allocates. Its folder is not synced.
int markUndo(const fs::path& mark);
// An undo mark made, or made again, to hold a word: nothing allocates, and
// nothing is synced.
void markUndoSaying(const fs::path& mark, std::string_view word);

// A whole write of a file that no tree's lock covers: through a temporary,
// then its folder synced, so that a write told done stays done.
FileResult writeFile(const fs::path& p, const std::string& bytes, bool mustBeNew);

} // namespace platform::wholewrite
