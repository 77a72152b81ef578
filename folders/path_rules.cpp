/*
 * Cleans path text and answers two yes-or-no questions about a path by passing them to the given
 * file system. CleanPath treats a leading run of separators apart from the rest of the path.
 */
#include "folders/path_rules.h"

namespace tarvos {

namespace {

std::string CollapsePairs(const std::string& text, char separator)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        // Each separator that is followed by another skips that next one, so "a//b" gives "a/b",
        // and three in a row give two.
        if (text[i] == separator && i + 1 < text.size() && text[i + 1] == separator)
            ++i;
    }
    return result;
}

} // namespace

std::string CleanPath(const std::string& path, PathStyle style)
{
    const char separator = Separator(style);
    if (path.empty() || path.front() != separator)
        return CollapsePairs(path, separator);
    const auto firstName = path.find_first_not_of(separator);
    const std::string rest = firstName == std::string::npos ? std::string() : path.substr(firstName);
    const std::string lead(style == PathStyle::Windows ? 2 : 1, separator);
    return lead + CollapsePairs(rest, separator);
}

bool IsFile(const std::string& path, const FileSystem& fileSystem)
{
    return fileSystem.openForQuery(path);
}

bool IsFolder(const std::string& path, const FileSystem& fileSystem)
{
    return fileSystem.isFolder(path);
}

} // namespace tarvos
