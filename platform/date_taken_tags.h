#pragma once

#include "platform/clock_time.h"

#include <functional>
#include <optional>
#include <string>

namespace tarvos {

// A photo's metadata by key, as exiv2 names the tags ("Exif.Photo.DateTimeOriginal"):
// the tag's text, empty where the photo has no such tag.
using MetadataTag = std::function<std::optional<std::string>(const char* key)>;

// When the photo was taken, from the first of these tags that holds a valid date:
// - Exif.Photo.DateTimeOriginal with Exif.Photo.SubSecTimeOriginal (the shutter),
// - Exif.Photo.DateTimeDigitized with Exif.Photo.SubSecTimeDigitized (the scan),
// - Exif.Image.DateTime with Exif.Photo.SubSecTime (the file's last change, which a
//   program may have made later, so trusted last among EXIF's dates),
// - Xmp.exif.DateTimeOriginal, then Xmp.photoshop.DateCreated, for files without EXIF
//   dates. A tag whose text is no date (ExifDateTime, XmpDateTime) counts as missing.
std::optional<ClockTime> DateTakenFromTags(const MetadataTag& tag);

} // namespace tarvos
