#pragma once

#include <cstdint>
#include <string>

namespace tarvos {

// The hidden names under which copies are written before they take theirs: the number
// of the writing process and twelve random hexadecimal digits. Only a name of exactly
// that form is ever taken for a leftover, and only under the folder's lock.

// The file that holds a folder's lock while a run may change the folder: hidden, and on
// Windows gone with the handle that holds it.
#ifdef _WIN32
inline constexpr const char* FolderLockName = "Tarvos.lock";
#else
inline constexpr const char* FolderLockName = ".tarvos.lock";
#endif

// A wildcard pattern that every such name matches.
inline constexpr const char* TemporaryNamePattern = ".tarvos-*.tmp";

// A name unused so far, for the process numbered process.
std::string TemporaryName(std::uint64_t process);
// Whether name is exactly of the form TemporaryName gives.
bool IsTemporaryName(const std::string& name);

} // namespace tarvos
