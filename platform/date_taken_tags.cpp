/*
 * Tries a fixed list of EXIF date tags, each paired with its sub-second tag, then two XMP date
 * tags, and returns the first one that parses.
 */
#include "platform/date_taken_tags.h"

#include "platform/date_text.h"

namespace tarvos {

namespace {

struct ExifDateTag
{
    const char* dateTime;
    const char* subSeconds;
};

constexpr ExifDateTag ExifDateTags[] = {
    {"Exif.Photo.DateTimeOriginal", "Exif.Photo.SubSecTimeOriginal"},
    {"Exif.Photo.DateTimeDigitized", "Exif.Photo.SubSecTimeDigitized"},
    {"Exif.Image.DateTime", "Exif.Photo.SubSecTime"},
};

constexpr const char* XmpDateTags[] = {"Xmp.exif.DateTimeOriginal", "Xmp.photoshop.DateCreated"};

} // namespace

std::optional<ClockTime> DateTakenFromTags(const MetadataTag& tag)
{
    for (const ExifDateTag& exif : ExifDateTags) {
        const std::optional<std::string> text = tag(exif.dateTime);
        if (!text)
            continue;
        // A missing sub-second tag reads as empty, which leaves the fraction at zero; a date that
        // fails to parse moves on to the next pair.
        if (const auto time = ExifDateTime(*text, tag(exif.subSeconds).value_or(std::string())))
            return time;
    }
    // XMP dates carry their own fraction, so no second tag is read.
    for (const char* xmp : XmpDateTags) {
        const std::optional<std::string> text = tag(xmp);
        if (const auto time = text ? XmpDateTime(*text) : std::nullopt)
            return time;
    }
    return std::nullopt;
}

} // namespace tarvos
