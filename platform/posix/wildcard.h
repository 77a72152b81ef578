#pragma once

#include <string>

namespace tarvos {

// The directory search's pattern rule: "*" any run of characters, "?" one character,
// letter case ignored, and a pattern ending in ".*" also matches names without a dot
// ("*.*" matches every name).
bool MatchesWildcard(const std::string& name, const std::string& pattern);

} // namespace tarvos
