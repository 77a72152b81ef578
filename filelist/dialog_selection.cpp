/*
 * Splits an open-file dialog's NUL-separated answer into paths: a lone part is already a full
 * path; otherwise the first part is the folder and the rest are names in it.
 */
#include "filelist/dialog_selection.h"

#include "common/split_text.h"
#include "folders/path_rules.h"

namespace tarvos {

std::vector<std::string> SelectedFiles(const std::string& answer, PathStyle style)
{
    if (answer.empty())
        return {};
    const std::vector<std::string> parts = SplitText(answer, '\0');
    if (parts.size() == 1)
        return parts;
    const std::string& folder = parts.front();
    std::vector<std::string> files;
    for (auto name = parts.begin() + 1; name != parts.end(); ++name)
        files.push_back(CleanPath(folder + Separator(style) + *name, style));
    return files;
}

} // namespace tarvos
