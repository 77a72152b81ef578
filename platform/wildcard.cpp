#include "platform/wildcard.h"

#include <cctype>
#include <string_view>

namespace {

char Folded(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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
        } else if (p < pattern.size() && (pattern[p] == '?' || Folded(pattern[p]) == Folded(name[n]))) {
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
