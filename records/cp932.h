#pragma once
// Record files are Shift-JIS (code page 932); the program works in UTF-8.

#include <optional>
#include <string>

namespace records {

// std::nullopt when a character has no CP932 form.
std::optional<std::string> toCp932(const std::string& utf8);
// std::nullopt when the bytes are not valid CP932.
std::optional<std::string> fromCp932(const std::string& bytes);

} // namespace records
