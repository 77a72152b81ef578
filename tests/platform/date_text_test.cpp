/*
 * Tests the two date readers. ExifDateTime accepts only the exact form YYYY:MM:DD HH:MM:SS, checks
 * each field against the calendar, and adds a sub-second string read as a decimal fraction.
 * XmpDateTime accepts ISO 8601 forms from a year alone down to fractions of a second, reads a zone
 * but keeps the clock as written, and rejects anything else.
 */
#include "platform/date_text.h"
#include "support/named_cases.h"
#include "support/time_printers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tarvos;

namespace {

using named_cases::PrintTo;
using namespace std::string_literals;

struct ExifCase
{
    const char* name;
    std::string text;
    std::string subSeconds;
    // nullopt where the text is no valid date; an empty sub-second string means no fraction.
    std::optional<ClockTime> expected;
};

class ExifDateTimeTest : public ::testing::TestWithParam<ExifCase>
{
};

TEST_P(ExifDateTimeTest, ReadsOnlyAWholeValidDate)
{
    EXPECT_EQ(ExifDateTime(GetParam().text, GetParam().subSeconds), GetParam().expected);
}

const std::string Noon = "2021:06:01 12:34:56";

ClockTime NoonAnd(std::int32_t nanosecond)
{
    return {2021, 6, 1, 12, 34, 56, nanosecond};
}

// Sub-seconds count from the first digit, so "050" is 0.050 s or 50,000,000 ns, and "1234567891"
// keeps only its first nine digits, 123,456,789 ns. A trailing NUL on the date and trailing spaces
// on the sub-seconds are accepted. Sub-seconds that do not parse leave the date with zero
// nanoseconds, while any flaw in the date itself gives nullopt. Leap days follow the Gregorian
// rule: 2024 and 2000 have February 29, while 2023 and 1900 do not.
const ExifCase ExifCases[] = {
    {"plain", Noon, "", NoonAnd(0)},
    {"one_digit_of_sub_seconds_is_tenths", Noon, "5", NoonAnd(500'000'000)},
    {"two_digits_are_hundredths", Noon, "51", NoonAnd(510'000'000)},
    {"leading_zeros_of_sub_seconds_count", Noon, "050", NoonAnd(50'000'000)},
    {"digits_past_nanoseconds_dropped", Noon, "1234567891", NoonAnd(123'456'789)},
    {"padding_of_nul_and_spaces", Noon + "\0"s, "5  ", NoonAnd(500'000'000)},
    {"sub_seconds_of_letters_left_out", Noon, "abc", NoonAnd(0)},
    {"negative_sub_seconds_left_out", Noon, "-5", NoonAnd(0)},
    {"sub_seconds_with_a_space_inside_left_out", Noon, "5 1", NoonAnd(0)},
    {"first_year", "0001:01:01 00:00:00", "", ClockTime{1, 1, 1, 0, 0, 0, 0}},
    {"last_second_of_a_year", "2020:12:31 23:59:59", "", ClockTime{2020, 12, 31, 23, 59, 59, 0}},
    {"leap_day", "2024:02:29 10:00:00", "", ClockTime{2024, 2, 29, 10, 0, 0, 0}},
    {"leap_day_of_a_fourth_century", "2000:02:29 10:00:00", "", ClockTime{2000, 2, 29, 10, 0, 0, 0}},
    {"zeros_are_no_date", "0000:00:00 00:00:00", "", std::nullopt},
    {"blank_fields_are_no_date", "    :  :     :  :  ", "", std::nullopt},
    {"empty", "", "5", std::nullopt},
    {"month_13", "2021:13:01 12:00:00", "", std::nullopt},
    {"day_32", "2021:01:32 12:00:00", "", std::nullopt},
    {"april_31", "2021:04:31 12:00:00", "", std::nullopt},
    {"february_29_of_a_common_year", "2023:02:29 12:00:00", "", std::nullopt},
    {"february_29_of_a_century", "1900:02:29 12:00:00", "", std::nullopt},
    {"hour_24", "2021:06:01 24:00:00", "", std::nullopt},
    {"minute_60", "2021:06:01 12:60:00", "", std::nullopt},
    {"second_60", "2021:06:01 12:00:60", "", std::nullopt},
    {"dashes_for_colons", "2021-06-01 12:34:56", "", std::nullopt},
    {"t_for_the_space", "2021:06:01T12:34:56", "", std::nullopt},
    {"without_seconds", "2021:06:01 12:34", "", std::nullopt},
    {"text_after_it", "2021:06:01 12:34:56 PM", "", std::nullopt},
    {"space_before_it", " 2021:06:01 12:34:56", "", std::nullopt},
    {"sign_in_a_field", "2021:+6:01 12:34:56", "", std::nullopt},
    {"single_digit_fields", "2021:6:1 12:34:56", "", std::nullopt},
};
INSTANTIATE_NAMED_CASES(Table, ExifDateTimeTest, ExifCases);

struct XmpCase
{
    const char* name;
    std::string text;
    std::optional<ClockTime> expected;
};

class XmpDateTimeTest : public ::testing::TestWithParam<XmpCase>
{
};

TEST_P(XmpDateTimeTest, ReadsTheClockAsWrittenWhateverTheZone)
{
    // The zone rows show that neither Z nor an offset shifts the clock.
    EXPECT_EQ(XmpDateTime(GetParam().text), GetParam().expected);
}

// Missing parts take their first value, so "2023" gives January 1 at midnight. A zone needs a time
// and the hh:mm form, and a dot needs digits after it. The year needs four digits and must not be
// 0000, and the EXIF form with colons is rejected.
const XmpCase XmpCases[] = {
    {"year", "2023", ClockTime{2023, 1, 1, 0, 0, 0, 0}},
    {"month", "2023-05", ClockTime{2023, 5, 1, 0, 0, 0, 0}},
    {"day", "2023-05-04", ClockTime{2023, 5, 4, 0, 0, 0, 0}},
    {"minutes", "2023-05-04T10:20", ClockTime{2023, 5, 4, 10, 20, 0, 0}},
    {"seconds", "2023-05-04T10:20:30", ClockTime{2023, 5, 4, 10, 20, 30, 0}},
    {"fraction", "2023-05-04T10:20:30.25", ClockTime{2023, 5, 4, 10, 20, 30, 250'000'000}},
    {"utc_not_converted", "2023-05-04T10:20:30Z", ClockTime{2023, 5, 4, 10, 20, 30, 0}},
    {"zone_ahead_not_converted", "2023-05-04T10:20:30.5+02:00", ClockTime{2023, 5, 4, 10, 20, 30, 500'000'000}},
    {"zone_behind_after_minutes", "2023-05-04T10:20-05:30", ClockTime{2023, 5, 4, 10, 20, 0, 0}},
    {"month_13", "2023-13-01", std::nullopt},
    {"february_29_of_a_common_year", "2023-02-29", std::nullopt},
    {"hour_24", "2023-05-04T24:00", std::nullopt},
    {"space_for_the_t", "2023-05-04 10:20:30", std::nullopt},
    {"hour_without_minutes", "2023-05-04T10", std::nullopt},
    {"zone_of_one_digit", "2023-05-04T10:20:30+2", std::nullopt},
    {"zone_hour_25", "2023-05-04T10:20:30+25:00", std::nullopt},
    {"text_after_the_zone", "2023-05-04T10:20:30Zjunk", std::nullopt},
    {"zone_without_a_time", "2023-05-04Z", std::nullopt},
    {"dot_without_digits", "2023-05-04T10:20:30.", std::nullopt},
    {"year_zero", "0000", std::nullopt},
    {"two_digit_year", "23-05-04", std::nullopt},
    {"single_digit_fields", "2023-5-4", std::nullopt},
    {"exif_form", "2023:05:04 10:20:30", std::nullopt},
    {"empty", "", std::nullopt},
};
INSTANTIATE_NAMED_CASES(Table, XmpDateTimeTest, XmpCases);

} // namespace
