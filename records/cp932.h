#pragma once
// Record files are Shift-JIS (code page 932); the program works in UTF-8.

#include <optional>
#include <string>

namespace records
{

// std::nullopt when a character has no CP932 form.
std::optional<std::string> toCp932(const std::string& utf8);
// std::nullopt when the bytes are not valid CP932.
std::optional<std::string> fromCp932(const std::string& bytes);
// The CP932 form of a text that reads back exactly as it is; std::nullopt
// when a character has no form, or one that reads back as another
// character (〜, −, ¥ and the like) or as nothing.
std::optional<std::string> toCp932Exactly(const std::string& utf8);

} // namespace records
