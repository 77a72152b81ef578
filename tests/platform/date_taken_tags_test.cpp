/*
 * Tests DateTakenFromTags, which reads tag values through a lookup function and picks a date in a
 * fixed order. EXIF original comes first, then digitized, then image change time, each only with
 * its own sub-seconds; after them come XMP exif original and then XMP photoshop creation date. A
 * value that does not parse counts as missing, and sub-seconds alone give no date.
 */
#include "platform/date_taken_tags.h"
#include "support/named_cases.h"
#include "support/time_printers.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Tags = std::map<std::string, std::string>;

struct TagsCase
{
    const char* name;
    Tags tags;
    std::optional<ClockTime> expected;
};

class DateTakenFromTagsTest : public ::testing::TestWithParam<TagsCase>
{
};

TEST_P(DateTakenFromTagsTest, TakesTheMostTrustedValidDate)
{
    const Tags& tags = GetParam().tags;
    // Looks a key up in the row's map and gives nullopt for an absent key, which stands for a tag
    // that is not set.
    const auto tag = [&](const char* key) -> std::optional<std::string> {
        const auto found = tags.find(key);
        return found == tags.end() ? std::nullopt : std::optional(found->second);
    };
    EXPECT_EQ(DateTakenFromTags(tag), GetParam().expected);
}

const std::string Original = "Exif.Photo.DateTimeOriginal";
const std::string OriginalSub = "Exif.Photo.SubSecTimeOriginal";
const std::string Digitized = "Exif.Photo.DateTimeDigitized";
const std::string DigitizedSub = "Exif.Photo.SubSecTimeDigitized";
const std::string Changed = "Exif.Image.DateTime";
const std::string ChangedSub = "Exif.Photo.SubSecTime";
const std::string XmpOriginal = "Xmp.exif.DateTimeOriginal";
const std::string XmpCreated = "Xmp.photoshop.DateCreated";

// Every expected date falls on the same day, so rows differ only by hour and fraction, and the
// hour shows which tag was taken.
ClockTime Hour(int hour, std::int32_t nanosecond = 0)
{
    return {2022, 8, 9, hour, 0, 0, nanosecond};
}

// Sub-seconds are decimal fractions: "25" gives 250,000,000 ns and "5" gives 500,000,000. An XMP
// zone such as +09:00 leaves the hour as written, and a date-only XMP value gives midnight.
const TagsCase TagsCases[] = {
    {"original_with_its_sub_seconds", {{Original, "2022:08:09 01:00:00"}, {OriginalSub, "25"}}, Hour(1, 250'000'000)},
    {"original_before_the_others",
     {{Original, "2022:08:09 01:00:00"}, {Digitized, "2022:08:09 02:00:00"}, {Changed, "2022:08:09 03:00:00"},
      {XmpOriginal, "2022-08-09T04:00"}},
     Hour(1)},
    {"digitized_with_its_sub_seconds_without_original",
     {{Digitized, "2022:08:09 02:00:00"}, {DigitizedSub, "5"}, {OriginalSub, "7"}, {Changed, "2022:08:09 03:00:00"}},
     Hour(2, 500'000'000)},
    {"changed_with_its_sub_seconds_without_either", {{Changed, "2022:08:09 03:00:00"}, {ChangedSub, "75"}},
     Hour(3, 750'000'000)},
    {"no_sub_seconds_of_another_tag", {{Original, "2022:08:09 01:00:00"}, {DigitizedSub, "5"}}, Hour(1)},
    {"an_invalid_original_counts_as_missing",
     {{Original, "0000:00:00 00:00:00"}, {OriginalSub, "5"}, {Digitized, "2022:08:09 02:00:00"}}, Hour(2)},
    {"invalid_exif_dates_leave_it_to_xmp",
     {{Original, "garbage"}, {Digitized, "2022:02:30 02:00:00"}, {Changed, ""}, {XmpOriginal, "2022-08-09T04:00"}},
     Hour(4)},
    {"xmp_exif_without_exif_dates", {{XmpOriginal, "2022-08-09T04:00:00.5+09:00"}}, Hour(4, 500'000'000)},
    {"xmp_exif_before_xmp_date_created", {{XmpOriginal, "2022-08-09T04:00"}, {XmpCreated, "2022-08-09T05:00"}}, Hour(4)},
    {"xmp_date_created_alone", {{XmpCreated, "2022-08-09"}}, Hour(0)},
    {"an_invalid_xmp_exif_counts_as_missing", {{XmpOriginal, "yesterday"}, {XmpCreated, "2022-08-09T05:00"}},
     Hour(5)},
    {"sub_seconds_alone_are_no_date", {{OriginalSub, "5"}, {DigitizedSub, "5"}}, std::nullopt},
    {"no_tags", {}, std::nullopt},
};
INSTANTIATE_NAMED_CASES(Table, DateTakenFromTagsTest, TagsCases);

} // namespace
