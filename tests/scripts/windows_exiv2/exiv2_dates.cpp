// Writes the date a photo was taken into two new JPEGs, in Exif and in XMP, under a path
// that no single code page spells (a folder Été, a name in Cyrillic), then reads them
// back and prints them. Argument: the folder to work in.
#include <exiv2/exiv2.hpp>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

void writeJpeg(const std::filesystem::path& path, void (*fill)(Exiv2::Image&)) {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::create(Exiv2::ImageType::jpeg, path.wstring());
    fill(*image);
    image->writeMetadata();
}

void printDates(const std::filesystem::path& path) {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.wstring());
    image->readMetadata();
    for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Photo.SubSecTimeOriginal"}) {
        auto found = image->exifData().findKey(Exiv2::ExifKey(key));
        if (found != image->exifData().end()) std::cout << key << ' ' << found->toString() << '\n';
    }
    auto found = image->xmpData().findKey(Exiv2::XmpKey("Xmp.exif.DateTimeOriginal"));
    if (found != image->xmpData().end()) std::cout << found->key() << ' ' << found->toString() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    Exiv2::XmpParser::initialize();
    std::filesystem::path folder = std::filesystem::path(argv[1]) / L"Fotos" / L"\u00c9t\u00e9";
    std::filesystem::create_directories(folder);
    const auto exif = folder / L"\u0424\u043e\u0442\u043e 2021.jpg";
    const auto xmp = folder / L"\u00e9t\u00e9 xmp.jpg";
    try {
        writeJpeg(exif, [](Exiv2::Image& image) {
            image.exifData()["Exif.Photo.DateTimeOriginal"] = "2021:07:14 09:30:05";
            image.exifData()["Exif.Photo.SubSecTimeOriginal"] = "42";
        });
        writeJpeg(xmp, [](Exiv2::Image& image) {
            image.xmpData()["Xmp.exif.DateTimeOriginal"] = "2021-07-14T09:30:05";
        });
        printDates(exif);
        printDates(xmp);
    } catch (const Exiv2::AnyError& error) {
        std::cout << "exiv2: " << error.what() << '\n';
        return 1;
    }
    // The same file through the narrow path, in UTF-8, which Windows reads in its code page.
    try {
        const std::u8string utf8 = exif.u8string();
        Exiv2::ImageFactory::open(std::string(utf8.begin(), utf8.end()))->readMetadata();
        std::cout << "narrow path: read\n";
    } catch (const Exiv2::AnyError&) {
        std::cout << "narrow path: not found\n";
    }
    Exiv2::XmpParser::terminate();
    return 0;
}
