#pragma once

#include <QCursor>
#include <QImage>
#include <QString>

namespace tarvos {

// Reads an image whose format is known: Qt then loads no image plugin but the one
// for that format, where it would otherwise load all of them to ask which one reads it.
QImage ReadImage(QIODevice* device, const char* format);
QImage ReadImage(const QString& path, const char* format);

// Loads a Windows cursor (.cur) or icon (.ico) file as a pointer, with the hot spot
// that a cursor file records. Throws PlatformError when the file cannot be read.
QCursor LoadCursorFile(const QString& path);

} // namespace tarvos
