#pragma once

#include "platform/clock_time.h"

#include <optional>
#include <string_view>

namespace tarvos {

// Dates as photos' metadata writes them, read strictly: a text that is not exactly of
// the form, or names a day that does not exist ("0000:00:00 00:00:00", February 30) or
// a time past 23:59:59, is no date.

// EXIF's "YYYY:MM:DD HH:MM:SS", with the digits of its sub-second tag ("5" is half a
// second, "51" a little more). Spaces and NULs at the end of either text are padding.
// Sub-seconds that are not all digits are left out, and the date kept.
std::optional<ClockTime> ExifDateTime(std::string_view text, std::string_view subSeconds = {});

// XMP's dates: "YYYY", "YYYY-MM" or "YYYY-MM-DD", then "Thh:mm", ":ss" and a fraction
// of any length; the parts left out are the first of their kind (January, the 1st,
// midnight). A time zone ("Z", "+02:00") may follow the time; it is ignored, as the
// clock's own reading is what photos compare by.
std::optional<ClockTime> XmpDateTime(std::string_view text);

} // namespace tarvos
