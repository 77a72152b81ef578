#pragma once

#include <QString>

#include <string>

namespace tarvos {

// Paths between the window and the file system. A file name on Linux is bytes that need
// not be valid UTF-8; such a byte travels in a QString as a lone surrogate (U+DC80 plus
// the byte) and comes back as the same byte, so that every listed file can be reached.
QString PathToText(const std::string& path);
std::string TextToPath(const QString& text);

} // namespace tarvos
