/*
 * UTF-8 helpers for paths and name sorting. NextCharacter decodes one character strictly, and
 * AppendCharacter encodes one. UpperCase changes case through the C.UTF-8 locale, or through
 * Windows where the code builds for Windows. MappedName applies a mapping to every decodable
 * character, and ListingOrderLess orders names case-insensitively in UTF-16 unit order. A byte
 * that does not decode is reported as InvalidCharacter one byte at a time, so callers can carry it
 * through unchanged.
 */
#include "platform/unicode_text.h"

#ifndef _WIN32
#include <locale.h>
#include <wctype.h>
#else
#include <windows.h>
#endif

namespace tarvos {

// Requires at < text.size(). On failure at has moved past the lead byte only; on success it has
// moved past the whole sequence.
char32_t NextCharacter(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    // Counts the continuation bytes: C2–DF take 1, E0–EF take 2, F0–F7 take 3; 80–C1 and F8–FF
    // cannot start a character.
    const int length = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (length < 0 || at + static_cast<std::size_t>(length) > text.size())
        return InvalidCharacter;
    // The shift keeps the lead's payload bits: 0x1F, 0x0F or 0x07. Example: E2 82 AC gives 2, then
    // 0x82, then 0x20AC.
    char32_t code = lead & (0x3F >> length);
    for (int i = 0; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return InvalidCharacter;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and codes past Unicode's end are no characters.
    constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < Smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return InvalidCharacter;
    at += static_cast<std::size_t>(length);
    return code;
}

std::size_t Utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t character = NextCharacter(text, at);
        // A byte that does not decode counts as one unit, as does its single escape unit in
        // PathToText.
        units += character > 0xFFFF && character != InvalidCharacter ? 2 : 1;
    }
    return units;
}

char32_t UpperCase(char32_t character)
{
    // ASCII is mapped directly, without the locale.
    if (character < 0x80)
        return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
    if (character == InvalidCharacter)
        return character;
#ifdef _WIN32
    wchar_t units[2] = {};
    // A character beyond U+FFFF would need two units and is returned unchanged.
    if (character > 0xFFFF)
        return character;
    units[0] = static_cast<wchar_t>(character);
    CharUpperBuffW(units, 1);
    return units[0];
#else
    // The C.UTF-8 locale carries Unicode's case table whatever locale the program runs in.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return unicode ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(character), unicode)) : character;
#endif
}

void AppendCharacter(std::string& text, char32_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        // Example: U+00E9 gives C3 A9.
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

namespace {

// Windows compares UTF-16 units: a character beyond the first 65,536 sorts by its
// leading surrogate, after U+D7FF and before U+E000.
char32_t SortUnit(char32_t character)
{
    // Example: U+1F600 sorts as its leading surrogate 0xD83D.
    return character > 0xFFFF && character != InvalidCharacter ? 0xD800 + ((character - 0x10000) >> 10) : character;
}

} // namespace

std::string MappedName(std::string_view name, char32_t (*map)(char32_t))
{
    std::string mapped;
    mapped.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t start = at;
        const char32_t character = NextCharacter(name, at);
        // A byte that does not decode is copied unchanged, so names that are not UTF-8 keep their
        // bytes.
        if (character == InvalidCharacter)
            mapped += name[start];
        else
            AppendCharacter(mapped, map(character));
    }
    return mapped;
}

std::string UpperCaseName(std::string_view name)
{
    return MappedName(name, UpperCase);
}

bool ListingOrderLess(std::string_view left, std::string_view right)
{
    std::size_t l = 0, r = 0;
    while (l < left.size() && r < right.size()) {
        // Most names are ASCII, compared here without decoding.
        const auto leftByte = static_cast<unsigned char>(left[l]);
        const auto rightByte = static_cast<unsigned char>(right[r]);
        // ASCII bytes are always whole characters, so both indexes can step by one.
        if (leftByte < 0x80 && rightByte < 0x80) {
            const char32_t upperA = UpperCase(leftByte);
            const char32_t upperB = UpperCase(rightByte);
            if (upperA != upperB)
                return upperA < upperB;
            ++l;
            ++r;
            continue;
        }
        // NextCharacter advances l and r itself, so the two names can move by different byte
        // counts.
        const char32_t a = SortUnit(UpperCase(NextCharacter(left, l)));
        const char32_t b = SortUnit(UpperCase(NextCharacter(right, r)));
        if (a != b)
            return a < b;
    }
    // When one name is a prefix of the other under case folding, the shorter sorts first: "AB"
    // before "abc".
    if (l < left.size() || r < right.size())
        return r < right.size();
    // Names equal under folding fall back to byte order, so "A" sorts before "a" and distinct
    // names never compare equal.
    return left < right;
}

} // namespace tarvos
