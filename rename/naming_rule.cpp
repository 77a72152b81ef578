/*
 * Builds each item's new name from a prefix, the count text of the item's number and the source's
 * extension. Also builds the preview line from the first item.
 */
#include "rename/naming_rule.h"

#include "rename/count_format.h"

namespace tarvos {

std::string ExtensionOf(const std::string& path)
{
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

std::string BuildNewName(const std::string& sourcePath, long long number, const std::string& prefix,
                         const std::string& countFormat, PathStyle style)
{
    // Example: prefix IMG_, number 7, count format 000 and source b.jpg give IMG_007.jpg.
    return FileNamePart(prefix + WriteCount(number, countFormat) + "." + ExtensionOf(sourcePath), style);
}

std::string PreviewCaption(const std::string& firstItem, const std::string& prefix,
                           const std::string& countFormat, PathStyle style)
{
    return "Rename Preview: " + FolderPart(firstItem, style) + prefix + WriteCount(1, countFormat) + "."
        + ExtensionOf(firstItem);
}

} // namespace tarvos
