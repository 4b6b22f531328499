#pragma once
// What the program has told about a record file as it stands. A warning
// about a stored file is told once per file and content in a run of the
// program: the loads and presses that other windows set off for the same
// record (the main window's choice and then a window's opening, every save
// of the ledger) repeat nothing the operator has read already, while a file
// whose bytes changed since is told again. Kept here, beside the record
// files, so that every window shares one memory of it.

#include <filesystem>
#include <string>

namespace records
{

namespace fs = std::filesystem;

// Shows `words` as a warning under `title`, unless the same words were told
// about the file at p, holding what it holds now, earlier in this run;
// true when they are shown now.
bool warnOnce(const fs::path& p, const std::string& words, const std::string& title);

// Notes that `words` are told about the file at p, as it holds now; false
// when the file, so holding, was told about already in this run, in any
// words (the caller then leaves it out of what it shows).
bool noteTelling(const fs::path& p, const std::string& words);

// Forgets every telling, as a new run of the program starts: for tests that
// stand for many runs in one process.
void forgetTellings();

} // namespace records
