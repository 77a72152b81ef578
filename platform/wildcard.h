#pragma once

#include <string>
#include <vector>

namespace tarvos {

// The directory search's pattern rule: "*" any run of characters, "?" one character,
// letter case ignored, and a pattern ending in ".*" also matches names without a dot
// ("*.*" matches every name). The pattern is read once, for the many names of a folder.
class Wildcard
{
public:
    explicit Wildcard(const std::string& pattern);
    bool matches(const std::string& name) const;

private:
    std::vector<char32_t> m_pattern;
    bool m_matchesEverything;
};

} // namespace tarvos
