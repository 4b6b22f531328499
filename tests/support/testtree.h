#pragma once
// A tree for the save's own tests, laid out more loosely than the data tree:
// every folder of its root that is not hidden is one of its own, and every
// ".txt" file in one a record file. A file goes by "FOLDER\NAME" in the
// words.

#include "platform/core/savetree.h"

#include <string>
#include <string_view>

namespace testing_support
{

namespace testtree
{
inline bool isFolder(std::string_view folder)
{
    return !folder.empty() && folder[0] != '.';
}
inline bool isRecordFile(std::string_view, std::string_view file)
{
    return file.size() > 4 && file[0] != '.' && file.substr(file.size() - 4) == ".txt";
}
inline std::string name(const platform::fs::path&, const platform::fs::path& p)
{
    return p.parent_path().filename().string() + "\\" + p.filename().string();
}
inline const platform::TreeLayout kLayout{isFolder, isRecordFile, name};
} // namespace testtree

inline platform::SaveTree testTree(const platform::fs::path& root)
{
    return {root, &testtree::kLayout, {}};
}

} // namespace testing_support
