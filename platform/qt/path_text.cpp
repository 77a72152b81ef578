#include "platform/qt/path_text.h"

#include "platform/unicode_text.h"

namespace tarvos {

namespace {

constexpr char16_t EscapedByte = 0xDC00;

} // namespace

QString PathToText(const std::string& path)
{
    QString text;
    text.reserve(static_cast<qsizetype>(path.size()));
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t start = at;
        const char32_t character = NextCharacter(path, at);
        if (character == InvalidCharacter)
            text += QChar(static_cast<char16_t>(EscapedByte + static_cast<unsigned char>(path[start])));
        else
            text += QString::fromUcs4(&character, 1);
    }
    return text;
}

std::string TextToPath(const QString& text)
{
    std::string path;
    path.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            AppendCharacter(path, QChar::surrogateToUcs4(unit, text[++i].unicode()));
        } else if (unit >= EscapedByte + 0x80 && unit <= EscapedByte + 0xFF) {
            path += static_cast<char>(unit - EscapedByte);
        } else {
            AppendCharacter(path, QChar::isSurrogate(unit) ? 0xFFFD : unit);
        }
    }
    return path;
}

} // namespace tarvos
