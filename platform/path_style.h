#pragma once

namespace tarvos {

// Which separator the path routines cut and collapse at. The Windows style is kept
// testable on every system, since the program's own path rules are written in it.
enum class PathStyle { Windows, Posix };

#ifdef _WIN32
inline constexpr PathStyle NativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle NativePathStyle = PathStyle::Posix;
#endif

constexpr char Separator(PathStyle style = NativePathStyle)
{
    return style == PathStyle::Windows ? '\\' : '/';
}

} // namespace tarvos
