#pragma once

#include <string>

namespace tarvos {

// Writes a sequence number with the user's count format, a numeric pattern:
//   0      digit placeholder; the zeros set the minimum number of digits
//   #      digit placeholder that shows nothing where the number has no digit
//   - + $ ( ) and blank, and any character not listed here, are written as they stand
//   \c     writes c unchanged;  "text"  writes text without the quotes
//   .      decimal point, followed by fraction placeholders (a whole number's are 0)
//   ,      between integer placeholders: thousands separator (groups of three)
//   %      writes "%" and multiplies the number by 100
//   ;      separates sections: positive;negative;zero
// A number is never cut: digits beyond the placeholders stand before the first one.
// A format without any digit placeholder writes its literal text alone, the same for
// every number; the empty format writes the plain decimal digits.
std::string WriteCount(long long number, const std::string& countFormat);

} // namespace tarvos
