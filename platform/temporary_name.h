#pragma once

#include <cstdint>
#include <string>

namespace tarvos {

// The hidden names under which copies are written before they take theirs: the number
// of the writing process and twelve random hexadecimal digits. Only a name of exactly
// that form is ever taken for a leftover, and only under the folder's lock.

// A wildcard pattern that every such name matches.
inline constexpr const char* TemporaryNamePattern = ".tarvos-*.tmp";

// A name unused so far, for the process numbered process.
std::string TemporaryName(std::uint64_t process);
// Whether name is exactly of the form TemporaryName gives.
bool IsTemporaryName(const std::string& name);

} // namespace tarvos
