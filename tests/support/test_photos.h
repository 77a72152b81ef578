#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarvos {

// Photos made for a test: the tiniest valid image of each kind, with the metadata tags
// exiv2 writes into it.

enum class PhotoKind { Jpeg, Png, Tiff };

// Tags by exiv2's keys ("Exif.Photo.DateTimeOriginal", "Xmp.photoshop.DateCreated")
// with their text.
using PhotoTags = std::vector<std::pair<std::string, std::string>>;

// A grey 1x1 baseline JPEG without metadata, each of its segments written out.
std::string TinyJpeg();
// A grey 1x1 uncompressed TIFF without metadata.
std::string TinyTiff();

// Writes the photo at path, replacing any file there. Throws where exiv2 cannot.
void WritePhoto(const std::string& path, PhotoKind kind, const PhotoTags& tags);

} // namespace tarvos
