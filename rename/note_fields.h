#pragma once

#include "platform/file_system.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvos {

// The fields of the program's notes on disk: one line per entry, fields between tabs.
// Paths on POSIX may hold tabs and line ends, so those and '%' are written as %XX.

std::string EscapedField(const std::string& text);
// Empty for a field the program would not have written.
std::optional<std::string> UnescapedField(const std::string& text);
// Every field of a line unescaped; empty when one of them would not have been written.
std::optional<std::vector<std::string>> UnescapedFields(const std::vector<std::string>& fields);
// The fields joined by tabs, with the line's end.
std::string NoteLine(const std::vector<std::string>& fields);
// A digest as two fields: the size in bytes and the hash in 16 hex digits.
std::string DigestFields(const ContentDigest& digest);
std::optional<ContentDigest> DigestOfFields(const std::string& size, const std::string& hash);
// Whether a noted name is a plain name of one file: no folder in it, not "." or "..".
bool IsPlainName(const std::string& name);

} // namespace tarvos
