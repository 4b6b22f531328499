#pragma once
// Storing a register record over an existing one, and creating the data
// tree on the first registration.

#include "platform/core/savetogether.h"
#include "records/recordtext.h"

#include <functional>
#include <optional>
#include <string>

namespace records
{

// Creates each folder of the data tree that is missing: the data root, the
// two register folders and the year folder of yearCode.
platform::FileResult createDataTree(const std::string& yearCode);

// Writes a register record. A record already there is replaced only after
// the operator has seen "同じコード名があります" and answered OK to
// "書き換えますか"; any other failure is a warning under actionTitle and
// nothing is written. Returns whether the record was written.
//
// A record that stands under the code and does not read: its warning
// (records::damagedEmployee and the like) and why it did not read.
struct DamagedRecord {
    std::string warning;
    ReadFailure failure = ReadFailure::Damaged;
};
// damage reads the record already under the code, and tells it when it
// does not read: the question then says what did not read and that OK
// replaces it. A folder in the record's place is not replaced; that is a
// warning.
bool registrationWrite(const fs::path& path, const RecordWriter& record,
                       const std::string& actionTitle,
                       const std::function<std::optional<DamagedRecord>()>& damage = {});

// Refuses a record holding a text that cannot be stored, with a warning
// naming the field under actionTitle. True when the record may be written.
bool checkRecordTexts(const RecordWriter& record, const std::string& actionTitle);

// Writes a record whole, warning under actionTitle when it fails.
bool saveRecord(const fs::path& path, const RecordWriter& record, const std::string& actionTitle);
// As saveRecord, the warning titled by the file that failed: the last write
// of a save of several files (platform::SaveTogether) may fail on another
// of its files.
using TitleOfFile = std::function<std::string(const fs::path&)>;
bool saveRecord(const fs::path& path, const RecordWriter& record, const TitleOfFile& titleOf);
// Commits a save of several files, warning under the title of the file that
// failed; a save whose write failed was told by that write. True when the
// files were replaced, or left to the save it joined.
bool commitSave(platform::SaveTogether& save, const TitleOfFile& titleOf);
bool commitSave(platform::SaveTogether& save, const std::string& actionTitle);
// As saveRecord and commitSave, the warning titled by the failure itself:
// a save refused because another holds the data tree may be titled apart
// from the other failures of its file. A record refused for its texts is
// titled as a failure of its file.
using TitleOfFailure = std::function<std::string(const platform::FileResult&)>;
bool saveRecord(const fs::path& path, const RecordWriter& record, const TitleOfFailure& titleOf);
bool commitSave(platform::SaveTogether& save, const TitleOfFailure& titleOf);
// Whether a save was refused because another holds the data tree's lock.
bool refusedForLock(const platform::FileResult& r);
// As saveRecord, but a file that already holds exactly these bytes is left
// as it stands: for the stores that follow a load, which mostly write back
// what they have just read.
bool saveRecordIfChanged(const fs::path& path, const RecordWriter& record,
                         const std::string& actionTitle);

} // namespace records
