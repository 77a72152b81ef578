#pragma once

#include "platform/unicode_text.h"

#include <climits>
#include <cstddef>
#include <string_view>

// A path is as long as the system counts it: in UTF-16 units on Windows, in bytes on
// POSIX systems. No path that long or longer reaches a file.
#ifdef _WIN32
inline constexpr std::size_t LongestPath = 32767;
#else
inline constexpr std::size_t LongestPath = PATH_MAX;
#endif

namespace tarvos {

inline std::size_t SystemLength(std::string_view path)
{
#ifdef _WIN32
    return Utf16Length(path);
#else
    return path.size();
#endif
}

} // namespace tarvos
