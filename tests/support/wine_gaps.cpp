#include "support/wine_gaps.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarvos {

bool RunsUnderWine()
{
#ifdef _WIN32
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
#else
    return false;
#endif
}

} // namespace tarvos
