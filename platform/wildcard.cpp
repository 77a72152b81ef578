#include "platform/wildcard.h"

#include <cctype>
#include <string_view>

namespace {

char Folded(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// "?" stands for one character, which UTF-8 may spell with several bytes.
size_t CharacterLength(std::string_view text, size_t at)
{
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return end - at;
}

// Iterative glob match with one back-track point for the last "*".
bool Glob(std::string_view name, std::string_view pattern)
{
    size_t n = 0, p = 0;
    size_t starPattern = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharacterLength(name, n);
        } else if (p < pattern.size() && Folded(pattern[p]) == Folded(name[n])) {
            ++p;
            ++n;
        } else if (starPattern != std::string_view::npos) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool MatchesWildcard(const std::string& name, const std::string& pattern)
{
    if (Glob(name, pattern))
        return true;
    const std::string_view view(pattern);
    return view.size() >= 2 && view.substr(view.size() - 2) == ".*" && Glob(name, view.substr(0, view.size() - 2));
}
