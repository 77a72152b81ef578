/*
 * Converts file-system byte paths to QString and back without losing bytes that are not valid
 * UTF-8. PathToText decodes with NextCharacter and turns each byte that cannot be decoded into the
 * unit EscapedByte plus that byte. TextToPath turns such a unit back into the byte and encodes
 * everything else as UTF-8. Both fall back on Qt's own conversion when the input needs no
 * escaping.
 */
#include "platform/qt/path_text.h"

#include "platform/unicode_text.h"

#include <algorithm>

namespace tarvos {

namespace {

// Only bytes of 0x80 or more fail to decode, so escapes fall in U+DC80 to U+DCFF, lone low
// surrogates that decoded UTF-8 never yields.
constexpr char16_t EscapedByte = 0xDC00;

bool IsValidText(const std::string& path)
{
    for (std::size_t at = 0; at < path.size();) {
        if (static_cast<unsigned char>(path[at]) < 0x80)
            ++at;
        else if (NextCharacter(path, at) == InvalidCharacter)
            return false;
    }
    return true;
}

void AppendUnits(std::u16string& text, char32_t character)
{
    if (character > 0xFFFF) {
        // Example: U+1F600 minus 0x10000 is 0xF600, which gives the pair D83D and DE00.
        text += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
        text += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    } else {
        text += static_cast<char16_t>(character);
    }
}

bool HoldsSurrogates(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

} // namespace

// Nearly every name is valid text, which Qt converts at once; the rest are carried
// character by character.
QString PathToText(const std::string& path)
{
    if (IsValidText(path))
        return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    std::u16string text;
    text.reserve(path.size());
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t start = at;
        const char32_t character = NextCharacter(path, at);
        // A failed decode has moved at past the lead byte only, so just that byte is escaped and
        // decoding resumes at the next one.
        if (character == InvalidCharacter)
            text += static_cast<char16_t>(EscapedByte + static_cast<unsigned char>(path[start]));
        else
            AppendUnits(text, character);
    }
    return QString::fromStdU16String(text);
}

std::string TextToPath(const QString& text)
{
    // Text without surrogates can hold neither escapes nor pairs, so Qt's UTF-8 conversion gives
    // the same bytes.
    if (!HoldsSurrogates(text))
        return text.toStdString();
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
