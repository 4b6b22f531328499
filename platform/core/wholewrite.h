#pragma once
// The steps of a whole write, shared by a file written on its own and by a
// save of several files. For platform's own files only.

#include "platform/core/files.h"

#include <string>

namespace platform::wholewrite
{

// The errno the test hook injects at this step of a write of p; 0 when none.
int injected(FaultPoint point, const fs::path& p);

// The temporary file of a whole write, filled, flushed to the disk and
// closed; its path in tmpl. The caller moves it into place.
FileResult writeTemporary(const fs::path& p, const std::string& bytes, std::string& tmpl);
// Moves the temporary file into the place of p, over what stands there.
int moveIntoPlace(const std::string& tmpl, const fs::path& p);
// Moves the temporary file into the place of p only where nothing stands;
// EEXIST where something does. A temporary left by a failure is the
// caller's to remove.
int moveIntoEmptyPlace(const std::string& tmpl, const fs::path& p);

} // namespace platform::wholewrite
