/*
 * Loads a Windows icon or cursor file as a QCursor. The whole file is read into memory once. The
 * image is decoded from an in-memory buffer by the ico reader alone, and the same bytes are read
 * again by HotSpot for the pointer's hot spot. Failing to open the file and failing to decode it
 * both throw PlatformError. A file whose header does not mark it as a cursor gets the hot spot at
 * its top-left corner.
 */
#include "platform/qt/cursor_file.h"

#include "platform/platform_error.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

namespace tarvos {

namespace {

// The first directory entry of a .cur file holds the hot spot where an icon keeps
// its planes and bit count.
QPoint HotSpot(const QByteArray& bytes)
{
    constexpr int DirectorySize = 6;
    constexpr int CursorType = 2;
    // Needs the 6-byte header plus one 16-byte entry, and type 2 in the header's second 16-bit
    // word; any shorter file or other type gives (0, 0).
    if (bytes.size() < DirectorySize + 16 || qFromLittleEndian<quint16>(bytes.constData() + 2) != CursorType)
        return {0, 0};
    const char* entry = bytes.constData() + DirectorySize;
    // Bytes 4 and 6 of the first entry, each little-endian, are taken as x and y.
    return {qFromLittleEndian<quint16>(entry + 4), qFromLittleEndian<quint16>(entry + 6)};
}

} // namespace

QImage ReadImage(QIODevice* device, const char* format)
{
    QImageReader reader(device, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage ReadImage(const QString& path, const char* format)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? ReadImage(&file, format) : QImage();
}

QCursor LoadCursorFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError::withNumber(PlatformError::FileNotFound);
    // Read once into memory, so that the decoder and HotSpot work on the same bytes.
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage image = ReadImage(&buffer, "ico");
    if (image.isNull())
        throw PlatformError(PlatformError::InvalidArgument, "Invalid picture");
    const QPoint hotSpot = HotSpot(bytes);
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

} // namespace tarvos
