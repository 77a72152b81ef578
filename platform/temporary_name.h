#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvos {

// The hidden names under which copies are written before they take theirs. They carry
// the number of the process that writes them, so that a later run can tell the leftovers
// of a killed copy from those of a copy still running.

// A wildcard pattern that every such name matches.
inline constexpr const char* TemporaryNamePattern = ".tarvos-*.tmp";

// A name unused so far, for the process numbered process.
std::string TemporaryName(std::uint64_t process);
// The number of the process that wrote the temporary file name; empty for any other name.
std::optional<std::uint64_t> TemporaryNameProcess(const std::string& name);

} // namespace tarvos
