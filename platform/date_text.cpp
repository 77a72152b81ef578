/*
 * Parses the EXIF and XMP date texts of photo metadata into ClockTime values. Small helpers read
 * fixed-width digit fields and move a shared index forward. Any date that does not exist on the
 * calendar is then rejected. Time zones are checked for form but not applied, so the clock reading
 * is kept as written.
 */
#include "platform/date_text.h"

#include <algorithm>

namespace tarvos {

namespace {

constexpr std::size_t DigitsOfNanoseconds = 9;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view WithoutPadding(std::string_view text)
{
    // Trailing spaces and NUL bytes are dropped, so a fixed-size field padded out after the date
    // still parses.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    return text;
}

// Reads a number of exactly `digits` digits at `at`, moving past it.
std::optional<int> ReadNumber(std::string_view text, std::size_t& at, std::size_t digits)
{
    // This is checked first, so a number that runs past the end fails without reading outside
    // text.
    if (at + digits > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[at + i];
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += digits;
    return value;
}

bool ReadChar(std::string_view text, std::size_t& at, char expected)
{
    if (at >= text.size() || text[at] != expected)
        return false;
    ++at;
    return true;
}

// A run of digits as a fraction of a second; digits past the nanoseconds are dropped.
std::optional<std::int32_t> FractionNanoseconds(std::string_view digits)
{
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit))
        return std::nullopt;
    std::int32_t nanoseconds = 0;
    // Exactly nine places are built, with zeros as padding: "5" and "50" both give 500000000, and
    // any tenth or later digit is ignored.
    for (std::size_t place = 0; place < DigitsOfNanoseconds; ++place)
        nanoseconds = nanoseconds * 10 + (place < digits.size() ? digits[place] - '0' : 0);
    return nanoseconds;
}

bool IsLeapYear(int year)
{
    // 1900 is not a leap year; 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysIn(int month, int year)
{
    constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12; Exists checks that before calling, relying on && to stop early.
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

bool Exists(const ClockTime& time)
{
    // Fields come only from digit runs, so none is negative; a year of 0, as in "0000:00:00
    // 00:00:00", makes the date fail.
    return time.year >= 1 && time.month >= 1 && time.month <= 12 && time.day >= 1
        && time.day <= DaysIn(time.month, time.year) && time.hour <= 23 && time.minute <= 59 && time.second <= 59;
}

std::optional<ClockTime> IfExists(const ClockTime& time)
{
    return Exists(time) ? std::optional(time) : std::nullopt;
}

// A field of a date: its separator, then its number of two digits.
bool ReadField(std::string_view text, std::size_t& at, char separator, int& field)
{
    if (!ReadChar(text, at, separator))
        return false;
    const std::optional<int> value = ReadNumber(text, at, 2);
    if (value)
        field = *value;
    return value.has_value();
}

// "Z", or "+hh:mm" or "-hh:mm", and nothing after it.
bool IsZoneAtEnd(std::string_view text, std::size_t at)
{
    if (at == text.size())
        return true;
    if (text[at] == 'Z')
        return at + 1 == text.size();
    if (text[at] != '+' && text[at] != '-')
        return false;
    ++at;
    const std::optional<int> hours = ReadNumber(text, at, 2);
    int minutes = 0;
    // The offset is validated and then dropped: none of it reaches the ClockTime.
    return hours && *hours <= 23 && ReadField(text, at, ':', minutes) && minutes <= 59 && at == text.size();
}

} // namespace

std::optional<ClockTime> ExifDateTime(std::string_view text, std::string_view subSeconds)
{
    text = WithoutPadding(text);
    ClockTime time;
    std::size_t at = 0;
    const std::optional<int> year = ReadNumber(text, at, 4);
    // Only the form "YYYY:MM:DD HH:MM:SS" is taken, with nothing left over after the padding is
    // removed.
    if (!year || !ReadField(text, at, ':', time.month) || !ReadField(text, at, ':', time.day)
        || !ReadField(text, at, ' ', time.hour) || !ReadField(text, at, ':', time.minute)
        || !ReadField(text, at, ':', time.second) || at != text.size())
        return std::nullopt;
    time.year = *year;
    // A sub-second text that is empty or not all digits gives zero rather than failing the date.
    time.nanosecond = FractionNanoseconds(WithoutPadding(subSeconds)).value_or(0);
    return IfExists(time);
}

std::optional<ClockTime> XmpDateTime(std::string_view text)
{
    // Fields that the text stops before keep these defaults, so "2021-07" means July 1, 2021 at
    // midnight.
    ClockTime time {0, 1, 1, 0, 0, 0, 0};
    std::size_t at = 0;
    const std::optional<int> year = ReadNumber(text, at, 4);
    if (!year)
        return std::nullopt;
    time.year = *year;
    if (at == text.size())
        return IfExists(time);
    if (!ReadField(text, at, '-', time.month))
        return std::nullopt;
    if (at == text.size())
        return IfExists(time);
    if (!ReadField(text, at, '-', time.day))
        return std::nullopt;
    if (at == text.size())
        return IfExists(time);
    if (!ReadField(text, at, 'T', time.hour) || !ReadField(text, at, ':', time.minute))
        return std::nullopt;
    // Seconds are optional, and a fraction can only follow seconds; "2021-07-01T10:15" gives
    // second 0.
    if (at < text.size() && text[at] == ':') {
        if (!ReadField(text, at, ':', time.second))
            return std::nullopt;
        if (at < text.size() && text[at] == '.') {
            const std::size_t start = ++at;
            while (at < text.size() && IsDigit(text[at]))
                ++at;
            // At least one digit must follow the dot, so "10:15:30." is rejected.
            const std::optional<std::int32_t> fraction = FractionNanoseconds(text.substr(start, at - start));
            if (!fraction)
                return std::nullopt;
            time.nanosecond = *fraction;
        }
    }
    return IsZoneAtEnd(text, at) ? IfExists(time) : std::nullopt;
}

} // namespace tarvos
