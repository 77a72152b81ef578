#pragma once

#include <QCursor>
#include <QString>

namespace tarvos {

// Loads a Windows cursor (.cur) or icon (.ico) file as a pointer, with the hot spot
// that a cursor file records. Throws PlatformError when the file cannot be read.
QCursor LoadCursorFile(const QString& path);

} // namespace tarvos
