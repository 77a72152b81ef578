#pragma once

#include <string>
#include <string_view>

namespace tarvos {

// Letter case as a memory card compares names: the up-case table that exFAT writes on
// every card (and that FAT long names and NTFS follow), which maps one UTF-16 unit to one.
// It keeps apart what the C library's case table merges: dotless ı from I, long ſ from S,
// the micro sign from Greek mu; and ß has no upper case.

// The character's form in the card's up-case table; a character beyond U+FFFF (two
// UTF-16 units, which the table leaves as they are) and InvalidCharacter stay.
char32_t CardUpperCase(char32_t character);

// The name with every character in its card form; bytes that are not valid UTF-8 stay.
// Two names a card takes for one file give the same text, and no others do.
std::string CardUpperCaseName(std::string_view name);

// A form in which two names that a card, or the system's own case table, takes for one
// file always meet, and some others too: fit to pick names for a closer look.
std::string LookAlikeName(std::string_view name);

} // namespace tarvos
