#pragma once

#include "platform/clock_time.h"

#include <cstdio>
#include <ostream>

namespace tarvos {

// Readable times in test failure messages.
inline void PrintTo(const ClockTime& time, std::ostream* out)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%09d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second, static_cast<int>(time.nanosecond));
    *out << text;
}

inline void PrintTo(const FileTime& time, std::ostream* out)
{
    *out << time.seconds << "s+" << time.nanoseconds << "ns";
}

} // namespace tarvos
