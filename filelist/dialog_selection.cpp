#include "filelist/dialog_selection.h"

#include "folders/path_rules.h"

namespace {

std::vector<std::string> SplitAtNul(const std::string& text)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (auto end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

std::vector<std::string> SelectedFiles(const std::string& answer, PathStyle style)
{
    if (answer.empty())
        return {};
    const std::vector<std::string> parts = SplitAtNul(answer);
    if (parts.size() == 1)
        return parts;
    const std::string& folder = parts.front();
    std::vector<std::string> files;
    for (auto name = parts.begin() + 1; name != parts.end(); ++name)
        files.push_back(CleanPath(folder + Separator(style) + *name, style));
    return files;
}
