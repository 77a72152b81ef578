#pragma once

#include <string>
#include <string_view>

namespace tarvos {

// The program's UTF-8 text as the W calls of Windows take it, and back. A byte that is
// no valid UTF-8 and a lone surrogate both become U+FFFD.
std::wstring WideText(std::string_view text);
std::string Utf8Text(std::wstring_view text);

} // namespace tarvos
