#pragma once

#include "platform/platform_error.h"

#include <string>

#include <windows.h>

// Newer than MinGW's headers.
#ifndef ERROR_DIRECTORY_NOT_SUPPORTED
#define ERROR_DIRECTORY_NOT_SUPPORTED 336L
#endif

namespace tarvos {

// The error that a failing Win32 call reports, for path: the number and cause that its
// code maps to, with the system's own text.
PlatformError Win32Error(unsigned long code, const std::string& path);

// The same for the code that the calling thread's last failing call left.
PlatformError LastWin32Error(const std::string& path);

} // namespace tarvos
