#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarvos {

// Photos made for a test: the tiniest valid image of each kind, with the metadata tags
// exiv2 writes into it.

// The raw kinds are the tiny TIFF with the marks by which exiv2 knows each kind (a DNG
// version, a maker's compression or header) and the maker's name, as each holds its date
// where a TIFF does. Exiv2 cannot write RW2 or RAF: an RW2 is written as a TIFF and then
// given its header; a RAF is a header pointing to a JPEG written with the tags.
enum class PhotoKind { Jpeg, Png, Tiff, Webp, Dng, Nef, Pef, Arw, Cr2, Orf, Rw2, Raf };

// Tags by exiv2's keys ("Exif.Photo.DateTimeOriginal", "Xmp.photoshop.DateCreated")
// with their text.
using PhotoTags = std::vector<std::pair<std::string, std::string>>;

// A grey baseline JPEG of side by side pixels without metadata, each of its segments
// written out.
std::string TinyJpeg(int side = 1);
// A grey 1x1 uncompressed TIFF without metadata.
std::string TinyTiff();
// A grey 1x1 lossless WebP without metadata.
std::string TinyWebp();

// Writes the photo at path, replacing any file there. Throws where exiv2 cannot.
void WritePhoto(const std::string& path, PhotoKind kind, const PhotoTags& tags);
// Writes the tags into the photo at path with exiv2. Throws where exiv2 cannot.
void WriteTags(const std::string& path, const PhotoTags& tags);

// The media type exiv2 gives the photo at path once it has read its metadata
// ("image/x-nikon-nef"), which tells which of its readers took the file.
std::string PhotoMediaType(const std::string& path);

} // namespace tarvos
