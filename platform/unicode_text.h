#pragma once

#include <string>
#include <string_view>

namespace tarvos {

// UTF-8 text as the file system's names carry it, read character by character.

// A code that no character has: what a byte that does not start a valid UTF-8 sequence
// reads as. Such a byte is taken alone.
inline constexpr char32_t InvalidCharacter = 0xFFFF'FFFF;

// The character that starts at `at`, which is moved past it.
char32_t NextCharacter(std::string_view text, std::size_t& at);

// How many UTF-16 units the text takes, as Windows counts names and paths: two for a
// character beyond U+FFFF, one for any other character and for a byte that starts no
// valid UTF-8 sequence.
std::size_t Utf16Length(std::string_view text);

// Appends the character in UTF-8.
void AppendCharacter(std::string& text, char32_t character);

// The character's simple upper-case form, as file systems that ignore letter case
// compare names; other characters are returned as they are.
char32_t UpperCase(char32_t character);

// The name with every letter in upper case by the system's own table; bytes that are not
// valid UTF-8 stay as they are. It merges letters a card keeps apart (ı and I), so it
// never tells one file on a card (CardUpperCaseName does that).
std::string UpperCaseName(std::string_view name);
// The name with every character mapped by map; bytes that are no valid text stay as they are.
std::string MappedName(std::string_view name, char32_t (*map)(char32_t));

// The order in which Windows' own file system lists a folder: names compared character
// by character after folding to upper case. Names that differ only in letter case,
// which only case-sensitive systems can hold side by side, follow byte order.
bool ListingOrderLess(std::string_view left, std::string_view right);

} // namespace tarvos
