#include "platform/photo_metadata.h"

#include "platform/date_taken_tags.h"
#include "platform/exiv2/photo_file_io.h"

#include <exiv2/exiv2.hpp>

#include <exception>
#include <memory>
#include <mutex>
#include <string_view>

namespace tarvos {

namespace {

// Far more than the metadata of any photo takes to read, and read in a blink.
constexpr long MostBytesRead = 16L << 20;

// Exiv2's XMP parser keeps the namespaces it learns from files in tables of its own;
// this lock keeps the reading threads apart there.
std::mutex XmpNamespaceLock;

void LockXmpNamespaces(void*, bool lock)
{
    if (lock)
        XmpNamespaceLock.lock();
    else
        XmpNamespaceLock.unlock();
}

std::optional<std::string> TagText(const Exiv2::Image& image, const char* key)
{
    if (std::string_view(key).starts_with("Xmp.")) {
        const Exiv2::XmpData& xmp = image.xmpData();
        const auto found = xmp.findKey(Exiv2::XmpKey(key));
        return found == xmp.end() ? std::nullopt : std::optional(found->toString());
    }
    const Exiv2::ExifData& exif = image.exifData();
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    return found == exif.end() ? std::nullopt : std::optional(found->toString());
}

class Exiv2PhotoMetadata : public PhotoMetadata
{
public:
    // Runs once, before any thread reads: exiv2 sets its XMP parser up without a lock.
    Exiv2PhotoMetadata()
    {
        // Exiv2 tells of every damaged file on the console; here such a file only has no date.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(LockXmpNamespaces, nullptr);
        // Exiv2 0.27 leaves its HEIC and CR3 reader off until asked, and takes a HEIC
        // for a QuickTime video, which has no date taken.
        Exiv2::enableBMFF(true);
    }

    std::optional<ClockTime> dateTaken(const std::string& path) const override
    {
        // Exiv2 throws its own errors, and the standard ones on sizes a damaged file gets wrong.
        try {
            Exiv2::BasicIo::AutoPtr file(new PhotoFileIo(path, MostBytesRead));
            if (!file->isopen())
                return std::nullopt;
            const auto image = Exiv2::ImageFactory::open(file);
            // Empty for a file of no kind that exiv2 knows.
            if (!image.get())
                return std::nullopt;
            image->readMetadata();
            return DateTakenFromTags([&](const char* key) { return TagText(*image, key); });
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

} // namespace

const PhotoMetadata& PhotoMetadata::native()
{
    static const Exiv2PhotoMetadata metadata;
    return metadata;
}

} // namespace tarvos
