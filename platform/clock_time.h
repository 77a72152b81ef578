#pragma once

#include <compare>
#include <cstdint>

namespace tarvos {

// What a clock showed: a date and a time of day, without a time zone. A camera writes
// the reading of its own clock, so photos compare by it as they were shot.
struct ClockTime
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The fraction of the second in nanoseconds, so that ".5" and ".50" are one time and
    // ".5" comes before ".51".
    std::int32_t nanosecond = 0;

    friend auto operator<=>(const ClockTime&, const ClockTime&) = default;
};

// An instant as file systems keep it: seconds since 1970-01-01 00:00 UTC, and the
// nanoseconds past that second.
struct FileTime
{
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = 0;

    friend auto operator<=>(const FileTime&, const FileTime&) = default;
};

} // namespace tarvos
