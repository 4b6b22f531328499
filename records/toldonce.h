#pragma once
// What the program has told about a record file as it stands. A warning
// about a stored file is told once per file and content in a run of the
// program: the loads and presses that other windows set off for the same
// record (the main window's choice and then a window's opening, every save
// of the ledger) repeat nothing the operator has read already, while a file
// whose bytes changed since is told again. Kept here, beside the record
// files, so that every window shares one memory of it.
//
// Two things are told of a file: what it is (it did not read, an opening
// holds its total), which the first window to meet it tells, each in its
// own words, and no window after it but one whose own words the clerk
// needs there (why the opening holds it, and what its store would do); and
// what a window did with it (stored nothing there), which follows and is
// told apart.

#include "records/damage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace records
{

namespace fs = std::filesystem;

// Shows `words` as a warning under `title`, unless the same words were told
// about the file at p, holding what it holds now, earlier in this run;
// true when they are shown now.
bool warnOnce(const fs::path& p, const std::string& words, const std::string& title);

// Shows `words`, which say what the file at p is, as a warning under
// `title`: unless the same words were told about it, holding what it holds
// now, earlier in this run, or another window told what it is in its own
// words (noteTelling). Words of its own that differ from its earlier ones
// (what its store would do has changed) are told. True when shown now.
bool warnWhatItIsOnce(const fs::path& p, const std::string& words, const std::string& title);

// Shows `words`, which say what the file at p is, as a warning under
// `title`, unless the same words were told about it, holding what it holds
// now, earlier in this run: what other windows said of it in their own
// words does not stand for them. From then on the file is told what it is
// (noteTelling). True when shown now.
bool warnWhatItIsUnlessSaid(const fs::path& p, const std::string& words, const std::string& title);

// Whether `words` were told about the file at p, holding what it holds now,
// earlier in this run.
bool toldAlready(const fs::path& p, const std::string& words);

// Notes `words` as told about the file at p as it holds now, without
// showing them: a store of the program's own that changed the file's bytes
// but not what the words say of it.
void noteToldAgain(const fs::path& p, const std::string& words);

// Notes that `words`, which say what the file at p is, are told about it as
// it holds now; false when the file, so holding, was told what it is
// already in this run, in any words (the caller then leaves it out of what
// it shows).
bool noteTelling(const fs::path& p, const std::string& words);

// Of the employee records of a company that a list leaves out, those not
// told what they are in this run as they hold now; each is noted told from
// here on, so that the lists name it once per content.
std::vector<UnreadableRecord> untoldEmployees(int companyCode,
                                              const std::vector<UnreadableRecord>& records);
// The same for the company records the company list leaves out.
std::vector<UnreadableRecord> untoldCompanies(const std::vector<UnreadableRecord>& records);

// Forgets every telling, as a new run of the program starts: for tests that
// stand for many runs in one process.
void forgetTellings();

} // namespace records
