#include "platform/wildcard.h"

#include "platform/unicode_text.h"

#include <string_view>
#include <vector>

namespace tarvos {

namespace {

// Letter case is ignored for every letter, as the system's directory search does.
std::vector<char32_t> UpperCaseCharacters(std::string_view text)
{
    std::vector<char32_t> characters;
    characters.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
        characters.push_back(UpperCase(NextCharacter(text, at)));
    return characters;
}

// Iterative glob match with one back-track point for the last "*"; "?" is one character,
// which UTF-8 may spell with several bytes.
bool Glob(const std::vector<char32_t>& name, const std::vector<char32_t>& pattern, std::size_t patternEnd)
{
    std::size_t n = 0, p = 0;
    std::size_t starPattern = patternEnd, starName = 0;
    while (n < name.size()) {
        if (p < patternEnd && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < patternEnd && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starPattern != patternEnd) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < patternEnd && pattern[p] == '*')
        ++p;
    return p == patternEnd;
}

} // namespace

Wildcard::Wildcard(const std::string& pattern)
    : m_pattern(UpperCaseCharacters(pattern))
    , m_matchesEverything(pattern == "*" || pattern == "*.*")
{
}

bool Wildcard::matches(const std::string& name) const
{
    if (m_matchesEverything)
        return true;
    const std::vector<char32_t> characters = UpperCaseCharacters(name);
    if (Glob(characters, m_pattern, m_pattern.size()))
        return true;
    const std::size_t size = m_pattern.size();
    return size >= 2 && m_pattern[size - 2] == '.' && m_pattern[size - 1] == '*' && Glob(characters, m_pattern, size - 2);
}

} // namespace tarvos
