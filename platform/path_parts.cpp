/*
 * Cuts and joins path text at the separator of the chosen style. FileNamePart and FolderPart cut
 * at the style's own separator only. The other functions also take "/" as a separator in the
 * Windows style.
 */
#include "platform/path_parts.h"

namespace tarvos {

namespace {

bool IsSeparator(char c, PathStyle style)
{
    return c == Separator(style) || (style == PathStyle::Windows && c == '/');
}

} // namespace

std::string FileNamePart(const std::string& path, PathStyle style)
{
    // In the Windows style "a/b" has no folder part, so it is taken whole as a name.
    const auto cut = path.rfind(Separator(style));
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FolderPart(const std::string& path, PathStyle style)
{
    const auto cut = path.rfind(Separator(style));
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool EndsWithSeparator(const std::string& path, PathStyle style)
{
    return !path.empty() && IsSeparator(path.back(), style);
}

std::string WithSeparator(const std::string& folder, PathStyle style)
{
    return EndsWithSeparator(folder, style) ? folder : folder + Separator(style);
}

std::string WithoutSeparators(const std::string& path, PathStyle style)
{
    std::string trimmed = path;
    // Stops at one character, so "/" and "///" both keep a single "/".
    while (trimmed.size() > 1 && IsSeparator(trimmed.back(), style))
        trimmed.pop_back();
    return trimmed;
}

std::string InFolder(const std::string& folder, const std::string& name, PathStyle style)
{
    return folder.empty() ? name : WithSeparator(folder, style) + name;
}

std::string ParentFolder(const std::string& path, PathStyle style)
{
    std::size_t cut = path.size();
    // Walks back over the last name: "/a" gives "/", "a/b/c" gives "a/b", "a/b/" gives "a/b", and
    // "c" gives ".".
    while (cut > 0 && !IsSeparator(path[cut - 1], style))
        --cut;
    if (cut == 0)
        return ".";
    return cut == 1 ? path.substr(0, 1) : path.substr(0, cut - 1);
}

} // namespace tarvos
